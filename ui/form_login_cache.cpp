// The launcher's "clear cache" link: for a game update that left stale files behind. Only the
// engine's HTTP cache goes; cookies and local storage stay, so the player stays logged in.
#include <cef_browser.h>
#include <cef_request_context.h>

#include "app/addresses.h"
#include "app/globals.h"
#include "browser/simple_handler.h"
#include "ui/form_login.h"

void CDuiFormLogin::ClearCacheAndReload() {
  if (!CefRequestContext::GetGlobalContext()->ClearHttpCache()) return;
  CefRefPtr<CefBrowser> browser = g_handler->GetBrowser();
  if (!browser) return;
  // The engine empties the cache in the background, so the page is fetched bypassing it: the
  // login page's files come from the site now, whether or not the emptying has finished.
  const std::wstring login = LoginPageUrl();
  if (browser->GetMainFrame()->GetURL().ToWString() == login) {
    browser->ReloadIgnoreCache();
  } else {
    browser->GetMainFrame()->LoadURL(CefString(login));
  }
}
