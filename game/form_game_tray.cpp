// The boss key: the game window hides at once behind a tray icon (and its sound goes quiet); a
// click on the icon, or the boss key again, brings it back where it was, with the sound as the
// player had it (form_game_mute.cpp).
#include <cef_browser.h>

#include <algorithm>
#include <cwchar>

#include "browser/simple_handler.h"
#include "game/form_game.h"
#include "settings.h"
#include "ui/messages.h"

void CDuiFormGame::HideToTray() {
  const HICON icon =
      LoadIconW(CPaintManagerUI::GetInstance(), MAKEINTRESOURCEW(settings::kAppIconId));
  m_nid.hWnd = m_hWnd;
  m_nid.uID = kTrayIconId;
  m_nid.hIcon = icon;
  m_nid.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  m_nid.uCallbackMessage = WM_TRAY_ICON;
  const wchar_t tip[] = L"微端";
  std::fill(std::begin(m_nid.szTip), std::end(m_nid.szTip), L'\0');
  std::wcsncpy(m_nid.szTip, tip, std::size(m_nid.szTip) - 1);
  m_bTrayIcon = Shell_NotifyIconW(NIM_ADD, &m_nid) != FALSE;

  SetGameAudioMuted(true);
  if (m_bTrayIcon) {
    ShowWindow(false, true);
  } else {
    // No tray to show the icon: a hidden window could come back only by the hotkey, which
    // does not reach the program on every desktop (under XWayland, once no X window has the
    // focus). Out of sight on the taskbar is the most the boss key can do then.
    m_bHidden = false;
    ::ShowWindow(m_hWnd, SW_MINIMIZE);
  }
}

bool CDuiFormGame::RemoveTrayIcon() {
  if (!m_bTrayIcon) return false;
  m_nid.uFlags = 0;
  return Shell_NotifyIconW(NIM_DELETE, &m_nid) != FALSE;
}

void CDuiFormGame::RestoreFromTray() {
  m_bHidden = false;
  if (IsIconic(m_hWnd)) {
    ::ShowWindow(m_hWnd, SW_RESTORE);  // minimised by the boss key, where there is no tray
  } else {
    ShowWindow(true, true);
  }
  SetGameAudioMuted(false);
  if (m_bTrayIcon) {
    m_nid.uFlags = 0;
    Shell_NotifyIconW(NIM_DELETE, &m_nid);
  }
}
