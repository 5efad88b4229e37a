// Full-screen mode of the game window: the whole primary screen for the game's browser, with the
// auto-hiding bar at the top as the way back (and the full-screen key, and Esc on the bar).
#include "game/form_game.h"
#include "game/full_screen_bar.h"
#include "game/placement.h"
#include "common/skin_fault.h"

void CDuiFormGame::EnterFullScreen() {
  RECT workArea = {};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &workArea, 0);
  m_bFullScreen = true;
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

  // Without its bar full screen holds all the same: the full-screen key leads back.
  if (!OpenFullScreenBar()) ReportSkinFaultLater(m_hWnd, SkinFault::FullScreenBar);
}

void CDuiFormGame::ExitFullScreen() {
  SetWindowLongW(m_hWnd, GWL_STYLE, static_cast<LONG>(kWindowedStyle));
  m_bFullScreen = false;
  SetWindowPlacement(m_hWnd, &m_wpWindowed);
  UpdateLayout();
  CloseFullScreenBar();
  GiveKeyboardToGame();
}

bool CDuiFormGame::OpenFullScreenBar() {
  if (IsWindow(m_hFullScreenBar)) return true;  // one bar at most
  auto* bar = new CDuiFormFullScreen();
  // Never activated: the game keeps the keyboard, and stays the active full-screen window that
  // desktops keep above their panels.
  const HWND hBar = bar->Create(m_hWnd, CDuiFormFullScreen::kWindowName, kWindowedStyle,
                                WS_EX_TOOLWINDOW | WS_EX_WINDOWEDGE | WS_EX_NOACTIVATE,
                                CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT);
  if (hBar == nullptr) return false;  // it has freed itself
  m_hFullScreenBar = hBar;
  const POINT barOrigin = placement::BarOpeningOrigin(GetSystemMetrics(SM_CXSCREEN));
  SetWindowPos(hBar, HWND_TOP, barOrigin.x, barOrigin.y, placement::kBarWidth,
               placement::kBarHeight, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  bar->m_hGameWnd = m_hWnd;
  bar->ShowWindow(true, false);
  return true;
}

void CDuiFormGame::CloseFullScreenBar() {
  // The bar may have been closed another way already; it frees itself once its window is gone.
  if (IsWindow(m_hFullScreenBar)) SendMessageW(m_hFullScreenBar, WM_CLOSE, 0, 0);
  m_hFullScreenBar = nullptr;
}

bool CDuiFormGame::PointerOnFullScreenBar() const {
  RECT bar = {};
  POINT pointer = {};
  return IsWindow(m_hFullScreenBar) && GetWindowRect(m_hFullScreenBar, &bar) &&
         GetCursorPos(&pointer) && PtInRect(&bar, pointer);
}
