// GetWindowLongW / SetWindowLongW and their pointer-sized forms, and exact placement.
#include "styles.h"

#include "placement.h"
#include "thread.h"

#include <win32_qt.h>

#include <QWidget>
#include <QWindow>

namespace win32::detail {
namespace {

// The flag bits the layer decides; Qt adds hints of its own to the rest.
constexpr Qt::WindowFlags kManagedFlags = Qt::WindowType_Mask | Qt::FramelessWindowHint |
                                          Qt::WindowStaysOnTopHint | Qt::BypassWindowManagerHint |
                                          Qt::WindowDoesNotAcceptFocus;

void ApplyStyle(const RecordPtr& record, DWORD value) {
  QWidget* widget = record->widget;
  const DWORD old = CurrentStyle(*record);
  // WS_CHILD stays what the window was created with: a window does not change kind here.
  record->style =
      (value & ~(WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE | WS_CHILD)) | (record->style & WS_CHILD);
  if (widget == nullptr) return;
  if ((old ^ value) & WS_DISABLED) widget->setEnabled(!(value & WS_DISABLED));
  if (!record->IsChild() && ((old ^ value) & (WS_MINIMIZE | WS_MAXIMIZE))) {
    Qt::WindowStates state = widget->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
    if (value & WS_MINIMIZE) state |= Qt::WindowMinimized;
    if (value & WS_MAXIMIZE) state |= Qt::WindowMaximized;
    widget->setWindowState(state);
  }
  const bool visible = (value & WS_VISIBLE) != 0;
  if (visible != !widget->isHidden()) ShowRecord(record, visible ? SW_SHOWNA : SW_HIDE, false);
  NotifyGeometry(record);
}

}  // namespace

Qt::WindowFlags TopLevelFlags(const WindowRecord& record) {
  // An owned window stays above its owner and has no taskbar button unless it asks for one
  // (WS_EX_APPWINDOW). X11 window managers do that for transient windows, and Qt marks as
  // transient only tool windows and dialogs, so an owned window is a dialog to Qt.
  Qt::WindowFlags flags = Qt::Window;
  if (record.exStyle & WS_EX_TOOLWINDOW) {
    flags = Qt::Tool;
  } else if (record.owner != nullptr && !(record.exStyle & WS_EX_APPWINDOW)) {
    flags = Qt::Dialog;
  }
  // The skin draws the caption and the frame.
  flags |= Qt::FramelessWindowHint;
  if (record.exStyle & WS_EX_TOPMOST) flags |= Qt::WindowStaysOnTopHint;
  if (record.exactPlacement) flags |= Qt::BypassWindowManagerHint;
  // A click leaves the active window as it was (the window manager is told the window wants no
  // input focus).
  if (record.exStyle & WS_EX_NOACTIVATE) flags |= Qt::WindowDoesNotAcceptFocus;
  return flags;
}

bool HasTaskbarEntry(const WindowRecord& record) {
  if (record.IsChild() || record.embedded) return false;
  if (record.exStyle & WS_EX_APPWINDOW) return true;
  return record.owner == nullptr && !(record.exStyle & WS_EX_TOOLWINDOW);
}

void ApplyTopLevelFlags(const RecordPtr& record) {
  QWidget* widget = record->widget;
  if (widget == nullptr || record->IsChild() || record->embedded) return;
  const Qt::WindowFlags have = widget->windowFlags();
  const Qt::WindowFlags want = (have & ~kManagedFlags) | TopLevelFlags(*record);
  if ((have & kManagedFlags) == (want & kManagedFlags)) return;
  if (widget->windowHandle() != nullptr && ((have ^ want) & ~Qt::WindowStaysOnTopHint) == 0) {
    // Staying on top is a state the window system changes on a shown window; setWindowFlags
    // would unmap the window and map it again.
    widget->overrideWindowFlags(want);
    widget->windowHandle()->setFlags(want);
    return;
  }
  // Another kind of window: Qt makes a new native window, hidden. Place, state and visibility
  // are the program's and stay.
  const bool visible = !widget->isHidden();
  const QRect geometry = widget->geometry();
  const Qt::WindowStates state = widget->windowState();
  widget->setWindowFlags(want);
  widget->setGeometry(geometry);
  widget->setWindowState(state);
  if (visible) widget->show();
}

DWORD CurrentStyle(const WindowRecord& record) {
  DWORD style = record.style;
  if (QWidget* widget = record.widget) {
    if (!widget->isHidden()) style |= WS_VISIBLE;
    if (!record.IsChild() && widget->isMinimized()) style |= WS_MINIMIZE;
    if (!record.IsChild() && widget->isMaximized()) style |= WS_MAXIMIZE;
  }
  return style;
}

}  // namespace win32::detail

using namespace win32::detail;

LONG_PTR GetWindowLongPtrW(HWND hwnd, int index) {
  WIN32_ON_MAIN_THREAD(GetWindowLongPtrW(hwnd, index));
  RecordPtr record = FindRecordOrFail(hwnd);
  if (!record) return 0;
  switch (index) {
    case GWL_STYLE:
      return static_cast<LONG>(CurrentStyle(*record));
    case GWL_EXSTYLE:
      return static_cast<LONG>(record->exStyle);
    case GWLP_USERDATA:
      return record->userData;
    case GWLP_WNDPROC:
      return reinterpret_cast<LONG_PTR>(record->proc);
    default:
      SetLastError(ERROR_INVALID_INDEX);
      return 0;
  }
}

LONG_PTR SetWindowLongPtrW(HWND hwnd, int index, LONG_PTR value) {
  WIN32_ON_MAIN_THREAD(SetWindowLongPtrW(hwnd, index, value));
  RecordPtr record = FindRecordOrFail(hwnd);
  if (!record) return 0;
  LONG_PTR old = 0;
  switch (index) {
    case GWL_STYLE:
      old = static_cast<LONG>(CurrentStyle(*record));
      ApplyStyle(record, static_cast<DWORD>(value));
      UpdateFullScreenState(record);
      return old;
    case GWL_EXSTYLE:
      old = static_cast<LONG>(record->exStyle);
      record->exStyle = static_cast<DWORD>(value);
      ApplyTopLevelFlags(record);
      return old;
    case GWLP_USERDATA:
      old = record->userData;
      record->userData = value;
      return old;
    case GWLP_WNDPROC:
      // A window without a procedure of its own (an attached view) does not get one.
      if (record->attached || value == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
      }
      old = reinterpret_cast<LONG_PTR>(record->proc);
      record->proc = reinterpret_cast<WNDPROC>(value);
      return old;
    default:
      SetLastError(ERROR_INVALID_INDEX);
      return 0;
  }
}

LONG GetWindowLongW(HWND hwnd, int index) {
  if (index == GWLP_WNDPROC) {
    SetLastError(ERROR_INVALID_INDEX);  // does not fit into 32 bits
    return 0;
  }
  return static_cast<LONG>(GetWindowLongPtrW(hwnd, index));
}

LONG SetWindowLongW(HWND hwnd, int index, LONG value) {
  if (index == GWLP_WNDPROC) {
    SetLastError(ERROR_INVALID_INDEX);
    return 0;
  }
  // Style values are bit sets: 0x96CF0000 arrives as a negative LONG and must not be sign-extended.
  LONG_PTR wide = (index == GWL_STYLE || index == GWL_EXSTYLE)
                      ? static_cast<LONG_PTR>(static_cast<DWORD>(value))
                      : static_cast<LONG_PTR>(value);
  return static_cast<LONG>(SetWindowLongPtrW(hwnd, index, wide));
}

BOOL win32::SetExactPlacement(HWND hwnd, bool exact) {
  WIN32_ON_MAIN_THREAD(SetExactPlacement(hwnd, exact));
  RecordPtr record = FindRecordOrFail(hwnd);
  if (!record) return FALSE;
  if (record->IsChild()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  record->exactPlacement = exact;
  ApplyTopLevelFlags(record);
  return TRUE;
}
