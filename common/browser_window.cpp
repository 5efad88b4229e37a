/*
 * Fills in CEF's window and page settings for a child browser and asks the engine to create it.
 */
#include "common/browser_window.h"

#include <cef_browser.h>
#include <cef_request_context.h>
#include <cef_request_context_handler.h>

#include "browser/request_guard.h"

#include <utility>

void CreateChildBrowser(HWND parent, const RECT& rect, CefRefPtr<CefClient> client,
                        const std::wstring& url, DWORD background) {
  CefBrowserSettings settings;
  settings.background_color = background;
  // Both browsers' pages get the same settings.
  settings.local_storage = STATE_ENABLED;

  CefWindowInfo info;
  info.style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_TABSTOP;
  info.x = rect.left;
  info.y = rect.top;
  // RECT holds edges while CEF wants a size: left 10 and right 810 give a width of 800.
  info.width = rect.right - rect.left;
  info.height = rect.bottom - rect.top;
  info.parent_window = parent;

  // Every browser's requests pass the program's guard.
  static CefRefPtr<CefRequestContext> context =
      CefRequestContext::CreateContext(CefRequestContext::GetGlobalContext(), new RequestGuard());
  // The static context is made on the first call and reused, so one RequestGuard serves the
  // browsers made here.
  CefBrowserHost::CreateBrowser(info, std::move(client), CefString(url), settings, context);
}
