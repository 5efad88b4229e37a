// Full-screen mode of the game window: the whole primary screen for the game's browser, with the
// auto-hiding bar at the top as the way back (and Esc, and the exit hotkey).
#include "game/form_game.h"
#include "game/full_screen_bar.h"
#include "game/placement.h"
#include "settings.h"

namespace {
constexpr int kExitFullScreenHotKeyId = 0xB056;
}

void CDuiFormGame::EnterFullScreen() {
  RECT workArea = {};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &workArea, 0);
  m_bFullScreen = true;
  // While the game page has the keyboard focus, Esc belongs to the game; this key still leads
  // back. Taken first: making the bar's window takes a while, and a player may press it as soon
  // as the screen is covered.
  if (RegisterHotKey(m_hWnd, kExitFullScreenHotKeyId, settings::kExitFullScreenHotKeyModifiers,
                     settings::kExitFullScreenHotKeyVk)) {
    m_nHotKeyExit = kExitFullScreenHotKeyId;
  }
  m_wpWindowed.length = sizeof(m_wpWindowed);
  GetWindowPlacement(m_hWnd, &m_wpWindowed);

  const int cx = GetSystemMetrics(SM_CXSCREEN);
  const int cy = GetSystemMetrics(SM_CYSCREEN);
  WINDOWPLACEMENT wp = {};
  wp.length = sizeof(wp);
  wp.flags = 0;
  wp.showCmd = SW_SHOWNORMAL;
  wp.rcNormalPosition = placement::FullScreenNormalPosition(workArea, cx, cy);
  SetWindowPlacement(m_hWnd, &wp);
  SetWindowPos(m_hWnd, HWND_NOTOPMOST, 0, 0, cx, cy, 0);
  UpdateLayout();

  m_pFullScreenBar = new CDuiFormFullScreen();
  m_pFullScreenBar->Create(m_hWnd, L"FormGame", kWindowedStyle, WS_EX_TOOLWINDOW | WS_EX_WINDOWEDGE,
                           CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT);
  const POINT barOrigin = placement::BarOpeningOrigin(GetSystemMetrics(SM_CXSCREEN));
  SetWindowPos(m_pFullScreenBar->GetHWND(), HWND_TOP, barOrigin.x, barOrigin.y,
               placement::kBarWidth, placement::kBarHeight,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  m_pFullScreenBar->m_hGameWnd = m_hWnd;
  m_pFullScreenBar->ShowWindow(true, true);
}

void CDuiFormGame::ExitFullScreen() {
  SetWindowLongW(m_hWnd, GWL_STYLE, static_cast<LONG>(kWindowedStyle));
  m_bFullScreen = false;
  SetWindowPlacement(m_hWnd, &m_wpWindowed);
  UpdateLayout();
  HWND bar = nullptr;
  if (m_pFullScreenBar != nullptr) {
    bar = m_pFullScreenBar->GetHWND();
    TakeKeyboardBackFrom(bar);  // while the bar still counts as the active window
    // The bar frees itself once its window is gone.
    SendMessageW(bar, WM_CLOSE, 0, 0);
    m_pFullScreenBar = nullptr;
  } else {
    TakeKeyboardBackFrom(nullptr);
  }
  if (m_nHotKeyExit != 0) {
    UnregisterHotKey(m_hWnd, m_nHotKeyExit);
    m_nHotKeyExit = 0;
  }
}
