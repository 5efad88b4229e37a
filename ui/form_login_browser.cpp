#include "ui/form_login_browser.h"

#include "common/addresses.h"
#include "common/globals.h"
#include "browser/simple_handler.h"
#include "common/browser_window.h"

DUI_BEGIN_MESSAGE_MAP(CDuiFormLoginBrowser, CNotifyPump)
DUI_ON_MSGTYPE(DUI_MSGTYPE_CLICK, OnClick)
DUI_END_MESSAGE_MAP()

void CDuiFormLoginBrowser::InitWindow() {
  // Asynchronous: g_handler learns of the browser when the engine reports it created.
  CreateChildBrowser(m_hWnd, RECT{0, 0, kPageWidth, kPageHeight}, g_handler.get(), LoginPageUrl(),
                     m_PaintManager.GetBkColor());
}

LRESULT CDuiFormLoginBrowser::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = WindowImplBase::HandleMessage(uMsg, wParam, lParam);
  if (uMsg >= WM_KEYFIRST && uMsg <= WM_KEYLAST) return 0;
  return result;
}

void CDuiFormLoginBrowser::PlaceOverLogin(int left, int top) {
  SetWindowPos(m_hWnd, nullptr, left + kOffsetX, top + kOffsetY, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CDuiFormLoginBrowser::OnClose(UINT, WPARAM, LPARAM, BOOL& bHandled) {
  // The login page is part of the launcher: closing it (Alt+F4 while it has the focus, the
  // window manager) closes the launcher, instead of leaving a hole where the page was.
  bHandled = TRUE;
  PostMessageW(GetWindow(m_hWnd, GW_OWNER), WM_CLOSE, 0, 0);
  return 0;
}
