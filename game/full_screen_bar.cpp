#include "game/full_screen_bar.h"

#include "game/placement.h"
#include "common/messages.h"

DUI_BEGIN_MESSAGE_MAP(CDuiFormFullScreen, CNotifyPump)
DUI_ON_MSGTYPE(DUI_MSGTYPE_CLICK, OnClick)
DUI_END_MESSAGE_MAP()

void CDuiFormFullScreen::InitWindow() { SetTimer(m_hWnd, TIMER_AUTOHIDE, kAutoHideMs, nullptr); }

void CDuiFormFullScreen::PlaceAt(int dy) {
  RECT workArea = {};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &workArea, 0);
  const RECT rc = placement::BarRect(workArea.right, dy);
  SetWindowPos(m_hWnd, HWND_TOPMOST, rc.left, rc.top, placement::kBarWidth, placement::kBarHeight,
               SWP_SHOWWINDOW | SWP_NOACTIVATE);
  // Without activation: the game keeps the keyboard, and with it its place above the panels.
  ShowWindow(true, false);
  UpdateWindow(m_hWnd);
}

void CDuiFormFullScreen::Hide() {
  KillTimer(m_hWnd, TIMER_AUTOHIDE);
  PlaceAt(placement::kBarHiddenOffset);
  m_bShown = false;
  GetCursorPos(&m_ptLastPointer);
  SetTimer(m_hWnd, kEdgeWatchTimer, kEdgeWatchMs, nullptr);
}

void CDuiFormFullScreen::Reveal() {
  KillTimer(m_hWnd, kEdgeWatchTimer);
  PlaceAt(placement::kBarShownOffset);
  m_bShown = true;
  // From the reveal, not from the last move: the bar hides even with the pointer on it.
  SetTimer(m_hWnd, TIMER_AUTOHIDE, kAutoHideMs, nullptr);
}

void CDuiFormFullScreen::WatchEdge() {
  POINT pointer = {};
  if (!GetCursorPos(&pointer)) return;
  const bool moved = pointer.x != m_ptLastPointer.x || pointer.y != m_ptLastPointer.y;
  m_ptLastPointer = pointer;
  // The full-screen game covers the primary screen, whose top-left corner is 0, 0.
  const bool onTopEdge =
      pointer.y == 0 && pointer.x >= 0 && pointer.x < GetSystemMetrics(SM_CXSCREEN);
  if (moved && onTopEdge && !m_bShown) Reveal();
}

LRESULT CDuiFormFullScreen::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = WindowImplBase::HandleMessage(uMsg, wParam, lParam);
  if (uMsg == WM_KEYDOWN && wParam == VK_ESCAPE) {
    PostMessageW(m_hGameWnd, WM_EXIT_FULLSCREEN, 0, 0);
  } else if (uMsg == WM_TIMER && wParam == kEdgeWatchTimer) {
    WatchEdge();
  } else if (uMsg == WM_TIMER) {
    Hide();
  }
  return result;
}

LRESULT CDuiFormFullScreen::OnMouseMove(UINT, WPARAM, LPARAM, BOOL& bHandled) {
  bHandled = FALSE;
  if (!m_bShown) Reveal();
  return 0;
}

void CDuiFormFullScreen::OnClick(TNotifyUI& msg) {
  const CDuiString name = msg.pSender->GetName();
  if (name == L"FullScreen") {
    // The bar's body: nothing of its own.
  } else if (name == L"fullscreenbtn") {
    PostMessageW(m_hGameWnd, WM_EXIT_FULLSCREEN, 0, 0);
  }
  WindowImplBase::OnClick(msg);
}
