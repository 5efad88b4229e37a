// A key the player can choose (the boss key, mute, screenshot, full screen): modifiers and a
// virtual key as RegisterHotKey takes them, written as the player reads them ("Ctrl+Alt+B").
// Pure functions, any thread; except HeldKeyModifiers, which reads the keyboard.
#pragma once

#include <windows.h>

#include <string>

struct HotKey {
  UINT modifiers = 0;  // MOD_CONTROL, MOD_ALT, MOD_SHIFT, MOD_WIN; MOD_NOREPEAT is not part of it
  UINT vk = 0;         // 'A'-'Z', '0'-'9' or VK_F1-VK_F12
  bool operator==(const HotKey&) const = default;
};

// "Ctrl+Alt+B", "Shift+F5", "F11" (any case, blanks around the parts allowed): true with `key`
// filled in, or false with what is wrong in `error`. A letter or a digit needs Ctrl, Alt or Win
// with it, or the key could no longer be typed anywhere on the desktop.
bool ParseHotKey(const std::string& text, HotKey& key, std::string& error);
// The same key from a key press: the virtual key and the modifiers held. False with the reason
// when it cannot be a hotkey.
bool HotKeyFromPress(UINT vk, UINT modifiers, HotKey& key, std::string& error);
// The text ParseHotKey reads back as `key`.
std::string HotKeyText(const HotKey& key);
std::wstring HotKeyWideText(const HotKey& key);
// The modifiers held now, as the program's key messages have seen them (MOD_* flags); main
// thread.
UINT HeldKeyModifiers();
