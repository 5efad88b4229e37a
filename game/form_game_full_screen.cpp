// Full-screen mode of the game window: the whole primary screen for the game's browser, with the
// auto-hiding bar at the top as the way back (and Esc, and the exit hotkey).
#include "game/form_game.h"
#include "game/full_screen_bar.h"
#include "game/placement.h"
#include "settings.h"
#include "ui/skin_fault.h"

namespace {
constexpr int kExitFullScreenHotKeyId = 0xB056;
}

void CDuiFormGame::EnterFullScreen() {
  RECT workArea = {};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &workArea, 0);
  m_bFullScreen = true;
  // Taken first: making the bar's window takes a while, and a player may press the key as soon
  // as the screen is covered.
  GrabExitFullScreenKey();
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

  // Without its bar full screen holds all the same: Esc here and the exit key lead back.
  if (!OpenFullScreenBar()) ReportSkinFaultLater(m_hWnd, SkinFault::FullScreenBar);
}

void CDuiFormGame::ExitFullScreen() {
  SetWindowLongW(m_hWnd, GWL_STYLE, static_cast<LONG>(kWindowedStyle));
  m_bFullScreen = false;
  SetWindowPlacement(m_hWnd, &m_wpWindowed);
  UpdateLayout();
  // While the bar still counts as the active window: the page gets the keys back from it.
  TakeKeyboardBackFrom(IsWindow(m_hFullScreenBar) ? m_hFullScreenBar : nullptr);
  CloseFullScreenBar();
  ReleaseExitFullScreenKey();
}

bool CDuiFormGame::OpenFullScreenBar() {
  if (IsWindow(m_hFullScreenBar)) return true;  // one bar at most
  auto* bar = new CDuiFormFullScreen();
  const HWND hBar =
      bar->Create(m_hWnd, L"FormGame", kWindowedStyle, WS_EX_TOOLWINDOW | WS_EX_WINDOWEDGE,
                  CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT);
  if (hBar == nullptr) return false;  // it has freed itself
  m_hFullScreenBar = hBar;
  const POINT barOrigin = placement::BarOpeningOrigin(GetSystemMetrics(SM_CXSCREEN));
  SetWindowPos(hBar, HWND_TOP, barOrigin.x, barOrigin.y, placement::kBarWidth,
               placement::kBarHeight, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  bar->m_hGameWnd = m_hWnd;
  bar->ShowWindow(true, true);
  return true;
}

void CDuiFormGame::CloseFullScreenBar() {
  // The bar may have been closed another way already; it frees itself once its window is gone.
  if (IsWindow(m_hFullScreenBar)) SendMessageW(m_hFullScreenBar, WM_CLOSE, 0, 0);
  m_hFullScreenBar = nullptr;
}

void CDuiFormGame::GrabExitFullScreenKey() {
  // While the game page has the keyboard focus, Esc belongs to the game; this key still leads
  // back.
  if (m_nHotKeyExit == 0 &&
      RegisterHotKey(m_hWnd, kExitFullScreenHotKeyId, FullScreenKey().modifiers | MOD_NOREPEAT,
                     FullScreenKey().vk)) {
    m_nHotKeyExit = kExitFullScreenHotKeyId;
  }
}

void CDuiFormGame::ReleaseExitFullScreenKey() {
  if (m_nHotKeyExit == 0) return;
  UnregisterHotKey(m_hWnd, m_nHotKeyExit);
  m_nHotKeyExit = 0;
}
