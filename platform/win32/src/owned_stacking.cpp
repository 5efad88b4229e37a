// Window managers keep a transient window above its owner when they map it and when the owner
// is activated, but not on every restack: openbox, asked to activate a window that is already
// the active one (a second launch of the program, a pager, a taskbar click), raises that window
// alone and leaves the windows it owns beneath it. Nothing tells a client that its window was
// restacked except the window manager's stacking list on the root window, so the layer watches
// that and restacks what fell below its owner.
#include "owned_stacking.h"

#include "registry.h"
#include "x11.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <algorithm>
#include <vector>

// Last: Xlib's macros (None, Bool, ...) would break the Qt headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace win32::detail {
namespace {

constexpr const char* kStackingList = "_NET_CLIENT_LIST_STACKING";

// A shown top-level window's X id, 0 for anything else.
Window ShownTopLevel(const RecordPtr& record) {
  QWidget* widget = record ? record->widget : nullptr;
  if (widget == nullptr || !widget->isWindow() || !widget->testAttribute(Qt::WA_WState_Created) ||
      widget->isHidden() || widget->isMinimized())
    return 0;
  return static_cast<Window>(widget->winId());
}

// Asks the window manager to put `window` directly above `sibling` (EWMH _NET_RESTACK_WINDOW,
// as a pager asks), rather than raising it to the top: above other programs' windows too.
void RestackAbove(Display* display, Window window, Window sibling) {
  XEvent event = {};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "_NET_RESTACK_WINDOW", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = 2;  // source: a pager
  event.xclient.data.l[1] = static_cast<long>(sibling);
  event.xclient.data.l[2] = Above;
  XSendEvent(display, DefaultRootWindow(display), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &event);
}

void PutOwnedWindowsBackAbove(Display* display) {
  // The managed windows from the bottom of the stack to its top.
  const std::vector<Window> order = RootWindowList(display, kStackingList);
  auto position = [&order](Window w) {
    return w == 0 ? order.end() : std::find(order.begin(), order.end(), w);
  };
  bool asked = false;
  for (const RecordPtr& record : AllRecords()) {
    if (record->owner == nullptr) continue;
    const Window owned = ShownTopLevel(record);
    const Window owner = ShownTopLevel(FindRecord(record->owner));
    const auto ownedAt = position(owned), ownerAt = position(owner);
    if (ownedAt == order.end() || ownerAt == order.end() || ownedAt > ownerAt) continue;
    RestackAbove(display, owned, owner);
    asked = true;
  }
  if (asked) XFlush(display);
}

class StackingWatch final : public QAbstractNativeEventFilter {
 public:
  StackingWatch(Display* display, Atom property, Window root)
      : display_(display), property_(property), root_(root) {}

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
    if (eventType != "xcb_generic_event_t") return false;
    auto* event = static_cast<xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7F) != XCB_PROPERTY_NOTIFY) return false;
    auto* change = reinterpret_cast<xcb_property_notify_event_t*>(event);
    if (change->window == root_ && change->atom == property_) {
      PutOwnedWindowsBackAbove(display_);
    }
    return false;  // Qt watches the root's properties too
  }

 private:
  Display* const display_;
  const Atom property_;
  const Window root_;
};

}  // namespace

void KeepOwnedWindowsAboveOwners() {
  static bool watching = false;
  Display* display = X11Display();
  if (watching || display == nullptr || qGuiApp == nullptr) return;
  watching = true;
  const Window root = DefaultRootWindow(display);
  // Added to what Qt already asked of the root window: the mask is one per client.
  XWindowAttributes attributes{};
  XGetWindowAttributes(display, root, &attributes);
  XSelectInput(display, root, attributes.your_event_mask | PropertyChangeMask);
  XFlush(display);
  // Lives as long as the process: Qt keeps a pointer to it.
  qGuiApp->installNativeEventFilter(
      new StackingWatch(display, XInternAtom(display, kStackingList, False), root));
}

}  // namespace win32::detail
