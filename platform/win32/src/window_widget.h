// The Qt widget behind a window the layer created: it turns Qt's events into the messages a
// window procedure expects (input, focus, activation, paint, moves and sizes, closing).
//
// Main thread only. The widget belongs to Qt's parent/child tree (a child window's widget is a
// child of its parent's widget, an owned window's widget a window-flagged child of its owner's);
// the layer deletes it with deleteLater() when the window is destroyed. It knows its window only
// by handle, so events that reach it after its window was destroyed go nowhere.
#pragma once

#include "registry.h"

#include <windows.h>

#include <QPointF>
#include <QRect>
#include <QSize>
#include <QWidget>

class QKeyEvent;
class QMouseEvent;
class QWheelEvent;

namespace win32::detail {

class WindowWidget final : public QWidget {
 public:
  WindowWidget(HWND hwnd, QWidget* parent, Qt::WindowFlags flags);

  HWND Handle() const { return hwnd_; }

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  // Moving or sizing by the caption or edges the window procedure named in WM_NCHITTEST, done
  // here when the window system cannot do it (no window manager, offscreen, exact placement).
  struct Drag {
    enum class Kind { None, Move, Resize };
    Kind kind = Kind::None;
    Qt::Edges edges;
    QPointF start;
    QRect geometry;
    QSize minimum{1, 1};
    QSize maximum{QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
  };

  bool MouseEvent(const RecordPtr& record, QMouseEvent* event);
  bool WheelEvent(const RecordPtr& record, QWheelEvent* event);
  bool KeyEvent(const RecordPtr& record, QKeyEvent* event);
  LRESULT HitTest(const RecordPtr& record, QPointF global);
  void StartNonClientDrag(const RecordPtr& record, LRESULT hit, QPointF global);
  void ContinueDrag(QPointF global);
  void ShowHitCursor(LRESULT hit);

  HWND hwnd_;
  Drag drag_;
  bool hitCursorShown_ = false;
};

}  // namespace win32::detail
