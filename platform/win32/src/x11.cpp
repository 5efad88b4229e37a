// X11 access and focus for override-redirect windows.
#include "x11.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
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

namespace win32::detail {
namespace {

void FocusNow(Display* display, WId window) {
  // CurrentTime: the request is never older than the window manager's last focus change.
  XSetInputFocus(display, static_cast<::Window>(window), RevertToParent, CurrentTime);
  XFlush(display);
}

}  // namespace
}  // namespace win32::detail
