// Window-placement arithmetic: workspace coordinates (those of WINDOWPLACEMENT, relative to the
// work area's top-left corner) against screen coordinates. Pure functions; any thread.
#pragma once

#include <windows.h>

namespace win32::detail {

RECT ScreenToWorkspace(const RECT& screen, POINT workAreaOrigin);
RECT WorkspaceToScreen(const RECT& workspace, POINT workAreaOrigin);

}  // namespace win32::detail
