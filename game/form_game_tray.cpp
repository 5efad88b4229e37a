// The boss key: the game window hides at once behind a tray icon (and its sound goes quiet); a
// click on the icon, or the boss key again, brings it back where it was, with the sound as the
// player had it (form_game_mute.cpp). Without a tray it minimises the window instead, and however
// the window comes back from there (the key, the taskbar, the window manager) it comes back the
// same way.
#include <cef_browser.h>

#include <algorithm>
#include <cwchar>

#include "common/account.h"
#include "browser/simple_handler.h"
#include "game/form_game.h"
#include "settings.h"
#include "common/messages.h"

void CDuiFormGame::HideToTray() {
  if (m_bBossKeyOnlyInWindow && !m_bToldBossKeyWayBack) {
    m_bToldBossKeyWayBack = true;
    ShowNotice(L"老板键无法唤回游戏 The boss key cannot bring the game back here",
               L"请点击托盘图标或任务栏 Click its tray icon or its taskbar entry");
  }
  // One icon at most: the one already there stays the way back.
  if (!m_bTrayIcon) AddTrayIcon();
  if (!m_bTrayIcon) {
    // No tray to show the icon: a hidden window could come back only by the hotkey, which
    // does not reach the program on every desktop (under XWayland, once no X window has the
    // focus). Out of sight on the taskbar is the most the boss key can do then.
    m_bHidden = false;
    m_bBossMinimised = true;
  }
  SetGameAudioMuted(true);
  if (m_bFullScreen) {
    // Full screen stays the game's mode, to come back to; nothing of it stays on the screen.
    CloseFullScreenBar();
  }
  if (m_bTrayIcon) {
    ShowWindow(false, true);
  } else {
    ::ShowWindow(m_hWnd, SW_MINIMIZE);
  }
}

void CDuiFormGame::AddTrayIcon() {
  const HICON icon =
      LoadIconW(CPaintManagerUI::GetInstance(), MAKEINTRESOURCEW(settings::kAppIconId));
  m_nid.hWnd = m_hWnd;
  m_nid.uID = kTrayIconId;
  m_nid.hIcon = icon;
  m_nid.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  m_nid.uCallbackMessage = WM_TRAY_ICON;
  const std::wstring tip = AccountTrayTip(CurrentAccount());
  std::fill(std::begin(m_nid.szTip), std::end(m_nid.szTip), L'\0');
  std::wcsncpy(m_nid.szTip, tip.c_str(), std::size(m_nid.szTip) - 1);
  m_bTrayIcon = Shell_NotifyIconW(NIM_ADD, &m_nid) != FALSE;
}

bool CDuiFormGame::RemoveTrayIcon() {
  if (!m_bTrayIcon) return false;
  m_bTrayIcon = false;
  m_nid.uFlags = 0;
  return Shell_NotifyIconW(NIM_DELETE, &m_nid) != FALSE;
}

void CDuiFormGame::RestoreFromTray() {
  m_bHidden = false;
  if (IsIconic(m_hWnd)) {
    // Minimised by the boss key where there is no tray (or by the player): the restore tells
    // the window (WM_SIZE), which then comes back as it does from the taskbar.
    ::ShowWindow(m_hWnd, SW_RESTORE);
    if (m_bBossMinimised) BackFromBossKey();  // had the restore not told it
  } else {
    ShowWindow(true, true);
    BackFromBossKey();
  }
  RemoveTrayIcon();
}

void CDuiFormGame::BackFromBossKey() {
  m_bBossMinimised = false;
  if (m_bFullScreen) {
    // Back where the player was: the whole screen again, with its bar.
    UpdateLayout();
    OpenFullScreenBar();
  }
  // The window manager may not tell the window it is active again (see IsGameForeground), now
  // or a moment later.
  SyncHotKeys();
  m_bQuietInBackground = m_settings.quietInBackground && !IsOursForeground();
  SetGameAudioMuted(false);
  m_nActivationRechecks = kActivationRechecks;
  SetTimer(m_hWnd, kActivationRecheckTimer, kActivationRecheckMs, nullptr);
}

void CDuiFormGame::TellOtherAccounts(bool hide) {
  // Every window of the program's other processes that carries one of the account titles; only
  // their game windows take the message.
  for (HWND window = FindWindowExW(nullptr, nullptr, L"XMLWnd", nullptr); window != nullptr;
       window = FindWindowExW(nullptr, window, L"XMLWnd", nullptr)) {
    if (IsWindow(window)) continue;  // one of this process's own
    WCHAR title[64] = {};
    GetWindowTextW(window, title, static_cast<int>(std::size(title)));
    for (int account = 1; account <= kMaxAccounts; ++account) {
      if (account != CurrentAccount() && AccountWindowTitle(account) == title) {
        PostMessageW(window, WM_BOSS_KEY_OF_ACCOUNT, hide ? 1 : 0, 0);
      }
    }
  }
}

bool CDuiFormGame::OtherAccountRunning() {
  for (int account = 1; account <= kMaxAccounts; ++account) {
    if (account == CurrentAccount()) continue;
    const std::wstring title = AccountWindowTitle(account);
    const HWND window = FindWindowExW(nullptr, nullptr, L"XMLWnd", title.c_str());
    if (window != nullptr && !IsWindow(window)) return true;
  }
  return false;
}
