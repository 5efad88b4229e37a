// Qt events to window messages.
#include "window_widget.h"

#include "keys.h"
#include "messages.h"
#include "paint.h"
#include "foreign_windows.h"
#include "placement.h"
#include "styles.h"
#include "x11.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>

namespace win32::detail {
namespace {

WPARAM MouseKeys(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
  WPARAM keys = 0;
  if (buttons & Qt::LeftButton) keys |= MK_LBUTTON;
  if (buttons & Qt::RightButton) keys |= MK_RBUTTON;
  if (buttons & Qt::MiddleButton) keys |= MK_MBUTTON;
  if (modifiers & Qt::ShiftModifier) keys |= MK_SHIFT;
  if (modifiers & Qt::ControlModifier) keys |= MK_CONTROL;
  return keys;
}

LPARAM PointParam(QPoint point) { return MAKELPARAM(point.x(), point.y()); }

Qt::Edges EdgesOf(LRESULT hit) {
  switch (hit) {
    case HTLEFT:
      return Qt::LeftEdge;
    case HTRIGHT:
      return Qt::RightEdge;
    case HTTOP:
      return Qt::TopEdge;
    case HTBOTTOM:
      return Qt::BottomEdge;
    case HTTOPLEFT:
      return Qt::TopEdge | Qt::LeftEdge;
    case HTTOPRIGHT:
      return Qt::TopEdge | Qt::RightEdge;
    case HTBOTTOMLEFT:
      return Qt::BottomEdge | Qt::LeftEdge;
    case HTBOTTOMRIGHT:
      return Qt::BottomEdge | Qt::RightEdge;
    default:
      return {};
  }
}

bool IsEdge(LRESULT hit) { return EdgesOf(hit) != Qt::Edges(); }

}  // namespace

WindowWidget::WindowWidget(HWND hwnd, QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags), hwnd_(hwnd) {
  setMouseTracking(true);
  // A top-level window takes the keyboard when it is activated, as on Windows; a child window
  // only when someone calls SetFocus on it.
  setFocusPolicy(isWindow() ? Qt::StrongFocus : Qt::NoFocus);
}

bool WindowWidget::event(QEvent* event) {
  RecordPtr record = FindRecord(hwnd_);
  if (!record || record->widget != this) {
    // The window is gone and this widget waits for deletion: nothing reaches a procedure, and
    // the window system does not get to close it either.
    if (event->type() == QEvent::Close) {
      event->ignore();
      return true;
    }
    return QWidget::event(event);
  }
  const bool topLevel = !record->IsChild();
  switch (event->type()) {
    case QEvent::WinIdChange:
      // Qt makes a new native window under a shown window, without showing it again, when the
      // window's surface changes (the first OpenGL browser view inside it): the new one must
      // carry the class too, or another process looking for this window never finds it.
      if (topLevel && !record->embedded && internalWinId() != 0) {
        MarkWindowClass(this, record->className);
        SetX11TaskbarEntry(this, HasTaskbarEntry(*record));
      }
      return QWidget::event(event);
    case QEvent::Show:
      // Sent before the native window is mapped: the last moment to tell the window system
      // who owns it. Qt forgets the relation whenever it makes a new native window, so it is
      // set on every show.
      if (topLevel && !record->embedded) {
        MarkWindowClass(this, record->className);
        SetX11TaskbarEntry(this, HasTaskbarEntry(*record));
      }
      if (topLevel && parentWidget() != nullptr && windowHandle() != nullptr) {
        if (QWindow* owner = parentWidget()->window()->windowHandle()) {
          windowHandle()->setTransientParent(owner);
        }
      }
      return QWidget::event(event);
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
      return MouseEvent(record, static_cast<QMouseEvent*>(event));
    case QEvent::Wheel:
      return WheelEvent(record, static_cast<QWheelEvent*>(event));
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
      // Handled before QWidget::event, which would spend Tab on moving the focus.
      return KeyEvent(record, static_cast<QKeyEvent*>(event));
    case QEvent::Leave:
      QWidget::event(event);
      CallProc(record, WM_MOUSELEAVE, 0, 0);
      return true;
    case QEvent::FocusIn:
      QWidget::event(event);
      CallProc(record, WM_SETFOCUS, 0, 0);
      return true;
    case QEvent::FocusOut:
      QWidget::event(event);
      CallProc(record, WM_KILLFOCUS, 0, 0);
      return true;
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
      QWidget::event(event);
      if (topLevel) {
        WPARAM state = event->type() == QEvent::WindowActivate ? WA_ACTIVE : WA_INACTIVE;
        if (isMinimized()) state |= 0x10000;  // HIWORD: the window is minimised
        CallProc(record, WM_ACTIVATE, state, 0);
        if (event->type() == QEvent::WindowActivate && FindRecord(hwnd_)) {
          RaiseOwnedWindows(record);
        }
        // An activated window without a focused child takes the keyboard itself, as
        // DefWindowProc does on Windows; Qt would leave a window with no children unfocused.
        if (event->type() == QEvent::WindowActivate && FindRecord(hwnd_) &&
            focusWidget() == nullptr)
          setFocus(Qt::ActiveWindowFocusReason);
      }
      return true;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::WindowStateChange:
      QWidget::event(event);
      NotifyGeometry(record);
      return true;
    case QEvent::Close:
      // The window manager's close (its button, Alt+F4) is the window's WM_CLOSE; the window
      // procedure decides, and by default DestroyWindow follows. Qt must not hide it itself.
      event->ignore();
      CallProc(record, WM_CLOSE, 0, 0);
      return true;
    default:
      return QWidget::event(event);
  }
}

void WindowWidget::paintEvent(QPaintEvent* event) {
  RecordPtr record = FindRecord(hwnd_);
  if (!record || record->widget != this || record->paint != nullptr) return;
  PaintContext context(this, ClientFromQtRect(record, event->rect()));
  if (const double s = ScaleOf(record); s != 1.0) {
    // The program draws in its own pixels; the drawing is made smaller as it goes, which
    // keeps text and vector images sharp.
    context.painter.scale(s, s);
    context.painter.setRenderHint(QPainter::SmoothPixmapTransform);
  }
  record->paint = &context;
  CallProc(record, WM_PAINT, 0, 0);
  if (record->paint == &context) record->paint = nullptr;
}

LRESULT WindowWidget::HitTest(const RecordPtr& record, QPointF global) {
  return CallProc(record, WM_NCHITTEST, 0,
                  PointParam(ProgramFromQtGlobal(record, global.toPoint())));
}

bool WindowWidget::MouseEvent(const RecordPtr& record, QMouseEvent* event) {
  const bool topLevel = !record->IsChild();
  const QPointF global = event->globalPosition();
  if (drag_.kind != Drag::Kind::None && event->type() == QEvent::MouseMove &&
      !(event->buttons() & Qt::LeftButton)) {
    drag_ = Drag();  // the release went elsewhere
  }
  if (drag_.kind != Drag::Kind::None) {
    // While the caption or an edge is dragged the client area gets no mouse messages, as in
    // the move/size loop of Windows.
    if (event->type() == QEvent::MouseMove) {
      ContinueDrag(global);
    } else if (event->type() == QEvent::MouseButtonRelease && event->button() == Qt::LeftButton) {
      drag_ = Drag();
    }
    return true;
  }
  const WPARAM keys = MouseKeys(event->buttons(), event->modifiers());
  const LPARAM where = PointParam(ClientFromQt(record, event->position()));
  const bool doubleClicks = (record->classStyle & CS_DBLCLKS) != 0;
  switch (event->type()) {
    case QEvent::MouseButtonPress:
      if (event->button() == Qt::LeftButton) {
        if (topLevel) {
          LRESULT hit = HitTest(record, global);
          if (hit == HTCAPTION || IsEdge(hit)) {
            StartNonClientDrag(record, hit, global);
            return true;
          }
          if (!FindRecord(hwnd_)) return true;
        }
        CallProc(record, WM_LBUTTONDOWN, keys, where);
      } else if (event->button() == Qt::RightButton) {
        CallProc(record, WM_RBUTTONDOWN, keys, where);
      }
      return true;
    case QEvent::MouseButtonRelease:
      if (event->button() == Qt::LeftButton) CallProc(record, WM_LBUTTONUP, keys, where);
      if (event->button() == Qt::RightButton) CallProc(record, WM_RBUTTONUP, keys, where);
      return true;
    case QEvent::MouseButtonDblClick:
      if (event->button() == Qt::LeftButton) {
        if (topLevel) {
          LRESULT hit = HitTest(record, global);
          if (hit == HTCAPTION) {
            CallProc(record, WM_NCLBUTTONDBLCLK, HTCAPTION,
                     PointParam(ProgramFromQtGlobal(record, global.toPoint())));
            return true;
          }
          if (IsEdge(hit) || !FindRecord(hwnd_)) return true;
        }
        CallProc(record, doubleClicks ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN, keys, where);
      } else if (event->button() == Qt::RightButton) {
        CallProc(record, doubleClicks ? WM_RBUTTONDBLCLK : WM_RBUTTONDOWN, keys, where);
      }
      return true;
    case QEvent::MouseMove:
      if (topLevel && event->buttons() == Qt::NoButton) {
        ShowHitCursor(HitTest(record, global));
        if (!FindRecord(hwnd_)) return true;
      }
      CallProc(record, WM_MOUSEMOVE, keys, where);
      return true;
    default:
      return false;
  }
}

bool WindowWidget::WheelEvent(const RecordPtr& record, QWheelEvent* event) {
  // Qt's angle delta counts eighths of a degree, 120 to a notch: the same unit as WHEEL_DELTA.
  const int delta = event->angleDelta().y();
  if (delta == 0) return true;
  const WPARAM wParam =
      MAKELONG(MouseKeys(event->buttons(), event->modifiers()), static_cast<short>(delta));
  // WM_MOUSEWHEEL carries screen coordinates, unlike the other mouse messages.
  CallProc(record, WM_MOUSEWHEEL, static_cast<WPARAM>(static_cast<DWORD>(wParam)),
           PointParam(ProgramFromQtGlobal(record, event->globalPosition().toPoint())));
  return true;
}

bool WindowWidget::KeyEvent(const RecordPtr& record, QKeyEvent* event) {
  const UINT vk = VirtualKeyFromQtKey(event->key(), event->modifiers());
  const bool alt = (event->modifiers() & Qt::AltModifier) != 0;
  const bool control = (event->modifiers() & Qt::ControlModifier) != 0;
  // Alt combinations and F10 are "system" keys on Windows.
  const bool system = (alt && !control) || vk == VK_F10;
  LPARAM flags = 1 | ((event->nativeScanCode() & 0xFF) << 16);
  if (alt) flags |= 1 << 29;
  if (event->type() == QEvent::KeyPress) {
    if (event->isAutoRepeat()) flags |= 1 << 30;
    if (vk != 0) CallProc(record, system ? WM_SYSKEYDOWN : WM_KEYDOWN, vk, flags);
    for (char32_t c : event->text().toUcs4()) {
      if (c == 0x7F || !FindRecord(hwnd_)) continue;  // Delete makes no character on Windows
      CallProc(record, system ? WM_SYSCHAR : WM_CHAR, c, flags);
    }
  } else {
    flags |= (1 << 30) | (LPARAM{1} << 31);
    if (vk != 0) CallProc(record, system ? WM_SYSKEYUP : WM_KEYUP, vk, flags);
  }
  return true;
}

void WindowWidget::StartNonClientDrag(const RecordPtr& record, LRESULT hit, QPointF global) {
  if (isMaximized() || isMinimized()) return;
  const Qt::Edges edges = EdgesOf(hit);
  // Windows that it owns follow a window on every WM_MOVE. The window manager's own move
  // reports the place only at its end under some (openbox), so a window with owned windows
  // shown is moved here, step by step. Those drawn inside it (XWayland) go along anyway, and
  // there the compositor's move is the one that works.
  bool ownsShown = false;
  for (const RecordPtr& owned : OwnedBy(record->hwnd))
    ownsShown = ownsShown || (owned->widget && !owned->widget->isHidden() && !owned->embedded);
  if (!record->exactPlacement && !(hit == HTCAPTION && ownsShown)) {
    if (QWindow* window = windowHandle()) {
      bool started =
          hit == HTCAPTION ? window->startSystemMove() : window->startSystemResize(edges);
      if (started) return;
    }
  }
  drag_ = Drag();
  drag_.kind = hit == HTCAPTION ? Drag::Kind::Move : Drag::Kind::Resize;
  drag_.edges = edges;
  drag_.start = global;
  drag_.geometry = geometry();
  if (drag_.kind == Drag::Kind::Resize) {
    MINMAXINFO limits{};
    limits.ptMinTrackSize = POINT{1, 1};
    limits.ptMaxTrackSize = POINT{QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
    CallProc(record, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    drag_.minimum = QSize(std::max<LONG>(1, limits.ptMinTrackSize.x),
                          std::max<LONG>(1, limits.ptMinTrackSize.y));
    drag_.maximum = QSize(std::max<LONG>(drag_.minimum.width(), limits.ptMaxTrackSize.x),
                          std::max<LONG>(drag_.minimum.height(), limits.ptMaxTrackSize.y));
  }
}

void WindowWidget::ContinueDrag(QPointF global) {
  const QPoint delta = (global - drag_.start).toPoint();
  QRect r = drag_.geometry;
  UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
  if (drag_.kind == Drag::Kind::Move) {
    r.translate(delta);
    flags |= SWP_NOSIZE;
  } else {
    const QRect start = drag_.geometry;
    auto clampSpan = [](int span, int lo, int hi) { return std::clamp(span, lo, hi); };
    int w = start.width();
    int h = start.height();
    if (drag_.edges & Qt::LeftEdge) w = start.width() - delta.x();
    if (drag_.edges & Qt::RightEdge) w = start.width() + delta.x();
    if (drag_.edges & Qt::TopEdge) h = start.height() - delta.y();
    if (drag_.edges & Qt::BottomEdge) h = start.height() + delta.y();
    w = clampSpan(w, drag_.minimum.width(), drag_.maximum.width());
    h = clampSpan(h, drag_.minimum.height(), drag_.maximum.height());
    int x = (drag_.edges & Qt::LeftEdge) ? start.left() + start.width() - w : start.left();
    int y = (drag_.edges & Qt::TopEdge) ? start.top() + start.height() - h : start.top();
    r = QRect(x, y, w, h);
  }
  RecordPtr record = FindRecord(hwnd_);
  if (!record) return;
  const QPoint corner = ProgramPosOfTopLevel(record, r.topLeft());
  const QSize size = ProgramSize(record, r.size());
  SetWindowPos(hwnd_, nullptr, corner.x(), corner.y(), size.width(), size.height(), flags);
}

void WindowWidget::ShowHitCursor(LRESULT hit) {
  Qt::CursorShape shape = Qt::ArrowCursor;
  switch (hit) {
    case HTLEFT:
    case HTRIGHT:
      shape = Qt::SizeHorCursor;
      break;
    case HTTOP:
    case HTBOTTOM:
      shape = Qt::SizeVerCursor;
      break;
    case HTTOPLEFT:
    case HTBOTTOMRIGHT:
      shape = Qt::SizeFDiagCursor;
      break;
    case HTTOPRIGHT:
    case HTBOTTOMLEFT:
      shape = Qt::SizeBDiagCursor;
      break;
    default:
      if (hitCursorShown_) unsetCursor();
      hitCursorShown_ = false;
      return;
  }
  setCursor(shape);
  hitCursorShown_ = true;
}

}  // namespace win32::detail
