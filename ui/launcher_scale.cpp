/*
 * Takes the tighter of the width and height ratios as one scale, and resizes the window only once
 * that scale is set.
 */
#include "ui/launcher_scale.h"

#include <UIlib.h>

#include <algorithm>
#include <cmath>

double FixedLayoutScale(SIZE layout, const RECT& workArea) {
  if (layout.cx <= 0 || layout.cy <= 0) return 1.0;
  const double fit = std::min({1.0, static_cast<double>(workArea.right - workArea.left) / layout.cx,
                               static_cast<double>(workArea.bottom - workArea.top) / layout.cy});
  // Rounding down stays within the fit: a height of 1000 in 728 gives 0.728, or 36.4 fiftieths, so
  // 0.72 and 720 pixels.
  return std::max(0.0, std::floor(fit * 50.0) / 50.0);
}

void FitLayoutToWorkArea(CWindowWnd& window, SIZE layout) {
  RECT area{};
  if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0)) return;
  const double scale = FixedLayoutScale(layout, area);
  // At 0, at 1 or when SetDrawingScale returns false, the window keeps its size.
  if (scale <= 0.0 || scale >= 1.0 || !window.SetDrawingScale(scale)) return;
  // Its size in its own pixels is the layout's, now that this fits on the screen.
  SetWindowPos(window.GetHWND(), nullptr, 0, 0, layout.cx, layout.cy,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}
