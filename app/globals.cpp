/*
 * Defines two program-wide objects: the handler is built before wWinMain runs, the window handle
 * is set there.
 */
#include "app/globals.h"

#include "app/addresses.h"
#include "browser/simple_handler.h"

HWND g_hLoginWnd = nullptr;

CefRefPtr<SimpleHandler> g_handler(new SimpleHandler(SimpleHandler::GameAddresses::kHandOver,
                                                     LoginPageUrl()));
