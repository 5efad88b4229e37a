// The process-wide objects that the launcher and the browser clients share.
#pragma once

#include <windows.h>

#include <cef_client.h>

class SimpleHandler;

// The launcher's window handle. Written once by the entry point, on the main thread, before the
// message loop starts; read by every browser client when a page reaches a game address.
extern HWND g_hLoginWnd;

// The browser client of the login page's browser. Lives from static initialisation until the
// static destructors run.
extern CefRefPtr<SimpleHandler> g_handler;
