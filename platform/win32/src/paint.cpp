// BeginPaint, EndPaint, InvalidateRect, UpdateWindow and the painter behind an HDC.
#include "paint.h"

#include "placement.h"
#include "registry.h"
#include "thread.h"

#include <win32_qt.h>

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <cstring>
#include <map>

namespace win32::detail {
namespace {

std::map<uintptr_t, PaintContext*>& Contexts() {
  static std::map<uintptr_t, PaintContext*> contexts;
  return contexts;
}

PaintContext* ContextOf(HDC dc) {
  auto it = Contexts().find(reinterpret_cast<uintptr_t>(dc));
  return it == Contexts().end() ? nullptr : it->second;
}

}  // namespace

PaintContext::PaintContext(QWidget* widget, const QRect& updateRect)
    : dc(reinterpret_cast<HDC>(NewHandleValue())), rect(updateRect), painter(widget) {
  Contexts()[reinterpret_cast<uintptr_t>(dc)] = this;
}

PaintContext::~PaintContext() { Contexts().erase(reinterpret_cast<uintptr_t>(dc)); }

}  // namespace win32::detail

using namespace win32::detail;

QPainter* win32::PainterFromDC(HDC dc) {
  if (!OnMainThread()) return nullptr;
  PaintContext* context = ContextOf(dc);
  return context != nullptr && context->painter.isActive() ? &context->painter : nullptr;
}

HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT paint) {
  WIN32_ON_MAIN_THREAD(BeginPaint(hwnd, paint));
  RecordPtr record = FindRecordOrFail(hwnd);
  if (!record || paint == nullptr) return nullptr;
  std::memset(paint, 0, sizeof(*paint));
  if (record->paint == nullptr) {
    // Qt paints a widget only from its paint event. A WM_PAINT that someone sent by hand has no
    // painter behind it: ask for a real paint, which brings a WM_PAINT of its own.
    if (record->widget) record->widget->update();
    return nullptr;
  }
  const QRect& r = record->paint->rect;
  paint->hdc = record->paint->dc;
  paint->rcPaint = RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
  return paint->hdc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint) {
  WIN32_ON_MAIN_THREAD(EndPaint(hwnd, paint));
  if (paint == nullptr) return FALSE;
  RecordPtr record = FindRecord(hwnd);
  PaintContext* context = ContextOf(paint->hdc);
  if (context != nullptr && record && record->paint == context && context->painter.isActive())
    context->painter.end();
  return TRUE;
}

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
  WIN32_ON_MAIN_THREAD(InvalidateRect(hwnd, rect, erase));
  (void)erase;  // the window procedure paints the whole update rectangle anyway
  if (hwnd == nullptr) {
    for (const RecordPtr& record : AllRecords()) {
      if (record->widget) record->widget->update();
    }
    return TRUE;
  }
  RecordPtr record = FindRecordOrFail(hwnd);
  if (!record) return FALSE;
  if (record->widget) {
    if (rect == nullptr) {
      record->widget->update();
    } else {
      record->widget->update(QtFromClientRect(
          record,
          QRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top)));
    }
  }
  return TRUE;
}

BOOL UpdateWindow(HWND hwnd) {
  WIN32_ON_MAIN_THREAD(UpdateWindow(hwnd));
  RecordPtr record = FindRecordOrFail(hwnd);
  if (!record) return FALSE;
  QWidget* widget = record->widget;
  // Paint now what is waiting to be painted, and only that (nothing when nothing is), and never
  // from inside a paint of the same window.
  if (widget != nullptr && widget->isVisible() && record->paint == nullptr) {
    QCoreApplication::sendPostedEvents(widget->window(), QEvent::UpdateRequest);
  }
  return TRUE;
}
