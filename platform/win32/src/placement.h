// Where windows are and whether they show: the shared work of ShowWindow, SetWindowPos,
// SetWindowPlacement and the style bits, and the WM_MOVE / WM_SIZE rule. Main thread only.
#pragma once

#include "registry.h"

#include <windows.h>

#include <QRect>

namespace win32::detail {

// Tells the window procedure its position and size (WM_MOVE, WM_SIZE) when they differ from
// what it was last told, whoever changed them. With force, both are sent regardless, as at the
// end of CreateWindowExW.
void NotifyGeometry(const RecordPtr& record, bool force = false);

// ShowWindow's work; returns whether the window was visible before. WM_SHOWWINDOW is sent
// unless sendShowWindow is false (a style change shows or hides without it).
bool ShowRecord(const RecordPtr& record, int cmdShow, bool sendShowWindow = true);

// The primary screen's work area in screen coordinates (empty when there is no screen).
QRect WorkArea();

// Brings a window to the top of its siblings (of the other windows, for a top-level one).
// Platforms without stacking (offscreen) are spared the request.
void RaiseWindow(QWidget* widget);
// Raises the visible windows that `record` owns (and theirs) above it.
void RaiseOwnedWindows(const RecordPtr& record);

// Activates a top-level window; one that bypasses the window manager takes the keyboard itself.
void ActivateWindow(const RecordPtr& record);

// The screen position of a widget's top-left corner.
QPoint ScreenOrigin(const QWidget* widget);

QRect ToQRect(const RECT& rect);
RECT ToRect(const QRect& rect);

}  // namespace win32::detail
