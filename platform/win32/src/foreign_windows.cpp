#include "foreign_windows.h"

#include <QString>
#include <QWidget>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>

#include <xcb/xcb.h>

#include <win32_qt.h>

#include "messages.h"
#include "registry.h"
#include "thread.h"
#include "x11.h"

// Last: Xlib's macros (None, Bool, ...) would break the Qt headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace win32::detail {
namespace {

constexpr const char* kClassProperty = "_QT_WIN32_LAYER_CLASS";
constexpr const char* kPostedMessage = "_QT_WIN32_LAYER_POSTED_MESSAGE";

Window XidOf(HWND hwnd) {
  return static_cast<Window>(reinterpret_cast<uintptr_t>(hwnd) & ~kForeignHandleBit);
}

HWND HandleOf(Window xid) {
  return reinterpret_cast<HWND>(static_cast<uintptr_t>(xid) | kForeignHandleBit);
}

// A text property of a window (UTF-8 or Latin-1), empty if it has none.
std::string TextProperty(Display* display, Window window, const char* name, bool utf8) {
  const Atom property = XInternAtom(display, name, False);
  const Atom type = utf8 ? XInternAtom(display, "UTF8_STRING", False) : XA_STRING;
  Atom actualType = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::string text;
  if (XGetWindowProperty(display, window, property, 0, 4096, False, type, &actualType, &format,
                         &count, &after, &data) == Success &&
      data != nullptr && format == 8) {
    text.assign(reinterpret_cast<const char*>(data), count);
  }
  if (data != nullptr) XFree(data);
  return text;
}

std::wstring TitleOf(Display* display, Window window) {
  std::string title = TextProperty(display, window, "_NET_WM_NAME", true);
  if (title.empty())
    return QString::fromLatin1(TextProperty(display, window, "WM_NAME", false)).toStdWString();
  return QString::fromUtf8(title).toStdWString();
}

// The window manager's list of the windows it manages (shown or minimised), oldest first.
std::vector<Window> ManagedWindows(Display* display) {
  return RootWindowList(display, "_NET_CLIENT_LIST");
}

// Top-level windows of this program that the window manager does not manage (hidden ones):
// the root's children that carry the class property.
std::vector<Window> HiddenMarkedWindows(Display* display, const std::vector<Window>& managed) {
  std::vector<Window> windows;
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0) {
    return windows;
  }
  const Atom property = XInternAtom(display, kClassProperty, False);
  for (unsigned int i = 0; i < count; ++i) {
    if (std::find(managed.begin(), managed.end(), children[i]) != managed.end()) continue;
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, children[i], property, 0, 0, False, AnyPropertyType, &type,
                           &format, &items, &after, &data) == Success &&
        type != 0) {
      windows.push_back(children[i]);
    }
    if (data != nullptr) XFree(data);
  }
  if (children != nullptr) XFree(children);
  return windows;
}

// The messages each window lets other processes post to it (main thread).
std::map<HWND, std::set<UINT>>& AllowedFromOutside() {
  static auto* allowed = new std::map<HWND, std::set<UINT>>;
  return *allowed;
}

QWidget* OwnTopLevel(Window xid) {
  for (const RecordPtr& record : AllRecords()) {
    if (record->widget != nullptr && record->widget->isWindow() &&
        record->widget->testAttribute(Qt::WA_WState_Created) &&
        static_cast<Window>(record->widget->winId()) == xid)
      return record->widget;
  }
  return nullptr;
}

// Turns the client messages that ForeignPostMessageW sends into posted messages of the window
// they were sent to. Main thread; one instance for the life of the process.
class PostedMessageFilter final : public QAbstractNativeEventFilter {
 public:
  explicit PostedMessageFilter(uint32_t atom) : atom_(atom) {}
  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
    if (eventType != "xcb_generic_event_t") return false;
    auto* event = static_cast<xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7F) != XCB_CLIENT_MESSAGE) return false;
    auto* client = reinterpret_cast<xcb_client_message_event_t*>(event);
    if (client->type != atom_ || client->format != 32) return false;
    const UINT msg = client->data.data32[0];
    QWidget* widget = OwnTopLevel(client->window);
    const HWND target = widget != nullptr ? win32::HwndFromWidget(widget) : nullptr;
    auto allowed = AllowedFromOutside().find(target);
    if (msg >= WM_USER && target != nullptr && allowed != AllowedFromOutside().end() &&
        allowed->second.count(msg) != 0) {
      Enqueue(target, msg, client->data.data32[1],
              static_cast<LPARAM>(static_cast<int32_t>(client->data.data32[2])));
    }
    return true;
  }

 private:
  const uint32_t atom_;
};

void ListenForPostedMessages(Display* display) {
  static bool listening = false;
  if (listening || qGuiApp == nullptr) return;
  listening = true;
  // Lives as long as the process: Qt keeps a pointer to it.
  qGuiApp->installNativeEventFilter(
      new PostedMessageFilter(static_cast<uint32_t>(XInternAtom(display, kPostedMessage, False))));
}

bool IsOwnWindow(Window xid) {
  for (const RecordPtr& record : AllRecords()) {
    if (record->widget != nullptr && record->widget->isWindow() &&
        record->widget->testAttribute(Qt::WA_WState_Created) &&
        static_cast<Window>(record->widget->winId()) == xid)
      return true;
  }
  return false;
}

}  // namespace

void MarkWindowClass(QWidget* window, const std::wstring& className) {
  Display* display = X11Display();
  if (display == nullptr || window == nullptr) return;
  const QByteArray utf8 = QString::fromStdWString(className).toUtf8();
  XChangeProperty(display, static_cast<Window>(window->winId()),
                  XInternAtom(display, kClassProperty, False),
                  XInternAtom(display, "UTF8_STRING", False), 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(utf8.constData()), utf8.size());
  XFlush(display);
  // A marked window can be found by another process, which may then post to it.
  ListenForPostedMessages(display);
}

BOOL ForeignPostMessageW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Display* display = X11Display();
  if (display == nullptr || msg < WM_USER) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  XEvent event = {};
  event.xclient.type = ClientMessage;
  event.xclient.window = XidOf(hwnd);
  event.xclient.message_type = XInternAtom(display, kPostedMessage, False);
  event.xclient.format = 32;
  // 32 bits each on the wire: enough for the program's own messages and their arguments.
  event.xclient.data.l[0] = static_cast<long>(msg);
  event.xclient.data.l[1] = static_cast<long>(wParam);
  event.xclient.data.l[2] = static_cast<long>(lParam);
  // No event mask: the event goes to the client that made the window, whatever it selected.
  const Status sent = XSendEvent(display, XidOf(hwnd), False, 0, &event);
  XFlush(display);
  return sent != 0 ? TRUE : FALSE;
}

BOOL ForeignIsWindowVisible(HWND hwnd) {
  Display* display = X11Display();
  if (display == nullptr) return FALSE;
  // Managed by the window manager means shown or minimised: visible, as Windows counts it.
  for (Window w : ManagedWindows(display)) {
    if (w == XidOf(hwnd)) return TRUE;
  }
  return FALSE;
}

int ForeignGetWindowText(HWND hwnd, LPWSTR buffer, int maxCount) {
  Display* display = X11Display();
  if (display == nullptr || buffer == nullptr || maxCount <= 0) return 0;
  const std::wstring title = TitleOf(display, XidOf(hwnd));
  const int n = static_cast<int>(std::min<size_t>(title.size(), maxCount - 1));
  title.copy(buffer, n);
  buffer[n] = L'\0';
  return n;
}

BOOL ForeignSetForegroundWindow(HWND hwnd) {
  Display* display = X11Display();
  if (display == nullptr) return FALSE;
  // The window manager activates (and un-minimises) it on a request as a pager would send it.
  XEvent event = {};
  event.xclient.type = ClientMessage;
  event.xclient.window = XidOf(hwnd);
  event.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = 2;  // source: a pager, which window managers always obey
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, DefaultRootWindow(display), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &event);
  XRaiseWindow(display, XidOf(hwnd));
  XFlush(display);
  return TRUE;
}

}  // namespace win32::detail

using namespace win32::detail;

HWND FindWindowExW(HWND parent, HWND childAfter, LPCWSTR className, LPCWSTR windowName) {
  WIN32_ON_MAIN_THREAD(FindWindowExW(parent, childAfter, className, windowName));
  Display* display = X11Display();
  if (parent != nullptr || display == nullptr) return nullptr;
  bool passed = childAfter == nullptr;
  // Shown or minimised windows first, then the program's hidden ones, as Windows finds hidden
  // windows too.
  std::vector<Window> candidates = ManagedWindows(display);
  const std::vector<Window> hidden = HiddenMarkedWindows(display, candidates);
  candidates.insert(candidates.end(), hidden.begin(), hidden.end());
  for (Window w : candidates) {
    if (!passed) {
      passed = HandleOf(w) == childAfter;
      continue;
    }
    if (IsOwnWindow(w)) continue;  // this process's windows are found by their own handles
    if (className != nullptr &&
        QString::fromUtf8(TextProperty(display, w, kClassProperty, true)).toStdWString() !=
            className)
      continue;
    if (windowName != nullptr && TitleOf(display, w) != windowName) continue;
    return HandleOf(w);
  }
  return nullptr;
}

BOOL ChangeWindowMessageFilterEx(HWND hwnd, UINT message, DWORD action, PCHANGEFILTERSTRUCT) {
  WIN32_ON_MAIN_THREAD(ChangeWindowMessageFilterEx(hwnd, message, action, nullptr));
  if (hwnd == nullptr || IsForeignHandle(hwnd) || !IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  std::set<UINT>& allowed = AllowedFromOutside()[hwnd];
  switch (action) {
    case MSGFLT_ALLOW:
      allowed.insert(message);
      return TRUE;
    case MSGFLT_DISALLOW:
      allowed.erase(message);
      return TRUE;
    case MSGFLT_RESET:
      allowed.clear();
      return TRUE;
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
  }
}
