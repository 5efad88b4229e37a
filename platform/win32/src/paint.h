// The painting of one WM_PAINT: the QPainter on the window's widget that BeginPaint hands out
// as an HDC. Main thread only; the context lives on the stack of the widget's paintEvent.
#pragma once

#include <windows.h>

#include <QPainter>
#include <QRect>

class QWidget;

namespace win32::detail {

struct PaintContext {
  PaintContext(QWidget* widget, const QRect& updateRect);
  ~PaintContext();
  PaintContext(const PaintContext&) = delete;
  PaintContext& operator=(const PaintContext&) = delete;

  HDC dc;
  QRect rect;
  QPainter painter;
};

}  // namespace win32::detail
