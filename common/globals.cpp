#include "common/globals.h"

#include <cef_app.h>

#include "common/addresses.h"
#include "browser/simple_handler.h"

HWND g_hLoginWnd = nullptr;

// Its browser closing is the end of the program: the launcher's window, and the login page with
// it, is gone.
CefRefPtr<SimpleHandler> g_handler(new SimpleHandler(
    [] { CefQuitMessageLoop(); }, OpenPopupInUserBrowser, ReportGameAddressToLauncher,
    SimpleHandler::GameAddresses::kHandOver, LoginPageUrl()));
