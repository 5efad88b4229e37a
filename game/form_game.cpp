#include "game/form_game.h"

#include <cef_browser.h>

#include "common/account.h"
#include "browser/simple_handler.h"
#include "game/placement.h"
#include "common/browser_window.h"
#include "settings.h"
#include "common/messages.h"
#include "common/skin_fault.h"

DUI_BEGIN_MESSAGE_MAP(CDuiFormGame, CNotifyPump)
DUI_ON_MSGTYPE(DUI_MSGTYPE_CLICK, OnClick)
DUI_END_MESSAGE_MAP()

CDuiFormGame::CDuiFormGame()
    : CXMLWnd(L"FormGame.xml"),
      // The game's browser closing leaves the launcher and its loop running: no quit.
      m_handler(new SimpleHandler([] {}, OpenPopupInUserBrowser, ReportGameAddressToLauncher,
                                  SimpleHandler::GameAddresses::kFollow)) {
  m_nid.cbSize = sizeof(m_nid);
}

CDuiFormGame::~CDuiFormGame() = default;

HWND CDuiFormGame::CreateGameWindow(HWND hParent, std::wstring url) {
  // InitWindow runs inside Create and opens the browser on the stored URL.
  m_strUrl = std::move(url);
  return Create(hParent, AccountWindowTitle(CurrentAccount()).c_str(), kWindowedStyle,
                kWindowedExStyle, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT);
}

void CDuiFormGame::InitWindow() {
  // Asynchronous: m_handler learns of the browser when the engine reports it created.
  CreateChildBrowser(m_hWnd, kFirstBrowserRect, m_handler.get(), m_strUrl,
                     m_PaintManager.GetBkColor());

  ResizeClient(kWidth, kHeight);
  m_pTopBg = m_PaintManager.FindControl(L"topBg");

  // While the game window exists, the boss key works from anywhere on the desktop; the
  // player's other keys while the game is the active window (form_game_keys.cpp).
  LoadPlayerSettings();
  SyncHotKeys();
  InitMute();

  // A second launch of the program, finding the game behind its tray icon, clicks it so.
  ChangeWindowMessageFilterEx(m_hWnd, WM_TRAY_ICON, MSGFLT_ALLOW, nullptr);
  // The player's other accounts' game windows follow this one's boss key, and this one theirs.
  ChangeWindowMessageFilterEx(m_hWnd, WM_BOSS_KEY_OF_ACCOUNT, MSGFLT_ALLOW, nullptr);

  ShowWhereLeft();
  InitZoom();
  if (!m_strPendingNotice.empty()) {
    ShowNotice(L"设置有误 A setting was not usable", m_strPendingNotice);
    m_strPendingNotice.clear();
  }
}

void CDuiFormGame::ShowCentered() {
  RECT workArea = {};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &workArea, 0);
  ShowAt(placement::CenteredWindowRect(workArea, kWidth, kHeight));
}

void CDuiFormGame::ShowAt(const RECT& rc) {
  SetWindowPos(m_hWnd, HWND_TOP, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top,
               SWP_SHOWWINDOW);
  ShowWindow(true, true);
  UpdateWindow(m_hWnd);
  UpdateLayout();
}

void CDuiFormGame::UpdateLayout() {
  RECT rc = {};
  GetClientRect(m_hWnd, &rc);
  const int w = rc.right - rc.left;
  const int h = rc.bottom - rc.top;
  const int cx = GetSystemMetrics(SM_CXSCREEN);
  const int cy = GetSystemMetrics(SM_CYSCREEN);

  // The game's place: the whole screen, or below the toolbar within the window's margins.
  RECT game = {kBrowserMarginLeft, kTopStripHeight, w - kBrowserMarginRight,
               h - kBrowserMarginBottom};
  if (m_bFullScreen) {
    // No caption and no frame; a window that is visible stays so, rather than being hidden by
    // the style and shown again below, which flashes the screen and was seen to leave the
    // window unmapped under a window manager.
    const DWORD visible = IsWindowVisible(m_hWnd) ? WS_VISIBLE : 0;
    SetWindowLongW(m_hWnd, GWL_STYLE, static_cast<LONG>(kFullScreenStyle | visible));
    SetWindowPos(m_hWnd, HWND_NOTOPMOST, 0, 0, cx, cy, 0);
    game = RECT{0, 0, cx, cy};
  } else if (m_pTopBg != nullptr) {
    m_pTopBg->SetPos(RECT{0, 0, w, m_pTopBg->GetHeight()});
  }

  if (CefRefPtr<CefBrowser> browser = m_handler->GetBrowser()) {
    if (const HWND view = browser->GetHost()->GetWindowHandle()) {
      if (!m_bFullScreen && m_bZoomFit) {
        double level = 0.0;
        game = FittedBrowserRect(game, level);
        ApplyZoom(level);
      }
      MoveWindow(view, game.left, game.top, game.right - game.left, game.bottom - game.top, TRUE);
      UpdateWindow(m_hWnd);
    }
  }

  // A layout that puts everything where it already was (a move, an activation) needs no new
  // picture: the window's content moves with it. Painted whole every time, the opening window
  // made the game page's first load wait behind a row of full paints.
  const auto same = [](const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
  };
  const bool unchanged = m_laidOut && same(m_laidOut->client, rc) && same(m_laidOut->game, game) &&
                         m_laidOut->fullScreen == m_bFullScreen;
  m_laidOut = LaidOut{rc, game, m_bFullScreen};
  if (!unchanged) InvalidateRect(m_hWnd, &rc, TRUE);
  // A layout never brings back a window the boss key hid (a move of the full-screen window, a
  // change of the screen).
  if (!m_bHidden) ::ShowWindow(m_hWnd, SW_SHOW);
  UpdateWindow(m_hWnd);
}

LRESULT CDuiFormGame::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = WindowImplBase::HandleMessage(uMsg, wParam, lParam);
  const bool ready = m_pTopBg != nullptr && m_handler != nullptr;
  switch (uMsg) {
    case WM_MOVE:
      if (ready) UpdateLayout();
      if (ready) RememberWindowedRect();
      GiveKeyboardToGame();
      break;
    case WM_SIZE:
      if (ready && !m_bFullScreen) UpdateLayout();
      if (ready) RememberWindowedRect();
      // Restored, by whatever means, after the boss key minimised it.
      if (m_bBossMinimised && wParam != SIZE_MINIMIZED) BackFromBossKey();
      // A later layout, once the size change has settled.
      PostMessageW(m_hWnd, WM_ACTIVATE, 0, 0);
      break;
    case WM_ACTIVATE:
      if (ready && !m_bHidden && !m_bFullScreen) UpdateLayout();
      GiveKeyboardToGame();
      SyncHotKeys();
      FollowActivation();
      break;
    case WM_SETFOCUS:
      GiveKeyboardToGame();
      break;
    case WM_KEYDOWN:
      // The window itself has the keyboard only until its page can take it.
      TakeKey(static_cast<UINT>(wParam), HeldKeyModifiers());
      break;
    case WM_BROWSER_KEY:
      return TakeKey(static_cast<UINT>(wParam), static_cast<UINT>(lParam)) ? 1 : 0;
    case WM_HOTKEY:
      if (m_nHotKeyBoss != 0 && static_cast<int>(wParam) == m_nHotKeyBoss) {
        // Minimised by the boss key where there is no tray: the key brings it back as well.
        const bool hide = IsWindowVisible(m_hWnd) && !IsIconic(m_hWnd);
        if (hide) {
          m_bHidden = true;
          HideToTray();
        } else {
          RestoreFromTray();
        }
        TellOtherAccounts(hide);
      } else if (m_nHotKeyMute != 0 && static_cast<int>(wParam) == m_nHotKeyMute) {
        ToggleMute();
      } else if (m_nHotKeyScreenshot != 0 && static_cast<int>(wParam) == m_nHotKeyScreenshot) {
        TakeScreenshot();
      }
      break;
    case WM_BROWSER_CREATED:
      // Before the page can make a sound: the player's mute holds from the start.
      SetGameAudioMuted(AwayByBossKey());
      if (!m_bZoomFit) ApplyZoom(m_dZoomLevel);
      // The browser was made at its first, small size; it takes the window's before the page
      // draws its first frames (an engine was seen to keep showing them at the first size).
      UpdateLayout();  // in "fit", the fitted view at its zoom
      break;
    case WM_BOSS_KEY_OF_ACCOUNT:
      // Another account's game went away or came back by the boss key: this one too.
      if (wParam != 0 && IsWindowVisible(m_hWnd) && !IsIconic(m_hWnd)) {
        m_bHidden = true;
        HideToTray();
      } else if (wParam == 0 && AwayByBossKey()) {
        RestoreFromTray();
      }
      break;
    case WM_TRAY_ICON:
      if (lParam == WM_LBUTTONUP || lParam == WM_LBUTTONDBLCLK) RestoreFromTray();
      break;
    case WM_EXIT_FULLSCREEN:
      // A request from a bar that the boss key has closed since: the player comes back to full
      // screen, where they left.
      if (!AwayByBossKey()) ExitFullScreen();
      break;
    case WM_PLAYER_SETTINGS_CHOSEN:
      ApplyPlayerSettings(*reinterpret_cast<const PlayerSettings*>(lParam));
      break;
    case WM_TIMER:
      if (wParam == kHotKeyRetryTimer) {
        KillTimer(m_hWnd, kHotKeyRetryTimer);
        SyncHotKeys();
      } else if (wParam == kActivationRecheckTimer) {
        if (--m_nActivationRechecks <= 0) KillTimer(m_hWnd, kActivationRecheckTimer);
        SyncHotKeys();
        FollowActivation();
      }
      break;
    case WM_PLAYER_SETTINGS_CLOSED:
      SyncHotKeys();
      break;
    case WM_SKIN_FAULT:
      ShowSkinFault(m_hWnd, wParam);
      break;
    case WM_DESTROY:
      // However the window is closed (its close button, Alt+F4, the window manager, the
      // taskbar), the launcher must come back, or the program would run on with no window.
      TellLauncherGameIsOver();
      KeepWindowPlace();
      RemoveTrayIcon();
      m_bDestroying = true;
      ReleaseHotKeys();
      m_hSettings = nullptr;  // owned, so destroyed with this window
      m_pNotice = nullptr;    // owned, so destroyed with this window
      m_hNotice = nullptr;
      break;
    default:
      break;
  }
  return result;
}

LRESULT CDuiFormGame::OnSysCommand(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
  if (m_pTopBg != nullptr) PostMessageW(m_hWnd, WM_ACTIVATE, 0, 0);
  return WindowImplBase::OnSysCommand(uMsg, wParam, lParam, bHandled);
}

void CDuiFormGame::TellLauncherGameIsOver() {
  if (m_bToldLauncher) return;
  m_bToldLauncher = true;
  PostMessageW(m_hLoginWnd, WM_BACK_TO_LOGIN, 0, 0);
}
