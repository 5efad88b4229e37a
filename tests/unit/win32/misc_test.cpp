// Icons, the tray and hotkeys without a desktop, message boxes, rectangles, the command line,
// instance handles, last error and calls from other threads.
#include "test_support.h"

#include "command_line.h"
#include "tray.h"

#include <win32_qt.h>

#include <QIcon>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QWidget>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace win32_test;

TEST(Icons, LoadIconReadsTheExecutablesIconResources) {
  // MAKEINTRESOURCEW packs the number into the pointer itself, so there is no string behind it to
  // read.
  const HICON png = LoadIconW(nullptr, MAKEINTRESOURCEW(102));
  ASSERT_NE(png, nullptr);
  EXPECT_EQ(LoadIconW(nullptr, MAKEINTRESOURCEW(102)), png) << "one handle per icon";
  // "#102" is the text spelling of the same numeric id and must lead to the same handle.
  EXPECT_EQ(LoadIconW(nullptr, L"#102"), png);
  ASSERT_NE(win32::IconFromHandle(png), nullptr);
  // Asking for a pixmap makes Qt decode the image, so a handle around unreadable data would fail
  // here.
  EXPECT_FALSE(win32::IconFromHandle(png)->pixmap(32, 32).isNull());
  const HICON svg = LoadIconW(nullptr, MAKEINTRESOURCEW(103));
  ASSERT_NE(svg, nullptr);
  EXPECT_NE(svg, png);
  EXPECT_FALSE(win32::IconFromHandle(svg)->pixmap(32, 32).isNull());
  SetLastError(0);
  EXPECT_EQ(LoadIconW(nullptr, MAKEINTRESOURCEW(999)), nullptr);
  EXPECT_EQ(GetLastError(), DWORD{ERROR_FILE_NOT_FOUND});
  EXPECT_EQ(win32::IconFromHandle(nullptr), nullptr);
}

TEST(Icons, WmSetIconSetsTheWindowIcon) {
  TestWindow window({.style = WS_POPUP | WS_VISIBLE});
  const HICON icon = LoadIconW(nullptr, MAKEINTRESOURCEW(102));
  QWidget* widget = win32::WidgetFromHwnd(window.hwnd());
  // No icon was set before, so the previous one is reported as 0.
  EXPECT_EQ(SendMessageW(window.hwnd(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon)), 0);
  EXPECT_FALSE(widget->windowIcon().isNull());
  // A null icon clears the current one and returns its handle, which leaves the widget without an
  // icon.
  EXPECT_EQ(SendMessageW(window.hwnd(), WM_SETICON, ICON_BIG, 0), reinterpret_cast<LRESULT>(icon))
      << "the previous icon comes back";
  EXPECT_TRUE(widget->windowIcon().isNull());
}

TEST(Tray, NoTrayMeansNoIcon) {
  TestWindow window;
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof(data);
  data.hWnd = window.hwnd();
  data.uID = 102;
  data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  data.uCallbackMessage = WM_USER + 1005;
  data.hIcon = LoadIconW(nullptr, MAKEINTRESOURCEW(102));
  wcscpy(data.szTip, L"微端");
  // The refusals below are only right without a tray, so the test stops here if the platform has
  // one.
  ASSERT_FALSE(QSystemTrayIcon::isSystemTrayAvailable()) << "offscreen has no tray";
  EXPECT_FALSE(Shell_NotifyIconW(NIM_ADD, &data));
  // A refused NIM_ADD must leave no entry behind; NIM_MODIFY and NIM_DELETE then fail because
  // there is nothing to act on.
  EXPECT_EQ(win32::detail::TrayIconCount(), 0u);
  EXPECT_FALSE(Shell_NotifyIconW(NIM_MODIFY, &data));
  EXPECT_FALSE(Shell_NotifyIconW(NIM_DELETE, &data));
  EXPECT_FALSE(Shell_NotifyIconW(NIM_ADD, nullptr));
}

TEST(Hotkeys, WithoutX11RegistrationFailsCleanly) {
  TestWindow window;
  SetLastError(0);
  EXPECT_FALSE(RegisterHotKey(window.hwnd(), 1, MOD_CONTROL | MOD_ALT, 'B'));
  EXPECT_EQ(GetLastError(), DWORD{ERROR_NOT_SUPPORTED});
  // The failed registration kept nothing under id 1, so there is nothing to remove.
  EXPECT_FALSE(UnregisterHotKey(window.hwnd(), 1));
}

TEST(MessageBox, WritesCaptionAndTextToStandardError) {
  // Capturing has to begin before the call, as the text is written while MessageBoxW runs.
  testing::internal::CaptureStderr();
  EXPECT_EQ(
      MessageBoxW(nullptr, L"皮肤文件缺失: skin/FormLogin.xml", L"Orvenhal", MB_OK | MB_ICONERROR),
      IDOK);
  const std::string written = testing::internal::GetCapturedStderr();
  // One line in UTF-8: caption, colon, space, text and a newline. The icon flag leaves no trace in
  // it.
  EXPECT_EQ(written, "Orvenhal: 皮肤文件缺失: skin/FormLogin.xml\n");
}

TEST(Rects, SetOffsetAndPointInside) {
  RECT r;
  ASSERT_TRUE(SetRect(&r, 0, 0, 210, 34));
  // Both corners move by the same amount: 0 + 535 = 535 and 210 + 535 = 745 across, 0 - 33 = -33
  // and 34 - 33 = 1 down.
  ASSERT_TRUE(OffsetRect(&r, 535, -33));
  EXPECT_EQ(r.left, 535);
  EXPECT_EQ(r.top, -33);
  EXPECT_EQ(r.right, 745);
  EXPECT_EQ(r.bottom, 1);
  struct Case {
    POINT p;
    BOOL inside;
  };
  // The left and top edges belong to the rectangle, the right and bottom ones do not: x = 744 is
  // inside and 745 outside, y = 0 inside and 1 outside.
  const Case cases[] = {{{535, -33}, TRUE},
                        {{744, 0}, TRUE},
                        {{745, 0}, FALSE},
                        {{600, 1}, FALSE},
                        {{534, 0}, FALSE}};
  for (const Case& c : cases) EXPECT_EQ(PtInRect(&r, c.p), c.inside) << c.p.x << "," << c.p.y;
  EXPECT_FALSE(PtInRect(nullptr, POINT{0, 0}));
  EXPECT_FALSE(SetRect(nullptr, 0, 0, 0, 0));
}

TEST(CommandLine, QuotedAsWindowsReadsItBack) {
  // argv starts with the program name as in main, and the expected line leaves it out.
  struct Case {
    std::vector<const char*> argv;
    std::wstring line;
  };
  const Case cases[] = {
      {{"orvenhal"}, L""},
      {{"orvenhal", "--a", "b"}, L"--a b"},
      {{"orvenhal", "with space"}, L"\"with space\""},
      {{"orvenhal", "say \"hi\""}, L"\"say \\\"hi\\\"\""},
      {{"orvenhal", "C:\\dir\\", "x y\\"}, L"C:\\dir\\ \"x y\\\\\""},
      {{"orvenhal", ""}, L"\"\""},
      {{"orvenhal", "微端"}, L"微端"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(win32::detail::BuildCommandLine(static_cast<int>(c.argv.size()), c.argv.data()),
              c.line);
  }
}

TEST(Instance, CarriesTheArguments) {
  char a0[] = "/opt/orvenhal/orvenhal";
  char a1[] = "--type=renderer";
  // Ends in a null pointer like the argv of main, and the copy must end the same way, as the check
  // of index 2 shows.
  char* argv[] = {a0, a1, nullptr};
  HINSTANCE instance = win32::CreateInstance(2, argv);
  a1[0] = 'X';  // the handle has its own copy
  ASSERT_NE(instance, nullptr);
  ASSERT_EQ(win32::ArgumentCount(instance), 2);
  EXPECT_STREQ(win32::Arguments(instance)[0], "/opt/orvenhal/orvenhal");
  EXPECT_STREQ(win32::Arguments(instance)[1], "--type=renderer");
  EXPECT_EQ(win32::Arguments(instance)[2], nullptr);
  // A value that CreateInstance never returned counts no arguments instead of being followed as a
  // pointer.
  EXPECT_EQ(win32::ArgumentCount(reinterpret_cast<HINSTANCE>(0x1234)), 0);
  EXPECT_EQ(win32::Arguments(nullptr), nullptr);
  wchar_t path[MAX_PATH];
  EXPECT_GT(GetModuleFileNameW(instance, path, MAX_PATH), 0u);
}

TEST(Threads, LastErrorBelongsToEachThread) {
  // The new thread starts at 0 despite the 5 set here, and its own 7 must not replace that 5.
  SetLastError(5);
  std::thread other([] {
    EXPECT_EQ(GetLastError(), DWORD{0});
    SetLastError(7);
  });
  other.join();
  EXPECT_EQ(GetLastError(), DWORD{5});
}

TEST(Threads, WindowCallsFromAnotherThreadRunOnTheMainThread) {
  TestWindow window({.style = WS_POPUP | WS_VISIBLE});
  std::atomic<bool> done{false};
  // Plain variables are enough: the other thread writes them, and join puts those writes before
  // the reads below.
  RECT seen{};
  DWORD error = 0;
  std::thread other([&] {
    MoveWindow(window.hwnd(), 11, 12, 130, 140, TRUE);
    GetWindowRect(window.hwnd(), &seen);
    SetLastError(0);
    IsWindowVisible(reinterpret_cast<HWND>(0x20));
    // Read inside the thread, because the last error is kept per thread and would not be visible
    // after the join.
    error = GetLastError();  // errors of the main thread's work come back to the caller
    done = true;
  });
  // The calls above wait for the main thread to carry them out, so it must pump until they are
  // through.
  EXPECT_TRUE(PumpUntil([&] { return done.load(); }));
  other.join();
  EXPECT_EQ(seen.left, 11);
  // Top plus height: 12 + 140 = 152.
  EXPECT_EQ(seen.bottom, 152);
  EXPECT_EQ(error, DWORD{ERROR_INVALID_WINDOW_HANDLE});
  // Nothing clears the record after creation, so the count covers the window's whole life and not
  // just MoveWindow.
  EXPECT_EQ(window.Count(WM_MOVE), 2u);
}

TEST(Threads, AThreadMessageReachesOnlyTheMainThreadsQueue) {
  // The main thread's queue knows its id once that thread has used it.
  MSG msg{};
  PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);
  const DWORD main = GetCurrentThreadId();
  ASSERT_TRUE(PostThreadMessageW(main, WM_USER + 7, 3, 4));
  // With the same number as lower and upper bound, only this message is taken and others stay
  // queued.
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_USER + 7, WM_USER + 7, PM_REMOVE));
  EXPECT_EQ(msg.hwnd, nullptr);
  EXPECT_EQ(msg.wParam, WPARAM{3});
  EXPECT_EQ(msg.lParam, LPARAM{4});

  SetLastError(0);
  // An id other than the main thread's has no queue here, so the post is refused.
  EXPECT_FALSE(PostThreadMessageW(main + 1, WM_USER + 7, 0, 0));
  EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_THREAD_ID});
  // From another thread, to the main one: queued there, as on Windows.
  std::thread other([main] { EXPECT_TRUE(PostThreadMessageW(main, WM_USER + 8, 5, 0)); });
  other.join();
  // The post finished before the join, so the message is already queued and no waiting is needed.
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_USER + 8, WM_USER + 8, PM_REMOVE));
  EXPECT_EQ(msg.wParam, WPARAM{5});
}
