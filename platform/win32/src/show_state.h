// Whether windows show, in which state, and what their procedures are told of it (WM_MOVE,
// WM_SIZE). Main thread only.
#pragma once

#include "registry.h"

class QWidget;

namespace win32::detail {

// Tells the window procedure its position and size (WM_MOVE, WM_SIZE) when they differ from
// what it was last told, whoever changed them. With force, both are sent regardless, as at the
// end of CreateWindowExW.
void NotifyGeometry(const RecordPtr& record, bool force = false);

// ShowWindow's work; returns whether the window was visible before. WM_SHOWWINDOW is sent
// unless sendShowWindow is false (a style change shows or hides without it).
bool ShowRecord(const RecordPtr& record, int cmdShow, bool sendShowWindow = true);

// Tells the window manager that a window without caption or frame that covers a monitor
// exactly is full screen (panels go under it), and that it no longer is once it has a caption
// again or covers less. This is how Windows itself tells such windows apart.
void UpdateFullScreenState(const RecordPtr& record);

// Brings a window to the top of its siblings (of the other windows, for a top-level one).
// Platforms without stacking (offscreen) are spared the request.
void RaiseWindow(QWidget* widget);
// Raises the visible windows that `record` owns (and theirs) above it.
void RaiseOwnedWindows(const RecordPtr& record);

// Activates a top-level window; one that bypasses the window manager takes the keyboard itself.
void ActivateWindow(const RecordPtr& record);

// Minimised, or on its way there by the layer's own request to the window manager (which may
// take a moment to confirm it).
bool Minimized(const RecordPtr& record);

}  // namespace win32::detail
