/*
 * Fills in, places and times a small message over another window. Showing it again reuses the same
 * window: the texts are replaced, the place is worked out afresh and the countdown restarts. When
 * the timer fires, the window is only hidden, so it stays ready for the next message.
 */
#include "game/notice_window.h"

#include "settings.h"

namespace {
constexpr UINT_PTR kHideTimer = 1;
// Below the game window's top strip, clear of its buttons.
constexpr int kTopGap = 44;
}  // namespace

void CDuiFormNotice::Show(HWND over, const std::wstring& title, const std::wstring& detail) {
  if (CControlUI* control = m_PaintManager.FindControl(L"noticetitle")) {
    control->SetText(title.c_str());
  }
  if (CControlUI* control = m_PaintManager.FindControl(L"noticetext")) {
    control->SetText(detail.c_str());
  }
  RECT game = {};
  RECT own = {};
  GetWindowRect(over, &game);
  GetWindowRect(m_hWnd, &own);
  const int width = own.right - own.left;
  const int height = own.bottom - own.top;
  // Centred on the game window: with its edges at 100 and 1540 and a notice 300 wide, x is 100 +
  // (1440 - 300) / 2 = 670.
  const int x = game.left + ((game.right - game.left) - width) / 2;
  SetWindowPos(m_hWnd, HWND_TOP, x, game.top + kTopGap, width, height,
               SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOSIZE);
  // The game keeps the keyboard: the notice only informs.
  ShowWindow(true, false);
  InvalidateRect(m_hWnd, nullptr, TRUE);
  UpdateWindow(m_hWnd);
  // Setting a timer under an id already in use replaces it, so a second notice gets its full time.
  SetTimer(m_hWnd, kHideTimer, settings::kNoticeMs, nullptr);
}

LRESULT CDuiFormNotice::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = WindowImplBase::HandleMessage(uMsg, wParam, lParam);
  if (uMsg == WM_TIMER && wParam == kHideTimer) {
    KillTimer(m_hWnd, kHideTimer);
    ShowWindow(false, false);
  }
  return result;
}

void CDuiFormNotice::OnFinalMessage(HWND hWnd) {
  WindowImplBase::OnFinalMessage(hWnd);
  delete this;
}
