// Keyboard focus, activation and mouse capture.
#include "placement.h"
#include "foreign_windows.h"
#include "registry.h"
#include "thread.h"
#include "x11.h"

#include <QApplication>
#include <QGuiApplication>
#include <QWidget>

using namespace win32::detail;

namespace {

// Mouse capture is kept as a record only: while a button is down Qt already sends the mouse
// to the widget that was pressed, which is what SetCapture is used for; a real pointer grab
// would lock the whole display if a program forgot to release it.
HWND g_capture = nullptr;

// The window of a widget that has the focus: the nearest ancestor the layer knows (a browser
// view's inner widget belongs to the view's window).
HWND KnownAncestor(const QWidget* widget) {
  for (const QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
    if (RecordPtr record = FindRecordOfWidget(w)) return record->hwnd;
  }
  return nullptr;
}

}  // namespace

SHORT GetKeyState(int vk) {
  WIN32_ON_MAIN_THREAD(GetKeyState(vk));
  // Qt's modifiers as of the last input event: the state the current key message came with.
  const Qt::KeyboardModifiers held = QGuiApplication::keyboardModifiers();
  Qt::KeyboardModifier modifier = Qt::NoModifier;
  switch (vk) {
    case VK_SHIFT:
      modifier = Qt::ShiftModifier;
      break;
    case VK_CONTROL:
      modifier = Qt::ControlModifier;
      break;
    case VK_MENU:
      modifier = Qt::AltModifier;
      break;
    case VK_LWIN:
      modifier = Qt::MetaModifier;
      break;
    default:
      return 0;
  }
  return static_cast<SHORT>((held & modifier) ? 0x8000 : 0);
}

HWND SetFocus(HWND hwnd) {
  WIN32_ON_MAIN_THREAD(SetFocus(hwnd));
  const HWND previous = KnownAncestor(QApplication::focusWidget());
  if (hwnd == nullptr) {
    if (QWidget* focus = QApplication::focusWidget()) focus->clearFocus();
    return previous;
  }
  RecordPtr record = FindRecordOrFail(hwnd);
  if (!record || !record->widget) return nullptr;
  QWidget* widget = record->widget;
  // Focus moves within the active window; SetFocus on another window activates that first.
  if (!widget->window()->isActiveWindow()) {
    if (RecordPtr top = TopLevelOf(record)) ActivateWindow(top);
  }
  widget->setFocus(Qt::OtherFocusReason);
  return previous;
}

HWND GetFocus() {
  WIN32_ON_MAIN_THREAD(GetFocus());
  return KnownAncestor(QApplication::focusWidget());
}

HWND GetForegroundWindow() {
  WIN32_ON_MAIN_THREAD(GetForegroundWindow());
  if (const HWND active = GetActiveWindow()) return active;
  // Qt may not have been told: a window manager that still counted a window active from before
  // it was hidden does not tell it again when the window is shown. Its own word decides then.
  const unsigned long xid = X11ActiveWindow();
  if (xid == 0) return nullptr;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->isVisible() && widget->internalWinId() == xid) {
      if (RecordPtr record = FindRecordOfWidget(widget)) return record->hwnd;
    }
  }
  return reinterpret_cast<HWND>(kForeignHandleBit | xid);
}

HWND GetActiveWindow() {
  WIN32_ON_MAIN_THREAD(GetActiveWindow());
  return KnownAncestor(QApplication::activeWindow());
}

BOOL SetForegroundWindow(HWND hwnd) {
  if (win32::detail::IsForeignHandle(hwnd)) return win32::detail::ForeignSetForegroundWindow(hwnd);
  WIN32_ON_MAIN_THREAD(SetForegroundWindow(hwnd));
  RecordPtr record = FindRecordOrFail(hwnd);
  if (!record || !record->widget) return FALSE;
  RaiseWindow(record->widget->window());
  if (RecordPtr top = TopLevelOf(record)) ActivateWindow(top);
  return TRUE;
}

HWND SetCapture(HWND hwnd) {
  WIN32_ON_MAIN_THREAD(SetCapture(hwnd));
  const HWND previous = IsLiveHandle(g_capture) ? g_capture : nullptr;
  g_capture = FindRecordOrFail(hwnd) ? hwnd : nullptr;
  return previous;
}

BOOL ReleaseCapture() {
  WIN32_ON_MAIN_THREAD(ReleaseCapture());
  g_capture = nullptr;
  return TRUE;
}
