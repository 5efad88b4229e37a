// ShowWindow, SetWindowPos, MoveWindow, window rectangles, placements and coordinate mapping.
#include "placement.h"
#include "foreign_windows.h"

#include "messages.h"
#include "placement_math.h"
#include "styles.h"
#include "thread.h"
#include "x11.h"

#include <win32_qt.h>

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace win32::detail {
namespace {

// WINDOWPLACEMENT.flags: a minimised window that comes back maximised.
constexpr UINT kRestoreToMaximized = 0x0002;
// How long a window manager may take to confirm a minimisation that the layer asked of it
// directly; a window it never minimises counts as restored again after that.
constexpr int kMinimizeConfirmMs = 2000;

enum class ShowState { Keep, Normal, Minimized, Maximized, Restore };

void GoToNormalRect(const RecordPtr& record) {
  if (record->restoreToNormalRect && record->widget && record->normalRect.isValid()) {
    record->restoreToNormalRect = false;
    SetGlobalGeometry(record, record->normalRect);
  }
}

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

void SetGlobalGeometry(const RecordPtr& record, const QRect& global) {
  if (record->widget) record->widget->setGeometry(global.translated(-EmbeddingOrigin(record)));
}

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

double ScaleOf(const RecordPtr& record) {
  RecordPtr top = TopLevelOf(record);
  return top ? top->scale : 1.0;
}

namespace {

QPoint Scaled(QPoint p, double s) { return QPoint(qRound(p.x() * s), qRound(p.y() * s)); }
QPoint Unscaled(QPointF p, double s) { return QPoint(qRound(p.x() / s), qRound(p.y() / s)); }

// The owner whose corner a window that shares its scale is placed about.
RecordPtr ScaleAnchor(const RecordPtr& record) {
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
  const QPoint corner = GlobalGeometry(top).topLeft();
  return ProgramPosOfTopLevel(top, corner) + Unscaled(QPointF(qt - corner), top->scale);
}

QRect QtGeometry(const RecordPtr& record, const QRect& program) {
  const QSize size = QtSize(record, program.size());
  if (record->IsChild()) return QRect(QtFromClient(record, program.topLeft()), size);
  return QRect(QtPosOfTopLevel(record, program.topLeft()), size);
}

QRect ProgramGeometry(const RecordPtr& record) {
  const QRect qt = record->IsChild() ? (record->widget ? record->widget->geometry() : QRect())
                                     : GlobalGeometry(record);
  const QSize size = ProgramSize(record, qt.size());
  if (record->IsChild()) return QRect(ClientFromQt(record, QPointF(qt.topLeft())), size);
  return QRect(ProgramPosOfTopLevel(record, qt.topLeft()), size);
}

QRect ToQRect(const RECT& r) {
  return QRect(r.left, r.top, std::max(0, r.right - r.left), std::max(0, r.bottom - r.top));
}

RECT ToRect(const QRect& r) { return RECT{r.x(), r.y(), r.x() + r.width(), r.y() + r.height()}; }

QScreen* PrimaryScreen() { return qGuiApp != nullptr ? QGuiApplication::primaryScreen() : nullptr; }

QPoint DesktopOrigin() {
  QScreen* screen = PrimaryScreen();
  return screen != nullptr ? screen->geometry().topLeft() : QPoint(0, 0);
}

QPoint ToProgram(QPoint qt) { return qt - DesktopOrigin(); }
QPoint FromProgram(QPoint program) { return program + DesktopOrigin(); }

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

QRect WorkAreaAround(const QRect& rect) {
  QScreen* best = PrimaryScreen();
  if (best == nullptr) return QRect();
  int bestArea = -1;
  for (QScreen* screen : QGuiApplication::screens()) {
    const QRect common = screen->geometry() & rect;
    const int area = common.isEmpty() ? 0 : common.width() * common.height();
    if (area > bestArea) {
      bestArea = area;
      best = screen;
    }
  }
  // A rectangle on no monitor at all belongs to the primary one.
  if (bestArea <= 0) best = PrimaryScreen();
  return AvailableGeometry(best);
}

QRect FitToWorkArea(const QRect& wanted) {
  const QRect area = WorkAreaAround(wanted);
  if (area.isEmpty()) return wanted;
  QRect fitted(wanted.topLeft(), wanted.size().boundedTo(area.size()));
  fitted.moveLeft(std::clamp(fitted.left(), area.left(), area.right() - fitted.width() + 1));
  fitted.moveTop(std::clamp(fitted.top(), area.top(), area.bottom() - fitted.height() + 1));
  return fitted;
}

void UpdateFullScreenState(const RecordPtr& record) {
  QWidget* widget = record->widget;
  if (widget == nullptr || record->IsChild() || record->exactPlacement || record->embedded) return;
  if (widget->isHidden()) {
    // Qt writes the window's whole state anew when it maps it again.
    record->fullScreenState = false;
    return;
  }
  bool want = false;
  if (!(record->style & (WS_CAPTION | WS_THICKFRAME))) {
    const QRect geometry = widget->geometry();
    for (QScreen* screen : QGuiApplication::screens())
      want = want || screen->geometry() == geometry;
  }
  if (want == record->fullScreenState) return;
  record->fullScreenState = want;
  SetX11FullScreenState(widget, want);
}

namespace {

// Minimised, or on its way there by the layer's own request to the window manager.
bool Minimized(const RecordPtr& record) {
  if (record->minimizing && (record->widget->isMinimized() || record->minimizing->hasExpired()))
    record->minimizing.reset();  // the window manager has done it (or never will)
  return record->widget->isMinimized() || record->minimizing.has_value();
}

}  // namespace

void NotifyGeometry(const RecordPtr& record, bool force) {
  QWidget* widget = record->widget;
  if (widget == nullptr || record->creating || record->proc == nullptr) return;
  const bool topLevel = !record->IsChild();
  UINT type = SIZE_RESTORED;
  if (topLevel && Minimized(record)) {
    type = SIZE_MINIMIZED;
  } else if (topLevel && widget->isMaximized()) {
    type = SIZE_MAXIMIZED;
  }
  const QRect geometry = topLevel ? GlobalGeometry(record) : widget->geometry();
  if (topLevel && type == SIZE_RESTORED && !widget->isFullScreen() && !record->restoreToNormalRect)
    record->normalRect = geometry;
  // A minimised window has no client area on Windows; its place does not change here.
  const QSize size = type == SIZE_MINIMIZED ? QSize(0, 0) : ProgramSize(record, geometry.size());
  const QPoint pos = topLevel ? ProgramPosOfTopLevel(record, geometry.topLeft())
                              : ClientFromQt(record, QPointF(geometry.topLeft()));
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
      if (record->widget && record->exactPlacement && !record->IsChild() && IsXWayland()) {
        // Weston (10) keeps showing what an override-redirect window last drew once it is
        // unmapped; out of sight first, it shows it nowhere. Its place comes back on the next
        // show, which the program always gives one.
        const QRect place = record->widget->geometry();
        record->widget->move(-place.width() - 10000, -place.height() - 10000);
        record->widget->hide();
        record->widget->setGeometry(place);
      } else if (record->widget) {
        record->widget->hide();
      }
    }
    NotifyGeometry(record);
    if (record->widget) UpdateFullScreenState(record);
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
  if (!(target & Qt::WindowMinimized)) record->minimizing.reset();  // restored by the program
  if (state == ShowState::Minimized && (current & Qt::WindowFullScreen) &&
      !(current & Qt::WindowMinimized) && !widget->isHidden() && !record->embedded &&
      IconifyX11Window(widget)) {
    // Qt would take the window out of full screen and put it back while asking the window
    // manager to minimise it, and report the state in between as a restored window: the
    // program would hear it come back (and bring back what goes with it) while it is going
    // away. Asked for directly, the minimisation leaves the full-screen state alone; until the
    // window manager confirms it, the window counts as minimised already, as on Windows.
    record->minimizing = QDeadlineTimer(kMinimizeConfirmMs);
    NotifyGeometry(record);
    return wasVisible;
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
  if (record->widget) UpdateFullScreenState(record);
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

  // What does not change is taken as Qt has it, so that a scaled window does not creep by a
  // rounding.
  QRect geometry = topLevel ? GlobalGeometry(record) : widget->geometry();
  const QSize programSize(std::clamp(cx, 0, QWIDGETSIZE_MAX), std::clamp(cy, 0, QWIDGETSIZE_MAX));
  if (!(flags & SWP_NOMOVE)) {
    const QRect wanted = QtGeometry(record, QRect(QPoint(x, y), programSize));
    geometry.moveTopLeft(wanted.topLeft());
  }
  if (!(flags & SWP_NOSIZE)) {
    geometry.setSize(QtSize(record, programSize));
    record->logicalSize = programSize;
  }
  // A window with a caption that is sized or shown goes where its caption buttons can be
  // reached; a drag (a move alone) may take it partly off the screen, as the player wishes.
  if (topLevel && !record->exactPlacement && !record->embedded && (record->style & WS_CAPTION) &&
      (!(flags & SWP_NOSIZE) || (flags & SWP_SHOWWINDOW)))
    geometry = FitToWorkArea(geometry);
  if (geometry != (topLevel ? GlobalGeometry(record) : widget->geometry())) {
    // A program that places its window itself takes it back from where SetWindowPlacement
    // wanted the next restore to go.
    record->restoreToNormalRect = false;
    if (topLevel) {
      SetGlobalGeometry(record, geometry);
    } else {
      widget->setGeometry(geometry);
    }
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
  if (record->widget) UpdateFullScreenState(record);
  return TRUE;
}

BOOL win32::SetWindowScale(HWND hwnd, double scale) {
  WIN32_ON_MAIN_THREAD(SetWindowScale(hwnd, scale));
  RecordPtr record = FindRecordOrFail(hwnd);
  if (!record || !record->widget || record->IsChild() || !(scale > 0.0 && scale <= 1.0)) {
    if (record) SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const QSize size = ProgramSize(record, record->widget->size());
  record->scale = scale;
  record->logicalSize = size;
  record->widget->resize(QtSize(record, size));
  record->widget->update();
  NotifyGeometry(record);
  return TRUE;
}

double win32::GetWindowScale(HWND hwnd) {
  WIN32_ON_MAIN_THREAD(GetWindowScale(hwnd));
  RecordPtr record = FindRecord(hwnd);
  return record ? ScaleOf(record) : 1.0;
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
  *rect = ToRect(QRect(ProgramFromQtGlobal(record, ScreenOrigin(widget)),
                       ProgramSize(record, widget->size())));
  return TRUE;
}

BOOL GetClientRect(HWND hwnd, LPRECT rect) {
  WIN32_ON_MAIN_THREAD(GetClientRect(hwnd, rect));
  RecordPtr record = FindRecordOrFail(hwnd);
  if (!record || !record->widget || rect == nullptr) return FALSE;
  const QSize size = ProgramSize(record, record->widget->size());
  *rect = RECT{0, 0, size.width(), size.height()};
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
    placement->rcNormalPosition = ToRect(ProgramGeometry(record));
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
                           : GlobalGeometry(record);
  // In the program's coordinates and, for a scaled window, its own pixels.
  const QRect program(ProgramPosOfTopLevel(record, normal.topLeft()),
                      ProgramSize(record, normal.size()));
  const QPoint origin = ToProgram(WorkArea().topLeft());
  placement->rcNormalPosition = ScreenToWorkspace(ToRect(program), POINT{origin.x(), origin.y()});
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
    widget->setGeometry(QtGeometry(record, ToQRect(placement->rcNormalPosition)));
    ShowRecord(record, placement->showCmd == SW_HIDE ? SW_HIDE : SW_SHOW);
    NotifyGeometry(record);
    return TRUE;
  }
  const QPoint origin = ToProgram(WorkArea().topLeft());
  const QRect program =
      ToQRect(WorkspaceToScreen(placement->rcNormalPosition, POINT{origin.x(), origin.y()}));
  record->logicalSize = program.size();
  const QRect normal = QtGeometry(record, program);
  const bool inSizeState = (widget->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized |
                                                     Qt::WindowFullScreen)) != 0;
  record->normalRect = normal;
  if (inSizeState) {
    // The window system restores to the geometry it remembers; this one is to be used instead.
    record->restoreToNormalRect = true;
  } else {
    record->restoreToNormalRect = false;
    SetGlobalGeometry(record, normal);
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
  QPoint p = ProgramFromQtGlobal(record, ScreenOrigin(record->widget)) + QPoint(point->x, point->y);
  *point = POINT{p.x(), p.y()};
  return TRUE;
}

BOOL ScreenToClient(HWND hwnd, LPPOINT point) {
  WIN32_ON_MAIN_THREAD(ScreenToClient(hwnd, point));
  RecordPtr record = FindRecordOrFail(hwnd);
  if (!record || !record->widget || point == nullptr) return FALSE;
  QPoint p = QPoint(point->x, point->y) - ProgramFromQtGlobal(record, ScreenOrigin(record->widget));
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
  return record && record->widget && !record->IsChild() && Minimized(record) ? TRUE : FALSE;
}

BOOL IsZoomed(HWND hwnd) {
  WIN32_ON_MAIN_THREAD(IsZoomed(hwnd));
  RecordPtr record = FindRecordOrFail(hwnd);
  return record && record->widget && !record->IsChild() && record->widget->isMaximized() ? TRUE
                                                                                         : FALSE;
}
