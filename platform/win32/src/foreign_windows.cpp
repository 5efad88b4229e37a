#include "foreign_windows.h"

#include <QString>
#include <QWidget>

#include <algorithm>
#include <string>
#include <vector>

#include "registry.h"
#include "thread.h"
#include "x11.h"

// Last: Xlib's macros (None, Bool, ...) would break the Qt headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace win32::detail {
namespace {

constexpr const char* kClassProperty = "_ORVENHAL_WIN32_CLASS";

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
  std::vector<Window> windows;
  const Atom property = XInternAtom(display, "_NET_CLIENT_LIST", False);
  Atom actualType = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, DefaultRootWindow(display), property, 0, 65536, False, XA_WINDOW,
                         &actualType, &format, &count, &after, &data) == Success &&
      data != nullptr && format == 32) {
    const auto* ids = reinterpret_cast<const unsigned long*>(data);
    windows.assign(ids, ids + count);
  }
  if (data != nullptr) XFree(data);
  return windows;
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
  for (Window w : ManagedWindows(display)) {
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

HWND FindWindowW(LPCWSTR className, LPCWSTR windowName) {
  return FindWindowExW(nullptr, nullptr, className, windowName);
}
