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
  FocusOnExpose(QWindow* window, QWidget* widget) : QObject(window), widget_(widget) {
    window->installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
      if (Display* display = X11Display(); display != nullptr && widget_) {
        FocusNow(display, widget_->winId());
      }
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

#include <vector>

namespace win32::detail {
namespace {

void FocusNow(Display* display, WId window) {
  // CurrentTime: the request is never older than the window manager's last focus change.
  XSetInputFocus(display, static_cast<::Window>(window), RevertToParent, CurrentTime);
  XFlush(display);
}

Atom Intern(Display* display, const char* name) { return XInternAtom(display, name, False); }

}  // namespace

bool IsXWayland() {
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

namespace {

// A format-32 property of the root window, up to `count` values; empty when it is not there or
// of another type.
std::vector<long> RootProperty(Display* display, const char* name, Atom type, long count) {
  Atom actualType = 0;
  int format = 0;
  unsigned long got = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  const int status =
      XGetWindowProperty(display, DefaultRootWindow(display), Intern(display, name), 0, count,
                         False, type, &actualType, &format, &got, &after, &data);
  std::vector<long> values;
  if (status == Success && data != nullptr && actualType == type && format == 32) {
    // Format 32 properties come as longs, whatever their width on the wire.
    const auto* longs = reinterpret_cast<const long*>(data);
    values.assign(longs, longs + got);
  }
  if (data != nullptr) XFree(data);
  return values;
}

}  // namespace

bool X11WorkArea(QRect* area) {
  Display* display = X11Display();
  if (display == nullptr || area == nullptr) return false;
  const std::vector<long> values = RootProperty(display, "_NET_WORKAREA", XA_CARDINAL, 4);
  if (values.size() < 4) return false;
  *area = QRect(static_cast<int>(values[0]), static_cast<int>(values[1]),
                static_cast<int>(values[2]), static_cast<int>(values[3]));
  return area->isValid();
}

unsigned long X11ActiveWindow() {
  Display* display = X11Display();
  if (display == nullptr) return 0;
  const std::vector<long> values = RootProperty(display, "_NET_ACTIVE_WINDOW", XA_WINDOW, 1);
  return values.size() == 1 ? static_cast<unsigned long>(values[0]) : 0;
}

bool IconifyX11Window(QWidget* window) {
  Display* display = X11Display();
  if (display == nullptr || window == nullptr || window->windowHandle() == nullptr) return false;
  const bool sent =
      XIconifyWindow(display, static_cast<::Window>(window->winId()), DefaultScreen(display)) != 0;
  XFlush(display);
  return sent;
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
  XSendEvent(display, DefaultRootWindow(display), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &event);
  XFlush(display);
}

}  // namespace win32::detail
