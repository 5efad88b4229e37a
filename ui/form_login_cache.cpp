// The launcher's "clear cache" link: for a game update that left stale files behind. Only the
// engine's HTTP cache goes; cookies and local storage stay, so the player stays logged in.
#include <cef_browser.h>
#include <cef_request_context.h>

#include "common/addresses.h"
#include "common/globals.h"
#include "browser/simple_handler.h"
#include "ui/form_login.h"

namespace {

// Once the cache is empty: the login page again, its files fetched from the site. A load during
// the emptying was seen to stall on the entries being removed, so it waits for this.
class ReloadLoginPage : public CefCompletionCallback {
 public:
  void OnComplete() override {
    CefRefPtr<CefBrowser> browser = g_handler->GetBrowser();
    if (!browser) return;
    const std::wstring login = LoginPageUrl();
    if (browser->GetMainFrame()->GetURL().ToWString() == login) {
      // Past any copy the page's own memory still holds.
      browser->ReloadIgnoreCache();
    } else {
      browser->GetMainFrame()->LoadURL(CefString(login));
    }
  }

 private:
  IMPLEMENT_REFCOUNTING(ReloadLoginPage);
};

}  // namespace

void CDuiFormLogin::ClearCacheAndReload() {
  CefRequestContext::GetGlobalContext()->ClearHttpCache(new ReloadLoginPage());
}
