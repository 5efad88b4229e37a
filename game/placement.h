// Where the program puts its windows: the placement arithmetic of the game window and the
// full-screen bar, apart from any window so that it can be checked on its own.
#pragma once

#include <windows.h>

#include <algorithm>

namespace placement {

// The top-left corner of a window of `width` x `height` centred on the work area (halves
// truncated toward zero). A window larger than the area gets a corner left of or above it.
inline POINT CenteredOrigin(const RECT& workArea, int width, int height) {
  return POINT{workArea.left + (workArea.right - workArea.left - width) / 2,
               workArea.top + (workArea.bottom - workArea.top - height) / 2};
}

// A window with a caption, fitted to the work area of its monitor: never larger than the area
// nor outside it, so that its caption buttons can be reached. Where it fits it stays where it
// was meant to go.
inline RECT FitToWorkArea(const RECT& wanted, const RECT& workArea) {
  const LONG width = std::min(wanted.right - wanted.left, workArea.right - workArea.left);
  const LONG height = std::min(wanted.bottom - wanted.top, workArea.bottom - workArea.top);
  const LONG left = std::clamp(wanted.left, workArea.left, workArea.right - width);
  const LONG top = std::clamp(wanted.top, workArea.top, workArea.bottom - height);
  return RECT{left, top, left + width, top + height};
}

// The game window's windowed place: centred on the work area, and fitted to it on a screen
// smaller than the window.
inline RECT CenteredWindowRect(const RECT& workArea, int width, int height) {
  const POINT origin = CenteredOrigin(workArea, width, height);
  return FitToWorkArea(RECT{origin.x, origin.y, origin.x + width, origin.y + height}, workArea);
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
