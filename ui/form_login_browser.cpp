#include "ui/form_login_browser.h"

#include <cef_browser.h>

#include "app/globals.h"
#include "app/addresses.h"
#include "browser/simple_handler.h"

DUI_BEGIN_MESSAGE_MAP(CDuiFormLoginBrowser, CNotifyPump)
DUI_ON_MSGTYPE(DUI_MSGTYPE_CLICK, OnClick)
DUI_END_MESSAGE_MAP()

void CDuiFormLoginBrowser::InitWindow() {
  CefBrowserSettings settings;
  settings.file_access_from_file_urls = STATE_ENABLED;
  settings.local_storage = STATE_ENABLED;

  CefWindowInfo info;
  info.style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_TABSTOP;
  info.x = 0;
  info.y = 0;
  info.width = kPageWidth;
  info.height = kPageHeight;
  info.parent_window = m_hWnd;

  // Asynchronous: g_handler learns of the browser when the engine reports it created.
  CefBrowserHost::CreateBrowser(info, g_handler.get(), CefString(LoginPageUrl()), settings,
                                nullptr);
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

void CDuiFormLoginBrowser::OnFinalMessage(HWND hWnd) {
  WindowImplBase::OnFinalMessage(hWnd);
  delete this;
}
