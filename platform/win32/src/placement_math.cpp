/*
 * Shifts rectangles by the work area's corner, subtracting it one way and adding it the other, so
 * sizes stay the same.
 */
#include "placement_math.h"

namespace win32::detail {

RECT ScreenToWorkspace(const RECT& screen, POINT origin) {
  return RECT{screen.left - origin.x, screen.top - origin.y, screen.right - origin.x,
              screen.bottom - origin.y};
}

RECT WorkspaceToScreen(const RECT& workspace, POINT origin) {
  return RECT{workspace.left + origin.x, workspace.top + origin.y, workspace.right + origin.x,
              workspace.bottom + origin.y};
}

}  // namespace win32::detail
