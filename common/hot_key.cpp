/*
 * Turns hotkey text into modifier flags and a virtual key, and back. ParseHotKey splits the text
 * at each plus sign, sorts the parts into modifiers and one key, and leaves the final check to
 * HotKeyFromPress, so typed text and a pressed key obey the same rules. HotKeyText writes the
 * result in one fixed form.
 */
#include "common/hot_key.h"

#include <cctype>
#include <sstream>

namespace {

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::string Trim(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return std::string();
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool IsFunctionKey(UINT vk) { return vk >= VK_F1 && vk <= VK_F12; }
bool IsCharacterKey(UINT vk) { return (vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9'); }

}  // namespace

bool HotKeyFromPress(UINT vk, UINT modifiers, HotKey& key, std::string& error) {
  // Other flags, such as MOD_NOREPEAT, are dropped so that they cannot make two equal keys compare
  // as different.
  modifiers &= MOD_CONTROL | MOD_ALT | MOD_SHIFT | MOD_WIN;
  if (!IsFunctionKey(vk) && !IsCharacterKey(vk)) {
    error = "only a letter, a digit or F1-F12 can be such a key";
    return false;
  }
  // Shift alone is not enough here, since Shift with a letter is ordinary typing. Function keys
  // skip this test and may stand alone.
  if (IsCharacterKey(vk) && (modifiers & (MOD_CONTROL | MOD_ALT | MOD_WIN)) == 0) {
    error = "a letter or a digit needs Ctrl, Alt or Win with it";
    return false;
  }
  key = HotKey{modifiers, vk};
  return true;
}

bool ParseHotKey(const std::string& text, HotKey& key, std::string& error) {
  UINT modifiers = 0;
  UINT vk = 0;
  std::istringstream parts(text);
  std::string part;
  while (std::getline(parts, part, '+')) {
    const std::string p = Upper(Trim(part));
    UINT modifier = 0;
    if (p == "CTRL" || p == "CONTROL") {
      modifier = MOD_CONTROL;
    } else if (p == "ALT") {
      modifier = MOD_ALT;
    } else if (p == "SHIFT") {
      modifier = MOD_SHIFT;
    } else if (p == "WIN" || p == "SUPER") {
      modifier = MOD_WIN;
    }
    if (modifier != 0) {
      modifiers |= modifier;
      continue;
    }
    if (vk != 0) {
      error = "'" + text + "' names more than one key";
      return false;
    }
    // As unsigned bytes: a byte of a UTF-8 character is no key, and no negative code either.
    const auto byte = [&p](size_t i) { return static_cast<unsigned char>(p[i]); };
    // Virtual-key codes of letters and digits equal their upper-case ASCII codes, so the byte
    // serves as the code. A lone "F" is taken here as a letter.
    if (p.size() == 1 && IsCharacterKey(byte(0))) {
      vk = byte(0);
    } else if (p.size() >= 2 && p.size() <= 3 && p[0] == 'F' && std::isdigit(byte(1)) &&
               (p.size() == 2 || std::isdigit(byte(2)))) {
      // One or two digits get here, so stoi cannot fail. "F12" gives 12 and then VK_F1 + 11.
      const int n = std::stoi(p.substr(1));
      if (n < 1 || n > 12) {
        error = "'" + part + "' is not one of F1-F12";
        return false;
      }
      vk = VK_F1 + static_cast<UINT>(n - 1);
    } else {
      error = "'" + Trim(part) + "' is not Ctrl, Alt, Shift, Win, a letter, a digit or F1-F12";
      return false;
    }
  }
  // Empty text and "Ctrl+" end up here: getline yields no empty part after a final plus sign.
  if (vk == 0) {
    error = "'" + text + "' names no key";
    return false;
  }
  return HotKeyFromPress(vk, modifiers, key, error);
}

std::string HotKeyText(const HotKey& key) {
  std::string text;
  // The order is fixed: "shift+ctrl+b", once parsed, comes back as "Ctrl+Shift+B".
  if (key.modifiers & MOD_CONTROL) text += "Ctrl+";
  if (key.modifiers & MOD_ALT) text += "Alt+";
  if (key.modifiers & MOD_SHIFT) text += "Shift+";
  if (key.modifiers & MOD_WIN) text += "Win+";
  if (IsFunctionKey(key.vk)) {
    text += "F" + std::to_string(key.vk - VK_F1 + 1);
  } else {
    text += static_cast<char>(key.vk);
  }
  return text;
}

std::wstring HotKeyWideText(const HotKey& key) {
  const std::string text = HotKeyText(key);
  return std::wstring(text.begin(), text.end());  // ASCII only
}

UINT HeldKeyModifiers() {
  UINT modifiers = 0;
  // The 0x8000 bit says the key is down; the low bit is only its toggle state.
  if (GetKeyState(VK_CONTROL) & 0x8000) modifiers |= MOD_CONTROL;
  if (GetKeyState(VK_MENU) & 0x8000) modifiers |= MOD_ALT;
  if (GetKeyState(VK_SHIFT) & 0x8000) modifiers |= MOD_SHIFT;
  if (GetKeyState(VK_LWIN) & 0x8000) modifiers |= MOD_WIN;
  return modifiers;
}
