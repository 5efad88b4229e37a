// How the launcher fits a screen smaller than its layout. The launcher's skin has no size box:
// one layout at one size (the login page's 900 x 650 at its place inside it). Where the work
// area is smaller, the launcher is drawn smaller as a whole, page and all, rather than cut off.
#pragma once

#include <windows.h>

class CWindowWnd;

// The scale at which a fixed layout of `layout` fits `workArea`: 1 when it fits as it is, else
// the largest whole fiftieth that fits (the launcher's sizes and offsets are multiples of 50
// pixels, which then stay whole pixels, exactly in proportion); 0 when not even 1/50 does.
double FixedLayoutScale(SIZE layout, const RECT& workArea);

// Draws `window`, whose skin lays it out at `layout`, smaller where that does not fit the
// primary monitor's work area, and gives it that whole layout. The windows it creates owned by
// it afterwards (the login page's window) are drawn at the same scale.
void FitLayoutToWorkArea(CWindowWnd& window, SIZE layout);
