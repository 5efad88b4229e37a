// RegisterHotKey / UnregisterHotKey: global key grabs on the X11 root window, delivered as
// WM_HOTKEY.
//
// Main thread only (the functions carry calls over). The hotkey table owns the grabs; a
// window's hotkeys are released when the window is destroyed. Without an X11 display (Qt's
// offscreen platform) registration fails with ERROR_NOT_SUPPORTED.
#pragma once

#include <windows.h>

namespace win32::detail {

void RemoveWindowHotkeys(HWND hwnd);
void RemoveAllHotkeys();

}  // namespace win32::detail
