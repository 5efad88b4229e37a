// Window styles and the Qt window flags that carry them. Main thread only.
#pragma once

#include "registry.h"

#include <windows.h>

#include <Qt>

namespace win32::detail {

// The Qt flags a top-level window gets from its extended style and placement mode.
Qt::WindowFlags TopLevelFlags(const WindowRecord& record);

// Windows' rule for a taskbar button: a top-level window that asks for one (WS_EX_APPWINDOW), or
// one that has no owner and is no tool window (WS_EX_TOOLWINDOW).
bool HasTaskbarEntry(const WindowRecord& record);

// Gives a top-level window's widget the flags of its current styles, keeping its place, size,
// state and visibility.
void ApplyTopLevelFlags(const RecordPtr& record);

// GWL_STYLE as GetWindowLongW reports it: the stored bits with visibility and state read live.
DWORD CurrentStyle(const WindowRecord& record);

}  // namespace win32::detail
