// The placement arithmetic of the game window and the full-screen bar, apart from any window so
// that it can be checked on its own.
#pragma once

#include <windows.h>

namespace placement {

// The game window's top-left corner when centred: the work area's right and bottom edges
// minus the window's size, halved (truncating toward zero). The work area's left and top
// edges are not used, so a panel on the left or at the top shifts the window less than
// centring in the work area would.
inline POINT CenteredOrigin(const RECT& workArea, int width, int height) {
  return POINT{(workArea.right - width) / 2, (workArea.bottom - height) / 2};
}

// The normal-position rectangle that covers the whole primary screen, in the work-area
// coordinates that a window placement uses.
inline RECT FullScreenNormalPosition(const RECT& workArea, int screenWidth, int screenHeight) {
  return RECT{-workArea.left, -workArea.top, screenWidth - workArea.left,
              screenHeight - workArea.top};
}

// The full-screen bar's size, and how far it moves up when it hides (all but its bottom row)
// and when it shows (all but its top row).
inline constexpr int kBarWidth = 210;
inline constexpr int kBarHeight = 34;
inline constexpr int kBarHiddenOffset = -(kBarHeight - 1);
inline constexpr int kBarShownOffset = -1;

// Where the bar first opens: half the screen width minus half the bar, at the top.
inline POINT BarOpeningOrigin(int screenWidth) { return POINT{screenWidth / 2 - kBarWidth / 2, 0}; }

// The bar's rectangle after a hide or a reveal: centred between x = 0 and the work area's right
// edge, moved up by `dy`. A work area narrower than the bar at its right edge shifts the bar left
// so that its right edge is the work area's.
inline RECT BarRect(LONG workAreaRight, int dy) {
  RECT rc{0, 0, kBarWidth, kBarHeight};
  if (rc.right > workAreaRight) {
    rc.left = workAreaRight - kBarWidth;
    rc.right = workAreaRight;
  }
  const int dx = (workAreaRight - rc.right + rc.left) / 2;
  OffsetRect(&rc, dx, dy);
  return rc;
}

}  // namespace placement
