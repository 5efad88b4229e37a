// ShowWindow, SetWindowPos, MoveWindow, window rectangles, placements and coordinate mapping:
// the entry points, over the layer's coordinates, work areas and show states.
#include "coordinates.h"
#include "foreign_windows.h"
#include "messages.h"
#include "placement_math.h"
#include "show_state.h"
#include "styles.h"
#include "thread.h"
#include "work_area.h"

#include <win32_qt.h>

#include <QWidget>

#include <algorithm>

namespace {

// WINDOWPLACEMENT.flags: a minimised window that comes back maximised.
constexpr UINT kRestoreToMaximized = 0x0002;

}  // namespace

using namespace win32::detail;

BOOL ShowWindow(HWND hwnd, int cmdShow) {
  WIN32_ON_MAIN_THREAD(ShowWindow(hwnd, cmdShow));
  RecordPtr record = FindRecordOrFail(hwnd);
  if (!record) return FALSE;
  return ShowRecord(record, cmdShow) ? TRUE : FALSE;
}

// The steps run in a fixed order: stacking, geometry, show state, activation, then the
// notification, so that NotifyGeometry and UpdateFullScreenState see the window as the whole call
// leaves it. Each SWP_NO... flag tested here drops its own step and leaves the others alone.
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  WIN32_ON_MAIN_THREAD(SetWindowPos(hwnd, insertAfter, x, y, cx, cy, flags));
  RecordPtr record = FindRecordOrFail(hwnd);
  if (!record || !record->widget) return FALSE;
  QWidget* widget = record->widget;
  const bool topLevel = !record->IsChild();

  // HWND_TOP is the null handle, so a null insertAfter raises the window unless SWP_NOZORDER is
  // set. For a child, HWND_TOPMOST and HWND_NOTOPMOST fall through to FindRecord, which finds
  // nothing, and the order stays as it is.
  if (!(flags & SWP_NOZORDER)) {
    if (topLevel && (insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST)) {
      const DWORD exStyle = insertAfter == HWND_TOPMOST ? (record->exStyle | WS_EX_TOPMOST)
                                                        : (record->exStyle & ~WS_EX_TOPMOST);
      // Repeating HWND_TOPMOST on a window that already has the bit skips the flags and only
      // raises it.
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
  // A negative size becomes 0, and QWIDGETSIZE_MAX is the largest extent a QWidget takes. With
  // SWP_NOSIZE the size still goes into the conversion below, but only the corner of the result is
  // used.
  const QSize programSize(std::clamp(cx, 0, QWIDGETSIZE_MAX), std::clamp(cy, 0, QWIDGETSIZE_MAX));
  if (!(flags & SWP_NOMOVE)) {
    const QRect wanted = QtGeometry(record, QRect(QPoint(x, y), programSize));
    geometry.moveTopLeft(wanted.topLeft());
  }
  if (!(flags & SWP_NOSIZE)) {
    geometry.setSize(QtSize(record, programSize));
    // At scale 0.5 a width of 101 would need 50.5 screen pixels; 50 or 51 would read back as 100
    // or 102, so the program's own number is kept beside the widget's size.
    record->logicalSize = programSize;
  }
  // Compared with the geometry as it stands now: a call that moves and resizes nothing leaves a
  // pending restoreToNormalRect in force.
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

  // Hiding wins when both flags are given.
  if (flags & SWP_HIDEWINDOW) {
    ShowRecord(record, SW_HIDE);
  } else if (flags & SWP_SHOWWINDOW) {
    ShowRecord(record, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
  }
  // Without SWP_NOACTIVATE, SetWindowPos activates the window, as on Windows (but one that
  // never takes activation).
  if (record->widget && topLevel && !(flags & (SWP_NOACTIVATE | SWP_HIDEWINDOW)) &&
      !(record->exStyle & WS_EX_NOACTIVATE) && widget->isVisible() && !widget->isMinimized() &&
      !widget->isActiveWindow()) {
    ActivateWindow(record);
  }
  NotifyGeometry(record);
  // The record holds its widget weakly, so it is tested again here: QPointer reads null if the
  // widget was deleted during the steps above.
  if (record->widget) UpdateFullScreenState(record);
  return TRUE;
}

// Takes scales above 0 and up to 1; the condition is written as a negation so that NaN, which
// fails both comparisons, is refused too. Children are refused because they share the scale of
// their top-level window. The program's size of the window stays the same and its size on the
// screen changes: 800 x 600 at scale 1.0 becomes 400 x 300 screen pixels at 0.5.
BOOL win32::SetWindowScale(HWND hwnd, double scale) {
  WIN32_ON_MAIN_THREAD(SetWindowScale(hwnd, scale));
  RecordPtr record = FindRecordOrFail(hwnd);
  if (!record || !record->widget || record->IsChild() || !(scale > 0.0 && scale <= 1.0)) {
    // For an unknown handle the error set by FindRecordOrFail stands.
    if (record) SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Must be read before the scale changes, since the conversion from the widget's size depends on
  // the old one.
  const QSize size = ProgramSize(record, record->widget->size());
  record->scale = scale;
  record->logicalSize = size;
  record->widget->resize(QtSize(record, size));
  record->widget->update();
  NotifyGeometry(record);
  return TRUE;
}

// An unknown handle answers 1.0 and leaves the last error alone, hence FindRecord and not
// FindRecordOrFail.
double win32::GetWindowScale(HWND hwnd) {
  WIN32_ON_MAIN_THREAD(GetWindowScale(hwnd));
  RecordPtr record = FindRecord(hwnd);
  return record ? ScaleOf(record) : 1.0;
}

// SWP_NOZORDER is what makes the null insertAfter harmless; without it, null would mean HWND_TOP
// and each move would raise the window.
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

// The origin is fixed at 0,0, so right and bottom are the width and height in the program's
// pixels, the same size that GetWindowRect reports.
BOOL GetClientRect(HWND hwnd, LPRECT rect) {
  WIN32_ON_MAIN_THREAD(GetClientRect(hwnd, rect));
  RecordPtr record = FindRecordOrFail(hwnd);
  if (!record || !record->widget || rect == nullptr) return FALSE;
  const QSize size = ProgramSize(record, record->widget->size());
  *rect = RECT{0, 0, size.width(), size.height()};
  return TRUE;
}

// The counterpart of SetWindowPlacement. A child's rectangle is given without the workspace shift
// and its state is reported as normal; a top-level window's is shifted by the work area's corner.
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
  // Minimised is tested first because Qt can keep the maximised bit set along with it; that bit
  // then tells that the window comes back maximised. A window that is only full screen reports
  // SW_SHOWNORMAL.
  if (widget->isMinimized()) {
    placement->showCmd = SW_SHOWMINIMIZED;
    if (widget->isMaximized()) placement->flags = kRestoreToMaximized;
  } else if (widget->isMaximized()) {
    placement->showCmd = SW_SHOWMAXIMIZED;
  } else {
    placement->showCmd = SW_SHOWNORMAL;
  }
  // While the window is minimised, maximised or full screen, or a restore position is still
  // pending, its current geometry is not the restored one, so the remembered normalRect answers
  // instead.
  const QRect normal = (widget->windowState() &
                        (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) ||
                               record->restoreToNormalRect
                           ? record->normalRect
                           : GlobalGeometry(record);
  // In the program's coordinates and, for a scaled window, its own pixels.
  const QRect program(ProgramPosOfTopLevel(record, normal.topLeft()),
                      ProgramSize(record, normal.size()));
  // With a work area starting at (0, 30), a window at (100, 130) on the screen is reported at
  // (100, 100).
  const QPoint origin = ToProgram(WorkArea().topLeft());
  placement->rcNormalPosition = ScreenToWorkspace(ToRect(program), POINT{origin.x(), origin.y()});
  return TRUE;
}

// Sets the restored geometry first and the show state last, so that a restore made by ShowRecord
// finds normalRect and restoreToNormalRect already in place.
BOOL SetWindowPlacement(HWND hwnd, const WINDOWPLACEMENT* placement) {
  WIN32_ON_MAIN_THREAD(SetWindowPlacement(hwnd, placement));
  RecordPtr record = FindRecordOrFail(hwnd);
  if (!record || !record->widget || placement == nullptr) {
    if (record && placement == nullptr) SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  QWidget* widget = record->widget;
  // A child has no workspace coordinates and no minimised or maximised state here: the rectangle
  // is used unshifted, and every showCmd but SW_HIDE shows it.
  if (record->IsChild()) {
    widget->setGeometry(QtGeometry(record, ToQRect(placement->rcNormalPosition)));
    ShowRecord(record, placement->showCmd == SW_HIDE ? SW_HIDE : SW_SHOW);
    NotifyGeometry(record);
    return TRUE;
  }
  const QPoint origin = ToProgram(WorkArea().topLeft());
  // Undoes the shift of GetWindowPlacement: (100, 100) with a work area at (0, 30) goes back to
  // (100, 130).
  const QRect program =
      ToQRect(WorkspaceToScreen(placement->rcNormalPosition, POINT{origin.x(), origin.y()}));
  record->logicalSize = program.size();
  const QRect normal = QtGeometry(record, program);
  // Read before ShowRecord changes the state: it decides whether the geometry can be applied at
  // once or has to wait for the next restore.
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
      // Passed on as given, since the three commands differ in what they do to activation.
      ShowRecord(record, static_cast<int>(placement->showCmd));
      break;
    case SW_SHOWMAXIMIZED:
      ShowRecord(record, SW_SHOWMAXIMIZED);
      break;
    case SW_SHOWNOACTIVATE:
      ShowRecord(record, SW_SHOWNOACTIVATE);
      break;
    default:
      // Takes in SW_SHOWNORMAL itself and commands without a case of their own, such as SW_RESTORE
      // and SW_SHOW.
      ShowRecord(record, SW_SHOWNORMAL);
      break;
  }
  NotifyGeometry(record);
  return TRUE;
}

// Only the window's origin is converted; the point is already in the program's pixels and is added
// to it. ScreenToClient subtracts the same origin, so a round trip gives back the same point while
// the window stays put.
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

// Foreign handles are answered before the window table is asked. For the layer's own windows, Qt's
// isVisible is false when a parent is hidden, and stays true for a minimised window.
BOOL IsWindowVisible(HWND hwnd) {
  if (win32::detail::IsForeignHandle(hwnd)) return win32::detail::ForeignIsWindowVisible(hwnd);
  WIN32_ON_MAIN_THREAD(IsWindowVisible(hwnd));
  RecordPtr record = FindRecordOrFail(hwnd);
  return record && record->widget && record->widget->isVisible() ? TRUE : FALSE;
}

// A child is never reported as minimised, whatever its widget's state; IsZoomed keeps the same
// rule.
BOOL IsIconic(HWND hwnd) {
  WIN32_ON_MAIN_THREAD(IsIconic(hwnd));
  RecordPtr record = FindRecordOrFail(hwnd);
  return record && record->widget && !record->IsChild() && Minimized(record) ? TRUE : FALSE;
}

// Asks the widget, because the stored style bits do not carry WS_MAXIMIZE.
BOOL IsZoomed(HWND hwnd) {
  WIN32_ON_MAIN_THREAD(IsZoomed(hwnd));
  RecordPtr record = FindRecordOrFail(hwnd);
  return record && record->widget && !record->IsChild() && record->widget->isMaximized() ? TRUE
                                                                                         : FALSE;
}
