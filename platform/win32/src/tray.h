// Shell_NotifyIconW: a QSystemTrayIcon per (window, id), whose clicks come back to the window
// as its callback message.
//
// Main thread only (Shell_NotifyIconW carries calls over). The tray table owns the
// QSystemTrayIcons; a window's icons are removed when the window is destroyed.
#pragma once

#include <windows.h>

#include <QRect>

#include <cstddef>

namespace win32::detail {

void RemoveWindowTrayIcons(HWND hwnd);
void RemoveAllTrayIcons();
size_t TrayIconCount();
// Where the tray shows an icon (empty when it is not shown, or unknown).
QRect TrayIconGeometry(HWND hwnd, UINT id);

}  // namespace win32::detail
