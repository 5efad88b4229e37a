/*
 * Lets the player change the hotkeys and the background-quiet switch on a copy of the settings,
 * which reaches the game window only on Save. A click on a key's button makes its row the waiting
 * one in m_nChoosing, and the next usable key press goes to that row through TakeKey. At -1 no row
 * is waiting. ShowChoices redraws the buttons from this state after a change.
 */
#include "game/settings_window.h"

#include <cef_string.h>

#include "common/messages.h"

DUI_BEGIN_MESSAGE_MAP(CDuiFormSettings, CNotifyPump)
DUI_ON_MSGTYPE(DUI_MSGTYPE_CLICK, OnClick)
DUI_END_MESSAGE_MAP()

namespace {

// The rows of the window, in the order of kPlayerKeys: the button that shows and takes each key.
constexpr const wchar_t* kKeyButtons[] = {L"bosskeykey", L"mutekey", L"screenshotkey",
                                          L"fullscreenkey"};
constexpr const wchar_t* kKeyNames[] = {L"老板键 boss key", L"静音键 mute key",
                                        L"截图键 screenshot key", L"全屏键 full-screen key"};
// One row index serves all three arrays, so a key added to kPlayerKeys needs a button and a name
// at the same position.
static_assert(std::size(kKeyButtons) == std::size(kPlayerKeys));
static_assert(std::size(kKeyNames) == std::size(kPlayerKeys));

}  // namespace

void CDuiFormSettings::InitWindow() {
  CenterWindow();
  ShowChoices();
  Say(L"点击一个按键，然后按下新的组合键 Click a key, then press the new keys");
}

void CDuiFormSettings::ShowChoices() {
  for (size_t i = 0; i < std::size(kPlayerKeys); ++i) {
    if (CControlUI* button = m_PaintManager.FindControl(kKeyButtons[i])) {
      const bool waiting = static_cast<int>(i) == m_nChoosing;
      button->SetText(waiting ? L"请按键… Press…"
                              : HotKeyWideText(m_settings.*kPlayerKeys[i].key).c_str());
    }
  }
  if (CControlUI* quiet = m_PaintManager.FindControl(L"quietbtn")) {
    quiet->SetText(m_settings.quietInBackground ? L"☑ 在后台时静音 Quiet in the background"
                                                : L"☐ 在后台时静音 Quiet in the background");
  }
}

void CDuiFormSettings::Say(const std::wstring& text) {
  if (CControlUI* status = m_PaintManager.FindControl(L"settingsstatus")) {
    status->SetText(text.c_str());
  }
}

// Call only while a row is waiting, since m_nChoosing becomes an array index here. Escape or an
// accepted key ends the wait; a refused or taken key leaves the row waiting for another try.
void CDuiFormSettings::TakeKey(UINT vk) {
  // The modifiers on their own make no key yet: wait for the key they go with.
  if (vk == VK_SHIFT || vk == VK_CONTROL || vk == VK_MENU || vk == VK_LWIN) return;
  const int row = m_nChoosing;
  if (vk == VK_ESCAPE) {
    m_nChoosing = -1;
    Say(L"未更改 Unchanged");
    ShowChoices();
    return;
  }
  HotKey key;
  std::string why;
  if (!HotKeyFromPress(vk, HeldKeyModifiers(), key, why)) {
    Say(L"不能用作按键 Not a key for this: " + CefString(why).ToWString());
    return;  // still waiting for a good one
  }
  // The row's own key is left out of the comparison, so pressing the present key again is
  // accepted.
  for (size_t i = 0; i < std::size(kPlayerKeys); ++i) {
    if (static_cast<int>(i) != row && m_settings.*kPlayerKeys[i].key == key) {
      Say(HotKeyWideText(key) + L" 已是" + kKeyNames[i] + L" is taken already");
      return;
    }
  }
  m_settings.*kPlayerKeys[row].key = key;
  m_nChoosing = -1;
  Say(std::wstring(kKeyNames[row]) + L": " + HotKeyWideText(key) + L" (保存后生效 kept on Save)");
  ShowChoices();
}

LRESULT CDuiFormSettings::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = WindowImplBase::HandleMessage(uMsg, wParam, lParam);
  switch (uMsg) {
    case WM_KEYDOWN:
    // Combinations with Alt, and F10, arrive as WM_SYSKEYDOWN rather than WM_KEYDOWN.
    case WM_SYSKEYDOWN:
      if (m_nChoosing >= 0) {
        TakeKey(static_cast<UINT>(wParam));
      } else if (wParam == VK_ESCAPE) {
        Close();
      }
      break;
    case WM_DESTROY:
      // Sent from WM_DESTROY, so the game window hears of the closing whether it came by Save,
      // Cancel or Escape.
      PostMessageW(m_hGameWnd, WM_PLAYER_SETTINGS_CLOSED, 0, 0);
      break;
    default:
      break;
  }
  return result;
}

void CDuiFormSettings::OnClick(TNotifyUI& msg) {
  const CDuiString name = msg.pSender->GetName();
  for (size_t i = 0; i < std::size(kKeyButtons); ++i) {
    if (name == kKeyButtons[i]) {
      m_nChoosing = static_cast<int>(i);
      Say(std::wstring(L"按下新的") + kKeyNames[i] + L" (Esc 取消 cancels)");
      ShowChoices();
    }
  }
  if (name == L"quietbtn") {
    m_settings.quietInBackground = !m_settings.quietInBackground;
    ShowChoices();
  } else if (name == L"savebtn") {
    // Sent, not posted: the pointer is to this window's own member, and SendMessageW returns only
    // once the game window has handled it, before Close.
    SendMessageW(m_hGameWnd, WM_PLAYER_SETTINGS_CHOSEN, 0, reinterpret_cast<LPARAM>(&m_settings));
    Close();
  } else if (name == L"cancelbtn") {
    Close();
  }
  WindowImplBase::OnClick(msg);
}
