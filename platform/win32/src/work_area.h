// Work areas: where the panels leave room, per monitor. Main thread only.
#pragma once

#include <QRect>

class QScreen;

namespace win32::detail {

// The primary monitor's work area in Qt's coordinates (empty when there is no screen).
QRect WorkArea();
// The monitor that holds most of `rect` (Qt's coordinates); null when it lies on none.
QScreen* ScreenAround(const QRect& rect);
// The work area of one monitor (Qt's coordinates).
QRect WorkAreaOf(QScreen* screen);

}  // namespace win32::detail
