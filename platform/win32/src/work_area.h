// Work areas: where the panels leave room, per monitor. Main thread only.
#pragma once

#include <QRect>

namespace win32::detail {

// The primary monitor's work area in Qt's coordinates (empty when there is no screen).
QRect WorkArea();
// The work area of the monitor that holds most of `rect` (Qt's coordinates).
QRect WorkAreaAround(const QRect& rect);

}  // namespace win32::detail
