#include "game/full_screen_bar.h"

#include "game/placement.h"
#include "ui/messages.h"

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
  const bool down = dy == placement::kBarShownOffset;
  // Down, the bar takes the keyboard so that Esc reaches it even while the game page had it;
  // once up again it gives it back, or the game's keys would go to a bar nobody sees.
  ShowWindow(true, down);
  if (!down) GiveKeyboardBack();
  UpdateWindow(m_hWnd);
}

void CDuiFormFullScreen::GiveKeyboardBack() {
  if (GetActiveWindow() == m_hWnd && m_hGameWnd != nullptr) SetForegroundWindow(m_hGameWnd);
}

LRESULT CDuiFormFullScreen::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = WindowImplBase::HandleMessage(uMsg, wParam, lParam);
  if (uMsg == WM_KEYDOWN && wParam == VK_ESCAPE) {
    PostMessageW(m_hGameWnd, WM_EXIT_FULLSCREEN, 0, 0);
  } else if (uMsg == WM_TIMER) {
    KillTimer(m_hWnd, TIMER_AUTOHIDE);
    PlaceAt(placement::kBarHiddenOffset);
    m_bShown = false;
  }
  return result;
}

LRESULT CDuiFormFullScreen::OnMouseMove(UINT, WPARAM, LPARAM, BOOL& bHandled) {
  bHandled = FALSE;
  if (m_bShown) return 0;
  PlaceAt(placement::kBarShownOffset);
  m_bShown = true;
  // From the reveal, not from the last move: the bar hides even with the mouse on it.
  SetTimer(m_hWnd, TIMER_AUTOHIDE, kAutoHideMs, nullptr);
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
