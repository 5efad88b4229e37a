// ShowWindow, SetWindowPos, MoveWindow, window rectangles, placements and coordinate mapping.
#include "placement.h"
#include "foreign_windows.h"

#include "messages.h"
#include "placement_math.h"
#include "styles.h"
#include "thread.h"
#include "x11.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace win32::detail {
namespace {

// WINDOWPLACEMENT.flags: a minimised window that comes back maximised.
constexpr UINT kRestoreToMaximized = 0x0002;

enum class ShowState { Keep, Normal, Minimized, Maximized, Restore };

void GoToNormalRect(const RecordPtr& record) {
  if (record->restoreToNormalRect && record->widget && record->normalRect.isValid()) {
    record->restoreToNormalRect = false;
    record->widget->setGeometry(record->normalRect);
  }
}

}  // namespace

void RaiseWindow(QWidget* widget) {
  static const bool stacking = [] {
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
  }();
  if (stacking || !widget->isWindow()) widget->raise();
}

void RaiseOwnedWindows(const RecordPtr& record) {
  // Owned windows stay above their owner, whatever the window manager made of the order in
  // which they were mapped.
  for (const RecordPtr& owned : OwnedBy(record->hwnd)) {
    if (owned->widget && !owned->widget->isHidden() && !owned->widget->isMinimized()) {
      RaiseWindow(owned->widget);
      RaiseOwnedWindows(owned);
    }
  }
}

void ActivateWindow(const RecordPtr& record) {
  QWidget* widget = record->widget;
  if (widget == nullptr) return;
  // A window placed by the program alone has the keyboard without the window manager knowing;
  // the manager still counts the window below it as active (or none) and may ignore a request
  // to activate that one, so the keyboard is moved over directly, as it came.
  RecordPtr active = FindRecordOfWidget(QApplication::activeWindow());
  if (record->exactPlacement || (active && active->exactPlacement && active != record)) {
    TakeKeyboardFocus(widget);
  } else {
    widget->activateWindow();
  }
}

QPoint ScreenOrigin(const QWidget* widget) {
  // From the widget geometry Qt keeps, which follows SetWindowPos at once; the window system's
  // idea of the position catches up later on X11.
  const QWidget* top = widget->window();
  return top->geometry().topLeft() + widget->mapTo(top, QPoint(0, 0));
}

QRect ToQRect(const RECT& r) {
  return QRect(r.left, r.top, std::max(0, r.right - r.left), std::max(0, r.bottom - r.top));
}

RECT ToRect(const QRect& r) { return RECT{r.x(), r.y(), r.x() + r.width(), r.y() + r.height()}; }

QRect WorkArea() {
  QScreen* screen = qGuiApp != nullptr ? QGuiApplication::primaryScreen() : nullptr;
  return screen != nullptr ? screen->availableGeometry() : QRect();
}

void NotifyGeometry(const RecordPtr& record, bool force) {
  QWidget* widget = record->widget;
  if (widget == nullptr || record->creating || record->proc == nullptr) return;
  const bool topLevel = !record->IsChild();
  UINT type = SIZE_RESTORED;
  if (topLevel && widget->isMinimized()) {
    type = SIZE_MINIMIZED;
  } else if (topLevel && widget->isMaximized()) {
    type = SIZE_MAXIMIZED;
  }
  const QRect geometry = widget->geometry();
  if (topLevel && type == SIZE_RESTORED && !widget->isFullScreen() && !record->restoreToNormalRect)
    record->normalRect = geometry;
  // A minimised window has no client area on Windows; its place does not change here.
  const QSize size = type == SIZE_MINIMIZED ? QSize(0, 0) : geometry.size();
  const QPoint pos = geometry.topLeft();
  const bool sized =
      force || !record->sentSize || *record->sentSize != size || record->sentSizeType != type;
  const bool moved =
      type != SIZE_MINIMIZED && (force || !record->sentPos || *record->sentPos != pos);

  // What was sent is written down before the procedure runs, so that a SetWindowPos from its
  // handler compares with the newest values.
  if (sized) {
    record->sentSize = size;
    record->sentSizeType = type;
  }
  if (moved) record->sentPos = pos;
  auto sendSize = [&] {
    if (sized) CallProc(record, WM_SIZE, type, MAKELPARAM(size.width(), size.height()));
  };
  auto sendMove = [&] {
    if (moved) CallProc(record, WM_MOVE, 0, MAKELPARAM(pos.x(), pos.y()));
  };
  if (force) {  // creation reports its size first
    sendSize();
    sendMove();
  } else {
    sendMove();
    sendSize();
  }
}

bool ShowRecord(const RecordPtr& record, int cmdShow, bool sendShowWindow) {
  QWidget* widget = record->widget;
  if (widget == nullptr) return false;
  const bool wasVisible = !widget->isHidden();
  if (cmdShow == SW_HIDE) {
    if (wasVisible) {
      if (sendShowWindow) CallProc(record, WM_SHOWWINDOW, FALSE, 0);
      if (record->widget) record->widget->hide();
    }
    NotifyGeometry(record);
    return wasVisible;
  }
  if (record->IsChild()) {
    if (!wasVisible) {
      if (sendShowWindow) CallProc(record, WM_SHOWWINDOW, TRUE, 0);
      if (record->widget) record->widget->show();
    }
    return wasVisible;
  }

  ShowState state = ShowState::Keep;
  bool activate = true;
  switch (cmdShow) {
    case SW_SHOWNORMAL:
      state = ShowState::Normal;
      break;
    case SW_SHOWMINIMIZED:
      state = ShowState::Minimized;
      break;
    case SW_MAXIMIZE:
      state = ShowState::Maximized;
      break;
    case SW_SHOWNOACTIVATE:
      state = ShowState::Normal;
      activate = false;
      break;
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
      state = ShowState::Minimized;
      activate = false;
      break;
    case SW_SHOWNA:
      activate = false;
      break;
    case SW_RESTORE:
      state = ShowState::Restore;
      break;
    default:
      break;  // SW_SHOW and the rest
  }
  // Showing a visible window in the state it is in changes nothing, activation included.
  if (wasVisible && state == ShowState::Keep) return true;
  if (!wasVisible && sendShowWindow) {
    CallProc(record, WM_SHOWWINDOW, TRUE, 0);
    if (!record->widget) return wasVisible;
  }

  const Qt::WindowStates current = widget->windowState();
  const Qt::WindowStates sizeStates =
      Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen;
  Qt::WindowStates target = current;
  switch (state) {
    case ShowState::Keep:
      break;
    case ShowState::Normal:
      target = current & ~sizeStates;
      break;
    case ShowState::Minimized:
      target = (current & ~Qt::WindowActive) | Qt::WindowMinimized;
      break;
    case ShowState::Maximized:
      target = (current & ~(Qt::WindowMinimized | Qt::WindowFullScreen)) | Qt::WindowMaximized;
      break;
    case ShowState::Restore:
      // From minimised back to what it was before (maximised, perhaps); else to normal.
      target = (current & Qt::WindowMinimized) ? (current & ~Qt::WindowMinimized)
                                               : (current & ~sizeStates);
      break;
  }
  widget->setAttribute(Qt::WA_ShowWithoutActivating, !activate);
  if (target != current) widget->setWindowState(target);
  if (widget->isHidden()) widget->show();
  widget->setAttribute(Qt::WA_ShowWithoutActivating, false);
  if (!(target & (Qt::WindowMinimized | Qt::WindowMaximized))) GoToNormalRect(record);
  if (activate && !(target & Qt::WindowMinimized)) {
    RaiseWindow(widget);
    ActivateWindow(record);
  }
  if (!(target & Qt::WindowMinimized)) RaiseOwnedWindows(record);
  NotifyGeometry(record);
  return wasVisible;
}

}  // namespace win32::detail

using namespace win32::detail;

BOOL ShowWindow(HWND hwnd, int cmdShow) {
  WIN32_ON_MAIN_THREAD(ShowWindow(hwnd, cmdShow));
  RecordPtr record = FindRecordOrFail(hwnd);
  if (!record) return FALSE;
  return ShowRecord(record, cmdShow) ? TRUE : FALSE;
}

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  WIN32_ON_MAIN_THREAD(SetWindowPos(hwnd, insertAfter, x, y, cx, cy, flags));
  RecordPtr record = FindRecordOrFail(hwnd);
  if (!record || !record->widget) return FALSE;
  QWidget* widget = record->widget;
  const bool topLevel = !record->IsChild();

  if (!(flags & SWP_NOZORDER)) {
    if (topLevel && (insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST)) {
      const DWORD exStyle = insertAfter == HWND_TOPMOST ? (record->exStyle | WS_EX_TOPMOST)
                                                        : (record->exStyle & ~WS_EX_TOPMOST);
      if (exStyle != record->exStyle) {
        record->exStyle = exStyle;
        ApplyTopLevelFlags(record);
      }
      if (insertAfter == HWND_TOPMOST) RaiseWindow(widget);
    } else if (insertAfter == HWND_TOP) {
      RaiseWindow(widget);
    } else if (insertAfter == HWND_BOTTOM) {
      widget->lower();
    } else if (RecordPtr sibling = FindRecord(insertAfter)) {
      // Below that window: Qt can order siblings only.
      if (sibling->widget && sibling->widget->parentWidget() == widget->parentWidget())
        widget->stackUnder(sibling->widget);
    }
  }

  QRect geometry = widget->geometry();
  if (!(flags & SWP_NOMOVE)) geometry.moveTopLeft(QPoint(x, y));
  if (!(flags & SWP_NOSIZE))
    geometry.setSize(QSize(std::clamp(cx, 0, QWIDGETSIZE_MAX), std::clamp(cy, 0, QWIDGETSIZE_MAX)));
  if (geometry != widget->geometry()) {
    // A program that places its window itself takes it back from where SetWindowPlacement
    // wanted the next restore to go.
    record->restoreToNormalRect = false;
    widget->setGeometry(geometry);
  }

  if (flags & SWP_HIDEWINDOW) {
    ShowRecord(record, SW_HIDE);
  } else if (flags & SWP_SHOWWINDOW) {
    ShowRecord(record, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
  }
  // Without SWP_NOACTIVATE, SetWindowPos activates the window, as on Windows.
  if (record->widget && topLevel && !(flags & (SWP_NOACTIVATE | SWP_HIDEWINDOW)) &&
      widget->isVisible() && !widget->isMinimized() && !widget->isActiveWindow()) {
    ActivateWindow(record);
  }
  NotifyGeometry(record);
  return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
  return SetWindowPos(hwnd, nullptr, x, y, width, height,
                      SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL GetWindowRect(HWND hwnd, LPRECT rect) {
  WIN32_ON_MAIN_THREAD(GetWindowRect(hwnd, rect));
  RecordPtr record = FindRecordOrFail(hwnd);
  if (!record || !record->widget || rect == nullptr) return FALSE;
  QWidget* widget = record->widget;
  // Frameless: the window rectangle is the client rectangle, in screen coordinates.
  *rect = ToRect(QRect(ScreenOrigin(widget), widget->size()));
  return TRUE;
}

BOOL GetClientRect(HWND hwnd, LPRECT rect) {
  WIN32_ON_MAIN_THREAD(GetClientRect(hwnd, rect));
  RecordPtr record = FindRecordOrFail(hwnd);
  if (!record || !record->widget || rect == nullptr) return FALSE;
  *rect = RECT{0, 0, record->widget->width(), record->widget->height()};
  return TRUE;
}

BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* placement) {
  WIN32_ON_MAIN_THREAD(GetWindowPlacement(hwnd, placement));
  RecordPtr record = FindRecordOrFail(hwnd);
  if (!record || !record->widget || placement == nullptr) return FALSE;
  QWidget* widget = record->widget;
  // The length is written, not checked: callers that forget to set it still get their answer.
  placement->length = sizeof(WINDOWPLACEMENT);
  placement->flags = 0;
  placement->ptMinPosition = POINT{-1, -1};
  placement->ptMaxPosition = POINT{-1, -1};
  if (record->IsChild()) {
    placement->showCmd = SW_SHOWNORMAL;
    placement->rcNormalPosition = ToRect(widget->geometry());
    return TRUE;
  }
  if (widget->isMinimized()) {
    placement->showCmd = SW_SHOWMINIMIZED;
    if (widget->isMaximized()) placement->flags = kRestoreToMaximized;
  } else if (widget->isMaximized()) {
    placement->showCmd = SW_SHOWMAXIMIZED;
  } else {
    placement->showCmd = SW_SHOWNORMAL;
  }
  const QRect normal = (widget->windowState() &
                        (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) ||
                               record->restoreToNormalRect
                           ? record->normalRect
                           : widget->geometry();
  const QPoint origin = WorkArea().topLeft();
  placement->rcNormalPosition = ScreenToWorkspace(ToRect(normal), POINT{origin.x(), origin.y()});
  return TRUE;
}

BOOL SetWindowPlacement(HWND hwnd, const WINDOWPLACEMENT* placement) {
  WIN32_ON_MAIN_THREAD(SetWindowPlacement(hwnd, placement));
  RecordPtr record = FindRecordOrFail(hwnd);
  if (!record || !record->widget || placement == nullptr) {
    if (record && placement == nullptr) SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  QWidget* widget = record->widget;
  if (record->IsChild()) {
    widget->setGeometry(ToQRect(placement->rcNormalPosition));
    ShowRecord(record, placement->showCmd == SW_HIDE ? SW_HIDE : SW_SHOW);
    NotifyGeometry(record);
    return TRUE;
  }
  const QPoint origin = WorkArea().topLeft();
  const QRect normal =
      ToQRect(WorkspaceToScreen(placement->rcNormalPosition, POINT{origin.x(), origin.y()}));
  const bool inSizeState = (widget->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized |
                                                     Qt::WindowFullScreen)) != 0;
  record->normalRect = normal;
  if (inSizeState) {
    // The window system restores to the geometry it remembers; this one is to be used instead.
    record->restoreToNormalRect = true;
  } else {
    record->restoreToNormalRect = false;
    widget->setGeometry(normal);
  }
  switch (placement->showCmd) {
    case SW_HIDE:
      ShowRecord(record, SW_HIDE);
      break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
      ShowRecord(record, static_cast<int>(placement->showCmd));
      break;
    case SW_SHOWMAXIMIZED:
      ShowRecord(record, SW_SHOWMAXIMIZED);
      break;
    case SW_SHOWNOACTIVATE:
      ShowRecord(record, SW_SHOWNOACTIVATE);
      break;
    default:
      ShowRecord(record, SW_SHOWNORMAL);
      break;
  }
  NotifyGeometry(record);
  return TRUE;
}

BOOL ClientToScreen(HWND hwnd, LPPOINT point) {
  WIN32_ON_MAIN_THREAD(ClientToScreen(hwnd, point));
  RecordPtr record = FindRecordOrFail(hwnd);
  if (!record || !record->widget || point == nullptr) return FALSE;
  QPoint p = ScreenOrigin(record->widget) + QPoint(point->x, point->y);
  *point = POINT{p.x(), p.y()};
  return TRUE;
}

BOOL ScreenToClient(HWND hwnd, LPPOINT point) {
  WIN32_ON_MAIN_THREAD(ScreenToClient(hwnd, point));
  RecordPtr record = FindRecordOrFail(hwnd);
  if (!record || !record->widget || point == nullptr) return FALSE;
  QPoint p = QPoint(point->x, point->y) - ScreenOrigin(record->widget);
  *point = POINT{p.x(), p.y()};
  return TRUE;
}

BOOL IsWindowVisible(HWND hwnd) {
  if (win32::detail::IsForeignHandle(hwnd)) return win32::detail::ForeignIsWindowVisible(hwnd);
  WIN32_ON_MAIN_THREAD(IsWindowVisible(hwnd));
  RecordPtr record = FindRecordOrFail(hwnd);
  return record && record->widget && record->widget->isVisible() ? TRUE : FALSE;
}

BOOL IsIconic(HWND hwnd) {
  WIN32_ON_MAIN_THREAD(IsIconic(hwnd));
  RecordPtr record = FindRecordOrFail(hwnd);
  return record && record->widget && !record->IsChild() && record->widget->isMinimized() ? TRUE
                                                                                         : FALSE;
}

BOOL IsZoomed(HWND hwnd) {
  WIN32_ON_MAIN_THREAD(IsZoomed(hwnd));
  RecordPtr record = FindRecordOrFail(hwnd);
  return record && record->widget && !record->IsChild() && record->widget->isMaximized() ? TRUE
                                                                                         : FALSE;
}
