// The program's coordinates and Qt's: the primary monitor's origin, and the scale of windows the
// program draws smaller (SetWindowScale).
#include "coordinates.h"

#include "registry.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace win32::detail {
namespace {

// An embedded widget's geometry is relative to its parent widget, so the parent's top-left is the
// offset to global coordinates. Any other record gets 0,0, which leaves its geometry unchanged.
QPoint EmbeddingOrigin(const RecordPtr& record) {
  if (!record->embedded || !record->widget || !record->widget->parentWidget()) return QPoint();
  const QWidget* owner = record->widget->parentWidget();
  return owner->geometry().topLeft();
}

}  // namespace

QRect GlobalGeometry(const RecordPtr& record) {
  if (!record->widget) return QRect();
  return record->widget->geometry().translated(EmbeddingOrigin(record));
}

// Subtracts the offset that GlobalGeometry adds, so a rectangle read there can be written back
// unchanged. Without a widget nothing happens.
void SetGlobalGeometry(const RecordPtr& record, const QRect& global) {
  if (record->widget) record->widget->setGeometry(global.translated(-EmbeddingOrigin(record)));
}

QPoint ScreenOrigin(const QWidget* widget) {
  // From the widget geometry Qt keeps, which follows SetWindowPos at once; the window system's
  // idea of the position catches up later on X11.
  const QWidget* top = widget->window();
  return top->geometry().topLeft() + widget->mapTo(top, QPoint(0, 0));
}

// The scale is read from the top-level record, so a child converts with its window's scale; with
// no top-level record it is 1.0.
double ScaleOf(const RecordPtr& record) {
  RecordPtr top = TopLevelOf(record);
  return top ? top->scale : 1.0;
}

namespace {

QPoint Scaled(QPoint p, double s) { return QPoint(qRound(p.x() * s), qRound(p.y() * s)); }
QPoint Unscaled(QPointF p, double s) { return QPoint(qRound(p.x() / s), qRound(p.y() / s)); }

// The owner whose corner a window that shares its scale is placed about.
RecordPtr ScaleAnchor(const RecordPtr& record) {
  // Null sends the callers to the plain desktop translation. That happens for an unscaled or
  // unowned window, and for an owner that has no widget or a different scale.
  if (record->scale == 1.0 || record->owner == nullptr) return nullptr;
  RecordPtr owner = FindRecord(record->owner);
  return owner && owner->widget && owner->scale == record->scale ? owner : nullptr;
}

}  // namespace

QSize QtSize(const RecordPtr& record, QSize program) {
  const double s = ScaleOf(record);
  if (s == 1.0) return program;
  return QSize(qRound(program.width() * s), qRound(program.height() * s));
}

QSize ProgramSize(const RecordPtr& record, QSize qt) {
  const double s = ScaleOf(record);
  if (s == 1.0) return qt;
  // Rounding loses pixels: at scale 0.5 a width of 101 becomes 51, which would divide back to 102.
  // The remembered logical size is returned instead, but only while it still maps to the current
  // Qt size.
  if (record->logicalSize.isValid() && QtSize(record, record->logicalSize) == qt)
    return record->logicalSize;
  return QSize(qRound(qt.width() / s), qRound(qt.height() / s));
}

QPoint QtFromClient(const RecordPtr& record, QPoint client) {
  const double s = ScaleOf(record);
  return s == 1.0 ? client : Scaled(client, s);
}

QPoint ClientFromQt(const RecordPtr& record, QPointF qt) {
  const double s = ScaleOf(record);
  return s == 1.0 ? qt.toPoint() : Unscaled(qt, s);
}

QRect QtFromClientRect(const RecordPtr& record, const QRect& client) {
  const double s = ScaleOf(record);
  if (s == 1.0) return client;
  // At scale 0.5, x 3 with width 3 covers 1.5 to 3.0 and becomes x 1, width 2, so partly covered
  // pixels stay included.
  const QRectF r(client.x() * s, client.y() * s, client.width() * s, client.height() * s);
  return r.toAlignedRect();
}

QRect ClientFromQtRect(const RecordPtr& record, const QRect& qt) {
  const double s = ScaleOf(record);
  if (s == 1.0) return qt;
  const QRectF r(qt.x() / s, qt.y() / s, qt.width() / s, qt.height() / s);
  return r.toAlignedRect();
}

QPoint QtPosOfTopLevel(const RecordPtr& record, QPoint program) {
  if (RecordPtr anchor = ScaleAnchor(record)) {
    const QPoint corner = anchor->widget->geometry().topLeft();
    // With scale 0.5 and the owner's corner at 100,100 in both systems, program point 140,120 is
    // offset 40,20, scaled to 20,10, giving 120,110. Finding the owner's program corner recurses
    // up the owners until one has no anchor.
    return corner + Scaled(program - ProgramPosOfTopLevel(anchor, corner), record->scale);
  }
  return FromProgram(program);
}

QPoint ProgramPosOfTopLevel(const RecordPtr& record, QPoint qt) {
  if (RecordPtr anchor = ScaleAnchor(record)) {
    const QPoint corner = anchor->widget->geometry().topLeft();
    return ProgramPosOfTopLevel(anchor, corner) + Unscaled(QPointF(qt - corner), record->scale);
  }
  return ToProgram(qt);
}

QPoint ProgramFromQtGlobal(const RecordPtr& record, QPoint qt) {
  RecordPtr top = TopLevelOf(record);
  if (!top || !top->widget || top->scale == 1.0) return ToProgram(qt);
  // GlobalGeometry is needed here because an embedded window's own geometry is not global. At
  // scale 0.5, a point 30 Qt pixels right of the corner lies 60 program pixels right of it.
  const QPoint corner = GlobalGeometry(top).topLeft();
  return ProgramPosOfTopLevel(top, corner) + Unscaled(QPointF(qt - corner), top->scale);
}

QRect QtGeometry(const RecordPtr& record, const QRect& program) {
  const QSize size = QtSize(record, program.size());
  if (record->IsChild()) return QRect(QtFromClient(record, program.topLeft()), size);
  return QRect(QtPosOfTopLevel(record, program.topLeft()), size);
}

QRect ProgramGeometry(const RecordPtr& record) {
  // A record without a widget yields an empty rectangle here instead of a null dereference.
  const QRect qt = record->IsChild() ? (record->widget ? record->widget->geometry() : QRect())
                                     : GlobalGeometry(record);
  const QSize size = ProgramSize(record, qt.size());
  if (record->IsChild()) return QRect(ClientFromQt(record, QPointF(qt.topLeft())), size);
  return QRect(ProgramPosOfTopLevel(record, qt.topLeft()), size);
}

QRect ToQRect(const RECT& r) {
  // Inverted rectangles become empty, never negative in size.
  return QRect(r.left, r.top, std::max(0, r.right - r.left), std::max(0, r.bottom - r.top));
}

// Adds the width because QRect::right() is one less than the exclusive edge RECT holds: x 10,
// width 20 gives right 30, not 29.
RECT ToRect(const QRect& r) { return RECT{r.x(), r.y(), r.x() + r.width(), r.y() + r.height()}; }

QScreen* PrimaryScreen() { return qGuiApp != nullptr ? QGuiApplication::primaryScreen() : nullptr; }

// Without an application or screen the origin is 0,0, so ToProgram and FromProgram change nothing.
QPoint DesktopOrigin() {
  QScreen* screen = PrimaryScreen();
  return screen != nullptr ? screen->geometry().topLeft() : QPoint(0, 0);
}

QPoint ToProgram(QPoint qt) { return qt - DesktopOrigin(); }
QPoint FromProgram(QPoint program) { return program + DesktopOrigin(); }

}  // namespace win32::detail
