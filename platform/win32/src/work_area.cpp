// The work area of each monitor, as the window manager names it.
#include "work_area.h"

#include "coordinates.h"
#include "x11.h"

#include <QGuiApplication>
#include <QScreen>

namespace win32::detail {
namespace {

// A monitor's work area. Qt reads the window manager's work area only while the X screen has
// a single monitor; with more, _NET_WORKAREA (one rectangle for the whole X screen, in X's
// pixels) still tells where the panels are, cut down to the monitor.
QRect AvailableGeometry(QScreen* screen) {
  const QRect geometry = screen->geometry();
  const QRect available = screen->availableGeometry();
  if (available != geometry || QGuiApplication::screens().size() < 2) return available;
  QRect native;
  if (!X11WorkArea(&native)) return available;
  // Qt's coordinates keep each monitor's top-left where X has it and scale from there.
  const qreal ratio = screen->devicePixelRatio();
  const QPoint origin = geometry.topLeft();
  const QPointF topLeft = QPointF(origin) + QPointF(native.topLeft() - origin) / ratio;
  const QRect area(topLeft.toPoint(), (QSizeF(native.size()) / ratio).toSize());
  const QRect cut = area & geometry;
  return cut.isEmpty() ? available : cut;
}

}  // namespace

QRect WorkArea() {
  QScreen* screen = PrimaryScreen();
  return screen != nullptr ? AvailableGeometry(screen) : QRect();
}

QScreen* ScreenAround(const QRect& rect) {
  QScreen* best = nullptr;
  long long bestArea = 0;
  for (QScreen* screen : QGuiApplication::screens()) {
    const QRect common = screen->geometry() & rect;
    const long long area = common.isEmpty() ? 0 : 1LL * common.width() * common.height();
    if (area > bestArea) {
      bestArea = area;
      best = screen;
    }
  }
  return best;
}

QRect WorkAreaOf(QScreen* screen) {
  return screen != nullptr ? AvailableGeometry(screen) : QRect();
}

}  // namespace win32::detail
