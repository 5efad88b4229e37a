// X11 access and focus for override-redirect windows.
#include "x11.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace win32::detail {
namespace {

// Below, after Xlib's header, which must come after all of Qt's (its macros break them).
void FocusNow(Display* display, WId window);

// Waits for the window's first exposure (it is mapped and viewable then), focuses it once and
// goes away.
class FocusOnExpose final : public QObject {
 public:
  // The window is the parent, so a window destroyed before it was ever exposed takes the filter
  // with it. The widget is held by a QPointer because it can go away before the event comes.
  FocusOnExpose(QWindow* window, QWidget* widget) : QObject(window), widget_(widget) {
    window->installEventFilter(this);
  }

  // Returns false throughout, so Qt still handles the exposure itself. Expose events also come
  // when a window stops being visible, hence the isExposed() check.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
      if (Display* display = X11Display(); display != nullptr && widget_) {
        FocusNow(display, widget_->winId());
      }
      // Deleted later, not here, because this object's own method is still running. It goes even
      // when no focus could be given.
      deleteLater();
    }
    return false;
  }

 private:
  QPointer<QWidget> widget_;
};

}  // namespace

Display* X11Display() {
  auto* x11 =
      qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 != nullptr ? x11->display() : nullptr;
}

// activateWindow() comes first and stands alone without X11 or while the widget has no native
// window yet. An exposed window is focused at once; otherwise the filter waits, since X answers
// XSetInputFocus on a window that is not viewable with a BadMatch error.
void TakeKeyboardFocus(QWidget* window) {
  window->activateWindow();
  Display* display = X11Display();
  QWindow* handle = window->windowHandle();
  if (display == nullptr || handle == nullptr) return;
  if (handle->isExposed()) {
    FocusNow(display, window->winId());
  } else {
    new FocusOnExpose(handle, window);
  }
}

}  // namespace win32::detail

#include <X11/Xlib.h>
#include <X11/Xatom.h>

#include <algorithm>
#include <vector>

namespace win32::detail {
namespace {

void FocusNow(Display* display, WId window) {
  // CurrentTime: the request is never older than the window manager's last focus change.
  XSetInputFocus(display, static_cast<::Window>(window), RevertToParent, CurrentTime);
  // Xlib only queues the request; without the flush it could wait until something else flushes the
  // connection.
  XFlush(display);
}

Atom Intern(Display* display, const char* name) { return XInternAtom(display, name, False); }

}  // namespace

bool IsXWayland() {
  // The first call's answer is kept for the whole run, so that call must come once Qt has its X11
  // connection and screens.
  static const bool xwayland = [] {
    Display* display = X11Display();
    int opcode = 0;
    int event = 0;
    int error = 0;
    if (display != nullptr && XQueryExtension(display, "XWAYLAND", &opcode, &event, &error))
      return true;
    // Before its extension (XWayland 23) the outputs' names tell it.
    for (const QScreen* screen : QGuiApplication::screens()) {
      if (screen->name().startsWith(QLatin1String("XWAYLAND"))) return true;
    }
    return false;
  }();
  return xwayland;
}

std::vector<unsigned long> RootWindowList(Display* display, const char* property) {
  std::vector<unsigned long> windows;
  Atom actualType = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  // The length counts 32-bit units, so up to 65536 ids are read. A property of another type leaves
  // the count at 0 and gives an empty list.
  if (XGetWindowProperty(display, DefaultRootWindow(display), XInternAtom(display, property, False),
                         0, 65536, False, XA_WINDOW, &actualType, &format, &count, &after,
                         &data) == Success &&
      data != nullptr && format == 32) {
    // Xlib hands out format 32 items as longs, 8 bytes each on 64-bit Linux, so they must not be
    // read as 32-bit integers. They are copied because the buffer is freed below.
    const auto* ids = reinterpret_cast<const unsigned long*>(data);
    windows.assign(ids, ids + count);
  }
  if (data != nullptr) XFree(data);
  return windows;
}

unsigned long X11ActiveWindow() {
  Display* display = X11Display();
  if (display == nullptr) return 0;
  const std::vector<unsigned long> active = RootWindowList(display, "_NET_ACTIVE_WINDOW");
  // 0 stands both for a missing property and for a window manager that wrote 0 itself.
  return active.empty() ? 0 : active.front();
}

bool X11WorkArea(QRect* area) {
  Display* display = X11Display();
  if (display == nullptr || area == nullptr) return false;
  Atom type = 0;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  const int status =
      XGetWindowProperty(display, DefaultRootWindow(display), Intern(display, "_NET_WORKAREA"), 0,
                         4, False, XA_CARDINAL, &type, &format, &count, &after, &data);
  bool found = false;
  if (status == Success && data != nullptr && type == XA_CARDINAL && format == 32 && count >= 4) {
    // Format 32 properties come as longs, whatever their width on the wire.
    const auto* values = reinterpret_cast<const long*>(data);
    *area = QRect(static_cast<int>(values[0]), static_cast<int>(values[1]),
                  static_cast<int>(values[2]), static_cast<int>(values[3]));
    // A rectangle without width or height counts as not found: 0, 0, 0, 1080 is not valid. `area`
    // has been overwritten by then, so use it only when the result is true.
    found = area->isValid();
  }
  if (data != nullptr) XFree(data);
  return found;
}

bool IconifyX11Window(QWidget* window) {
  Display* display = X11Display();
  if (display == nullptr || window == nullptr || window->windowHandle() == nullptr) return false;
  // True means the request went out, not that the window is minimised already.
  const bool sent =
      XIconifyWindow(display, static_cast<::Window>(window->winId()), DefaultScreen(display)) != 0;
  XFlush(display);
  return sent;
}

void SetX11TaskbarEntry(QWidget* window, bool entry) {
  Display* display = X11Display();
  // internalWinId() is 0 until the native window exists, while winId() would create it here.
  if (display == nullptr || window == nullptr || window->internalWinId() == 0) return;
  const auto xwindow = static_cast<::Window>(window->internalWinId());
  const Atom state = Intern(display, "_NET_WM_STATE");
  const Atom skip[] = {Intern(display, "_NET_WM_STATE_SKIP_TASKBAR"),
                       Intern(display, "_NET_WM_STATE_SKIP_PAGER")};
  Atom type = 0;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  std::vector<Atom> atoms;
  // The present list is read first because the write below replaces it whole, and the other states
  // in it must survive.
  if (XGetWindowProperty(display, xwindow, state, 0, 64, False, XA_ATOM, &type, &format, &count,
                         &after, &data) == Success &&
      data != nullptr && type == XA_ATOM && format == 32) {
    const auto* values = reinterpret_cast<const Atom*>(data);
    atoms.assign(values, values + count);
  }
  if (data != nullptr) XFree(data);
  const auto skipped = [&](Atom atom) { return std::find(atoms.begin(), atoms.end(), atom); };
  // With `entry` false, a list of [ABOVE] becomes [ABOVE, SKIP_TASKBAR, SKIP_PAGER], and a second
  // call adds nothing. With `entry` true both skips go and [ABOVE] is left.
  for (const Atom atom : skip) {
    if (entry) {
      if (auto it = skipped(atom); it != atoms.end()) atoms.erase(it);
    } else if (skipped(atom) == atoms.end()) {
      atoms.push_back(atom);
    }
  }
  XChangeProperty(display, xwindow, state, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(atoms.data()),
                  static_cast<int>(atoms.size()));
  XFlush(display);
}

void SetX11FullScreenState(QWidget* window, bool fullScreen) {
  Display* display = X11Display();
  if (display == nullptr || window == nullptr || window->windowHandle() == nullptr) return;
  const auto xwindow = static_cast<::Window>(window->winId());
  const Atom state = Intern(display, "_NET_WM_STATE");
  const Atom full = Intern(display, "_NET_WM_STATE_FULLSCREEN");
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = xwindow;
  event.xclient.message_type = state;
  event.xclient.format = 32;
  event.xclient.data.l[0] = fullScreen ? 1 : 0;  // _NET_WM_STATE_ADD or _REMOVE
  event.xclient.data.l[1] = static_cast<long>(full);
  event.xclient.data.l[2] = 0;
  event.xclient.data.l[3] = 1;  // from a normal application
  // Sent to the root window with the substructure masks, which is where the window manager listens
  // for such requests; the window itself is only named in the event.
  XSendEvent(display, DefaultRootWindow(display), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &event);
  XFlush(display);
}

}  // namespace win32::detail
