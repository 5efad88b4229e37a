// What needs a real X display: global hotkeys, the tray, the window manager's work area,
// maximising, closing, and exact placement. Run by run_on_xvfb.sh on Xvfb with openbox and a
// trayer tray across the top.
#include "test_support.h"

#include "tray.h"

#include <win32_qt.h>

#include <QApplication>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QWidget>

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <algorithm>

using namespace win32_test;

namespace {

constexpr UINT kTrayMessage = WM_USER + 1005;

Display* QtDisplay() {
  return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->display();
}

// Where the X server has the window, whatever Qt believes.
QPoint ServerPosition(HWND hwnd) {
  Display* display = QtDisplay();
  int x = 0;
  int y = 0;
  ::Window child = 0;
  XTranslateCoordinates(display, win32::WidgetFromHwnd(hwnd)->winId(), DefaultRootWindow(display),
                        0, 0, &x, &y, &child);
  return QPoint(x, y);
}

// The window's rectangle as the X server has it.
QRect ServerGeometry(HWND hwnd) {
  Display* display = QtDisplay();
  ::Window root = 0;
  int x = 0;
  int y = 0;
  unsigned width = 0;
  unsigned height = 0;
  unsigned border = 0;
  unsigned depth = 0;
  XGetGeometry(display, win32::WidgetFromHwnd(hwnd)->winId(), &root, &x, &y, &width, &height,
               &border, &depth);
  return QRect(ServerPosition(hwnd), QSize(static_cast<int>(width), static_cast<int>(height)));
}

QRect Rect(HWND hwnd) {
  RECT r{};
  GetWindowRect(hwnd, &r);
  return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

void Xdotool(const QStringList& arguments) {
  ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), arguments), 0)
      << arguments.join(' ').toStdString();
}

// A second X client, as another program holding keys would be.
class OtherClient {
 public:
  OtherClient() : display_(XOpenDisplay(nullptr)) {}
  ~OtherClient() {
    if (display_ != nullptr) XCloseDisplay(display_);
  }
  OtherClient(const OtherClient&) = delete;
  OtherClient& operator=(const OtherClient&) = delete;

  // Grabs the key and says whether the X server allowed it.
  bool Grab(KeySym keysym, unsigned modifiers) {
    static int error = 0;
    error = 0;
    XSync(display_, False);
    XErrorHandler previous = XSetErrorHandler([](Display*, XErrorEvent* e) {
      error = e->error_code;
      return 0;
    });
    XGrabKey(display_, XKeysymToKeycode(display_, keysym), modifiers, DefaultRootWindow(display_),
             False, GrabModeAsync, GrabModeAsync);
    XSync(display_, False);
    XSetErrorHandler(previous);
    return error == 0;
  }

 private:
  Display* display_;
};

// The window the pointer is over, the deepest one, as the X server sees it.
::Window WindowUnderPointer() {
  Display* display = QtDisplay();
  ::Window current = DefaultRootWindow(display);
  for (;;) {
    ::Window root = 0;
    ::Window child = 0;
    int rx = 0, ry = 0, wx = 0, wy = 0;
    unsigned mask = 0;
    if (!XQueryPointer(display, current, &root, &child, &rx, &ry, &wx, &wy, &mask) || child == 0)
      return current;
    current = child;
  }
}

// The X window of the tray icon that Qt embeds into the tray.
::Window TrayIconWindow() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (qstrcmp(widget->metaObject()->className(), "QSystemTrayIconSys") == 0)
      return static_cast<::Window>(widget->winId());
  }
  return 0;
}

NOTIFYICONDATAW TrayData(HWND hwnd) {
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof(data);
  data.hWnd = hwnd;
  data.uID = 102;
  data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  data.uCallbackMessage = kTrayMessage;
  wcscpy(data.szTip, L"微端");
  return data;
}

}  // namespace

TEST(X11Hotkeys, ArriveAsWmHotkeyWhateverTheLockKeys) {
  TestWindow window;
  ASSERT_TRUE(RegisterHotKey(window.hwnd(), 1, MOD_CONTROL | MOD_ALT, 'B'));
  struct Case {
    const char* name;
    const char* lockKey;  // toggled before, and back after
  };
  const Case cases[] = {
      {"plain", nullptr}, {"Num Lock on", "Num_Lock"}, {"Caps Lock on", "Caps_Lock"}};
  size_t expected = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.lockKey != nullptr) Xdotool({"key", c.lockKey});
    Xdotool({"key", "ctrl+alt+b"});
    ++expected;
    EXPECT_TRUE(PumpUntil([&] { return window.Count(WM_HOTKEY) == expected; }));
    if (c.lockKey != nullptr) Xdotool({"key", c.lockKey});
  }
  ASSERT_FALSE(window.ReceivedOf(WM_HOTKEY).empty());
  const Message hotkey = window.ReceivedOf(WM_HOTKEY).back();
  EXPECT_EQ(hotkey.wParam, WPARAM{1});
  EXPECT_EQ(LOWORD(hotkey.lParam), MOD_CONTROL | MOD_ALT);
  EXPECT_EQ(HIWORD(hotkey.lParam), 'B');
  // Other keys and other modifiers are not the hotkey.
  Xdotool({"key", "ctrl+b", "alt+b", "b"});
  TestWindow marker;
  PostMessageW(marker.hwnd(), WM_USER, 0, 0);
  ASSERT_TRUE(PumpUntil([&] { return marker.Count(WM_USER) == 1; }));
  EXPECT_EQ(window.Count(WM_HOTKEY), expected);
}

TEST(X11Hotkeys, NoRepeatDropsOnlyTheRepeatsOfAHeldKey) {
  TestWindow window;
  ASSERT_TRUE(RegisterHotKey(window.hwnd(), 2, MOD_CONTROL | MOD_ALT | MOD_NOREPEAT, 'B'));
  // Separate presses all count, however quickly they follow each other.
  for (size_t n = 1; n <= 3; ++n) {
    Xdotool({"key", "ctrl+alt+b"});
    EXPECT_TRUE(PumpUntil([&] { return window.Count(WM_HOTKEY) == n; }));
  }
  EXPECT_EQ(LOWORD(window.ReceivedOf(WM_HOTKEY).back().lParam), MOD_CONTROL | MOD_ALT)
      << "MOD_NOREPEAT is not reported back";
  // Held down: the X server repeats the key, and only the first press counts.
  Xdotool({"keydown", "ctrl+alt+b"});
  EXPECT_TRUE(PumpUntil([&] { return window.Count(WM_HOTKEY) == 4; }));
  Xdotool({"keyup", "ctrl+alt+b"});
  Xdotool({"key", "ctrl+alt+b"});
  EXPECT_TRUE(PumpUntil([&] { return window.Count(WM_HOTKEY) == 5; }));
}

TEST(X11Hotkeys, KeysAnotherProgramHoldsAreRefused) {
  TestWindow window;
  {
    OtherClient other;
    ASSERT_TRUE(other.Grab(XK_F9, ControlMask));
    SetLastError(0);
    EXPECT_FALSE(RegisterHotKey(window.hwnd(), 9, MOD_CONTROL, VK_F9));
    EXPECT_EQ(GetLastError(), DWORD{ERROR_HOTKEY_ALREADY_REGISTERED});
  }
  // The other program is gone: the keys are free.
  EXPECT_TRUE(
      PumpUntil([&] { return RegisterHotKey(window.hwnd(), 9, MOD_CONTROL, VK_F9) != FALSE; }));
  EXPECT_TRUE(UnregisterHotKey(window.hwnd(), 9));
}

TEST(X11Hotkeys, OneRegistrationPerIdAndKeysAndReleasedWithTheWindow) {
  auto window = std::make_unique<TestWindow>();
  const HWND hwnd = window->hwnd();
  ASSERT_TRUE(RegisterHotKey(hwnd, 1, MOD_CONTROL | MOD_SHIFT, 'Q'));
  EXPECT_FALSE(RegisterHotKey(hwnd, 1, MOD_CONTROL | MOD_SHIFT, 'W')) << "the same id";
  EXPECT_EQ(GetLastError(), DWORD{ERROR_HOTKEY_ALREADY_REGISTERED});
  EXPECT_FALSE(RegisterHotKey(hwnd, 2, MOD_CONTROL | MOD_SHIFT, 'Q')) << "the same keys";
  EXPECT_TRUE(UnregisterHotKey(hwnd, 1));
  EXPECT_FALSE(UnregisterHotKey(hwnd, 1));
  EXPECT_EQ(GetLastError(), DWORD{ERROR_HOTKEY_NOT_REGISTERED});

  ASSERT_TRUE(RegisterHotKey(hwnd, 3, MOD_CONTROL | MOD_SHIFT, 'Q'));
  OtherClient other;
  EXPECT_FALSE(other.Grab(XK_q, ControlMask | ShiftMask)) << "held by the layer";
  window.reset();
  EXPECT_TRUE(other.Grab(XK_q, ControlMask | ShiftMask)) << "released with the window";
}

TEST(X11Tray, IconsAreShownAndTheirClicksComeBack) {
  ASSERT_TRUE(PumpUntil([] { return QSystemTrayIcon::isSystemTrayAvailable(); }))
      << "trayer provides the notification area";
  auto window = std::make_unique<TestWindow>();
  NOTIFYICONDATAW data = TrayData(window->hwnd());
  data.hIcon = nullptr;  // no icon resource in this executable: an empty slot, as on Windows
  ASSERT_TRUE(Shell_NotifyIconW(NIM_ADD, &data));
  EXPECT_FALSE(Shell_NotifyIconW(NIM_ADD, &data)) << "one icon per window and id";
  // The tray embeds the icon and lays it out in its own time: wait until the pointer, put on the
  // icon's middle, is over the icon's window.
  QPoint centre;
  ASSERT_TRUE(PumpUntil([&] {
    const QRect where = win32::detail::TrayIconGeometry(window->hwnd(), 102);
    if (!where.isValid() || where.isEmpty() || TrayIconWindow() == 0) return false;
    centre = where.center();
    QProcess::execute(QStringLiteral("xdotool"),
                      {"mousemove", QString::number(centre.x()), QString::number(centre.y())});
    return WindowUnderPointer() == TrayIconWindow();
  }));
  struct Case {
    const char* name;
    QStringList click;
    LPARAM mouse;
  };
  const Case cases[] = {
      {"left", {"click", "1"}, WM_LBUTTONUP},
      {"right", {"click", "3"}, WM_RBUTTONUP},
      {"double", {"click", "--repeat", "2", "--delay", "60", "1"}, WM_LBUTTONDBLCLK},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    window->Forget();
    Xdotool(c.click);
    ASSERT_TRUE(PumpUntil([&] {
      for (const Message& m : window->ReceivedOf(kTrayMessage)) {
        if (m.lParam == c.mouse) return true;
      }
      return false;
    }));
    EXPECT_EQ(window->ReceivedOf(kTrayMessage).back().wParam, WPARAM{102});
  }
  wcscpy(data.szTip, L"changed");
  data.uFlags = NIF_TIP;
  EXPECT_TRUE(Shell_NotifyIconW(NIM_MODIFY, &data));
  data.uFlags = 0;
  EXPECT_TRUE(Shell_NotifyIconW(NIM_DELETE, &data));
  EXPECT_FALSE(Shell_NotifyIconW(NIM_DELETE, &data));

  ASSERT_TRUE(Shell_NotifyIconW(NIM_ADD, &data));
  EXPECT_EQ(win32::detail::TrayIconCount(), 1u);
  window.reset();
  EXPECT_EQ(win32::detail::TrayIconCount(), 0u) << "icons die with their window";
}

TEST(X11WindowManager, TheWorkAreaAndPlacementsFollowThePanel) {
  ASSERT_TRUE(PumpUntil([] {
    return QGuiApplication::primaryScreen()->availableGeometry().top() == 24;
  })) << "Qt reads _NET_WORKAREA";
  RECT wa{};
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &wa, 0));
  EXPECT_EQ(wa.top, 24);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 1024);

  TestWindow window({.style = WS_POPUP | WS_VISIBLE, .x = CW_USEDEFAULT, .width = CW_USEDEFAULT});
  EXPECT_EQ(Rect(window.hwnd()).topLeft(), QPoint(0, 24)) << "the work area's corner";
  WINDOWPLACEMENT placement{};
  placement.length = sizeof(placement);
  placement.showCmd = SW_SHOWNORMAL;
  placement.rcNormalPosition = RECT{10, 20, 210, 120};
  ASSERT_TRUE(SetWindowPlacement(window.hwnd(), &placement));
  EXPECT_EQ(Rect(window.hwnd()), QRect(10, 44, 200, 100));
  // The window manager answers the creation size too, and Qt may hear that answer after the
  // new position has reached the server; the placement is read once the server has the whole
  // rectangle and the layer has caught up with it.
  EXPECT_TRUE(PumpUntil([&] {
    return ServerGeometry(window.hwnd()) == QRect(10, 44, 200, 100) &&
           Rect(window.hwnd()) == QRect(10, 44, 200, 100);
  }));
  WINDOWPLACEMENT back{};
  ASSERT_TRUE(GetWindowPlacement(window.hwnd(), &back));
  EXPECT_EQ(back.rcNormalPosition.left, 10);
  EXPECT_EQ(back.rcNormalPosition.top, 20);
  EXPECT_EQ(back.rcNormalPosition.bottom, 120);
}

TEST(X11WindowManager, MaximiseAndRestore) {
  TestWindow window({.style = WS_POPUP | WS_VISIBLE | WS_OVERLAPPEDWINDOW,
                     .x = 100,
                     .y = 150,
                     .width = 400,
                     .height = 300});
  ASSERT_TRUE(PumpUntil([&] { return ServerPosition(window.hwnd()) == QPoint(100, 150); }));
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  window.Forget();
  ShowWindow(window.hwnd(), SW_MAXIMIZE);
  ASSERT_TRUE(PumpUntil([&] {
    auto sizes = window.ReceivedOf(WM_SIZE);
    return !sizes.empty() && sizes.back().wParam == SIZE_MAXIMIZED &&
           LOWORD(sizes.back().lParam) == area.width() && Rect(window.hwnd()) == area;
  }));
  WINDOWPLACEMENT placement{};
  GetWindowPlacement(window.hwnd(), &placement);
  EXPECT_EQ(placement.showCmd, UINT{SW_SHOWMAXIMIZED});
  EXPECT_EQ(placement.rcNormalPosition.top, 150 - area.top());
  ShowWindow(window.hwnd(), SW_RESTORE);
  ASSERT_TRUE(PumpUntil([&] {
    auto sizes = window.ReceivedOf(WM_SIZE);
    return sizes.back().wParam == SIZE_RESTORED && Rect(window.hwnd()) == QRect(100, 150, 400, 300);
  }));
}

TEST(X11WindowManager, AltF4IsTheWindowsWmClose) {
  TestWindow window({.style = WS_POPUP | WS_VISIBLE});
  ShowWindow(window.hwnd(), SW_SHOWNORMAL);
  ASSERT_TRUE(PumpUntil([&] { return GetActiveWindow() == window.hwnd(); }));
  Xdotool({"key", "alt+F4"});
  ASSERT_TRUE(PumpUntil([&] { return !IsWindow(window.hwnd()); }));
  EXPECT_EQ(window.Count(WM_CLOSE), 1u);
  EXPECT_EQ(window.Received({WM_CLOSE, WM_DESTROY, WM_NCDESTROY}),
            (std::vector<UINT>{WM_CLOSE, WM_DESTROY, WM_NCDESTROY}));
}

// A bar of the full-screen bar's size at the top of the screen, owned by `owner`.
WindowOptions BarOptions(HWND owner, DWORD exStyle) {
  return {.exStyle = exStyle,
          .style = WS_POPUP,
          .x = 535,
          .y = 0,
          .width = 210,
          .height = 34,
          .parent = owner};
}

TEST(X11ExactPlacement, KeepsItsPlaceAndTakesTheKeyboard) {
  // The full-screen bar: a topmost tool window that hides above the screen's top edge but for
  // its last row, and must see Esc.
  TestWindow owner({.style = WS_POPUP | WS_VISIBLE, .x = 0, .y = 0, .width = 1280, .height = 1024});
  // As in the game: the full-screen window is up and active before the bar comes (else the
  // window manager, focusing the new window, may take the focus back from the bar).
  ASSERT_TRUE(PumpUntil([&] { return GetActiveWindow() == owner.hwnd(); }));
  TestWindow bar(BarOptions(owner.hwnd(), WS_EX_TOOLWINDOW));
  ASSERT_TRUE(win32::SetExactPlacement(bar.hwnd(), true));
  SetWindowPos(bar.hwnd(), HWND_TOPMOST, 535, -33, 210, 34, SWP_SHOWWINDOW | SWP_NOACTIVATE);
  ShowWindow(bar.hwnd(), SW_SHOWNORMAL);
  EXPECT_TRUE(PumpUntil([&] { return ServerPosition(bar.hwnd()) == QPoint(535, -33); }));
  ASSERT_TRUE(PumpUntil([&] { return GetFocus() == bar.hwnd(); })) << "shown with activation";
  Xdotool({"key", "Escape"});
  EXPECT_TRUE(PumpUntil([&] {
    for (const Message& m : bar.ReceivedOf(WM_KEYDOWN)) {
      if (m.wParam == VK_ESCAPE) return true;
    }
    return false;
  }));
  // Revealed: one row up. Still exactly there.
  SetWindowPos(bar.hwnd(), HWND_TOPMOST, 535, -1, 210, 34, SWP_SHOWWINDOW | SWP_NOACTIVATE);
  EXPECT_TRUE(PumpUntil([&] { return ServerPosition(bar.hwnd()) == QPoint(535, -1); }));
  EXPECT_EQ(Rect(bar.hwnd()), QRect(535, -1, 210, 34));
}

TEST(X11ExactPlacement, AWindowThatNeverActivatesLeavesTheKeyboardWhereItWas) {
  // The full-screen bar as the game has it now: shown, shown again and clicked, it never takes
  // the keyboard from the full-screen window, whose keys go on arriving there.
  TestWindow owner({.style = WS_POPUP | WS_VISIBLE, .x = 0, .y = 0, .width = 1280, .height = 1024});
  ASSERT_TRUE(PumpUntil([&] { return GetActiveWindow() == owner.hwnd(); }));
  TestWindow bar(BarOptions(owner.hwnd(), WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE));
  ASSERT_TRUE(win32::SetExactPlacement(bar.hwnd(), true));
  ShowWindow(bar.hwnd(), SW_SHOW);
  SetWindowPos(bar.hwnd(), HWND_TOPMOST, 535, -1, 210, 34, SWP_SHOWWINDOW);
  ASSERT_TRUE(PumpUntil([&] { return ServerPosition(bar.hwnd()) == QPoint(535, -1); }));
  Xdotool({"mousemove", "600", "10", "click", "1"});
  ASSERT_TRUE(PumpUntil([&] { return bar.Count(WM_LBUTTONUP) > 0; }));
  Xdotool({"key", "a"});
  ASSERT_TRUE(PumpUntil([&] { return owner.Count(WM_KEYDOWN) > 0; }));
  EXPECT_EQ(bar.Count(WM_KEYDOWN), 0u);
  EXPECT_EQ(GetActiveWindow(), owner.hwnd());
  // The program may still hand it the keyboard itself.
  SetForegroundWindow(bar.hwnd());
  EXPECT_TRUE(PumpUntil([&] { return GetActiveWindow() == bar.hwnd(); }));
}

namespace {

bool SkipsTaskbar(HWND hwnd) {
  Display* display = QtDisplay();
  Atom type = 0;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  const Atom skip = XInternAtom(display, "_NET_WM_STATE_SKIP_TASKBAR", False);
  bool found = false;
  if (XGetWindowProperty(display, win32::WidgetFromHwnd(hwnd)->winId(),
                         XInternAtom(display, "_NET_WM_STATE", False), 0, 64, False, XA_ATOM, &type,
                         &format, &count, &after, &data) == Success &&
      data != nullptr) {
    const auto* atoms = reinterpret_cast<const Atom*>(data);
    found = std::find(atoms, atoms + count, skip) != atoms + count;
  }
  if (data != nullptr) XFree(data);
  return found;
}

}  // namespace

TEST(X11Taskbar, OnlyWindowsWindowsWouldShowThereHaveAnEntry) {
  TestWindow owner({.style = WS_POPUP | WS_VISIBLE, .x = 10, .y = 10, .width = 300, .height = 200});
  struct Case {
    const char* what;
    DWORD exStyle;
    bool owned;
    bool entry;
  } cases[] = {
      {"an owned window", 0, true, false},
      {"an owned window that asks for one", WS_EX_APPWINDOW, true, true},
      {"a tool window", WS_EX_TOOLWINDOW, false, false},
      {"a tool window that asks for one", WS_EX_TOOLWINDOW | WS_EX_APPWINDOW, false, true},
  };
  EXPECT_FALSE(SkipsTaskbar(owner.hwnd())) << "an unowned window";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestWindow window({.exStyle = c.exStyle,
                       .style = WS_POPUP | WS_VISIBLE,
                       .x = 50,
                       .y = 50,
                       .width = 100,
                       .height = 80,
                       .parent = c.owned ? owner.hwnd() : nullptr});
    ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(window.hwnd()); }));
    // Set before the window was mapped, and kept by the window manager.
    EXPECT_EQ(SkipsTaskbar(window.hwnd()), !c.entry);
  }
}
