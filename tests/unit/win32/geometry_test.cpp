// Places, sizes and states: WM_MOVE / WM_SIZE only on change, ShowWindow, SetWindowPos,
// styles and window placements.
#include "test_support.h"

#include "placement_math.h"

#include <win32_qt.h>

#include <QGuiApplication>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

using namespace win32_test;

namespace {

// Moves, shows, maximises and scales windows, then compares what the Win32 calls report with the
// messages received and, in places, with the Qt widget underneath. The window system may answer a
// change later, so tests wait for a state with PumpUntil, or use Flush to let late echoes in
// before counting. Messages from setup are dropped with Forget so that only the step under test is
// counted. Window rectangles are in screen coordinates, while placements are in workspace
// coordinates, measured from the work area's corner.
QRect Rect(HWND hwnd) {
  RECT r{};
  GetWindowRect(hwnd, &r);
  return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

// RECT has no equality operator, so rectangles are compared as QRect. Right and bottom are
// exclusive edges: {10, 16, 110, 66} becomes 100 by 50 at (10, 16).
QRect ToQRect(const RECT& r) { return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }

// Adds width and height instead of using QRect::right() and bottom(), which are one less than the
// exclusive edges a RECT needs. QRect(70, 80, 250, 150) becomes {70, 80, 320, 230}.
RECT ToRect(const QRect& r) { return RECT{r.x(), r.y(), r.x() + r.width(), r.y() + r.height()}; }

QRect WorkArea() { return QGuiApplication::primaryScreen()->availableGeometry(); }

}  // namespace

TEST(Geometry, MoveAndSizeAreReportedOnlyWhenTheyChange) {
  TestWindow window(
      {.style = WS_POPUP | WS_VISIBLE, .x = 10, .y = 20, .width = 300, .height = 200});
  // Flush comes before Forget, so that late echoes of the creation are dropped too and not counted
  // against the first step.
  Flush();
  window.Forget();
  struct Step {
    const char* name;
    std::function<void(HWND)> change;
    size_t moves;
    size_t sizes;
  };
  // The steps share one window, and each starts where the one before it ended: "MoveWindow to
  // where it is" is a non-change only because "both" has just put the window there.
  const Step steps[] = {
      {"the same place and size",
       [](HWND h) { SetWindowPos(h, nullptr, 10, 20, 300, 200, SWP_NOZORDER); }, 0, 0},
      {"a move", [](HWND h) { SetWindowPos(h, nullptr, 15, 25, 0, 0, SWP_NOSIZE | SWP_NOZORDER); },
       1, 0},
      {"a resize",
       [](HWND h) { SetWindowPos(h, nullptr, 0, 0, 310, 210, SWP_NOMOVE | SWP_NOZORDER); }, 0, 1},
      {"both", [](HWND h) { MoveWindow(h, 1, 2, 3, 4, TRUE); }, 1, 1},
      {"MoveWindow to where it is", [](HWND h) { MoveWindow(h, 1, 2, 3, 4, TRUE); }, 0, 0},
      {"neither asked",
       [](HWND h) { SetWindowPos(h, nullptr, 90, 90, 90, 90, SWP_NOMOVE | SWP_NOSIZE); }, 0, 0},
      {"shown again", [](HWND h) { ShowWindow(h, SW_SHOW); }, 0, 0},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.change(window.hwnd());
    // The program sees its own change at once...
    EXPECT_EQ(window.Count(WM_MOVE), step.moves);
    EXPECT_EQ(window.Count(WM_SIZE), step.sizes);
    // ...and the window system's echo of it adds nothing.
    Flush();
    EXPECT_EQ(window.Count(WM_MOVE), step.moves);
    EXPECT_EQ(window.Count(WM_SIZE), step.sizes);
    window.Forget();
  }
  // The values 90 in the "neither asked" step were ignored, so the place from "both" still stands.
  EXPECT_EQ(Rect(window.hwnd()), QRect(1, 2, 3, 4));
}

TEST(Geometry, ChangesFromOutsideAreReportedAndEchoesAreNot) {
  TestWindow window(
      {.style = WS_POPUP | WS_VISIBLE, .x = 10, .y = 20, .width = 300, .height = 200});
  Flush();
  window.Forget();
  QWidget* widget = win32::WidgetFromHwnd(window.hwnd());
  // A Qt move event for the place the window already reported: an echo.
  QMoveEvent echo(QPoint(10, 20), QPoint(10, 20));
  // sendEvent delivers the event before it returns, so the count can be checked without waiting.
  QCoreApplication::sendEvent(widget, &echo);
  QResizeEvent sizeEcho(QSize(300, 200), QSize(300, 200));
  QCoreApplication::sendEvent(widget, &sizeEcho);
  EXPECT_EQ(window.Count(WM_MOVE) + window.Count(WM_SIZE), 0u);
  // The user or the window manager moves it: reported once, with the new place.
  widget->move(40, 60);
  // Waiting for the first report is not enough: the Flush after it gives a duplicate time to
  // arrive before the count is checked again.
  EXPECT_TRUE(PumpUntil([&] { return window.Count(WM_MOVE) == 1; }));
  Flush();
  ASSERT_EQ(window.Count(WM_MOVE), 1u);
  EXPECT_EQ(GET_X_LPARAM(window.ReceivedOf(WM_MOVE)[0].lParam), 40);
  EXPECT_EQ(GET_Y_LPARAM(window.ReceivedOf(WM_MOVE)[0].lParam), 60);
  // Negative coordinates keep their sign through MAKELPARAM.
  widget->move(-33, -5);
  EXPECT_TRUE(PumpUntil([&] { return window.Count(WM_MOVE) == 2; }));
  // The macro reads the 16-bit half as signed. -33 travels as 65503, which is what LOWORD would
  // give back.
  EXPECT_EQ(GET_X_LPARAM(window.ReceivedOf(WM_MOVE)[1].lParam), -33);
  EXPECT_EQ(GET_Y_LPARAM(window.ReceivedOf(WM_MOVE)[1].lParam), -5);
}

TEST(Geometry, AHandlerThatPlacesItsWindowAgainDoesNotLoop) {
  // The game window lays itself out on every WM_MOVE and WM_SIZE, with SetWindowPos.
  int layouts = 0;
  TestWindow window({.style = WS_POPUP | WS_VISIBLE,
                     .handler = [&](HWND hwnd, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
                       if (msg == WM_MOVE || msg == WM_SIZE) {
                         ++layouts;
                         // Placing the window from within the handler sends further WM_MOVE and
                         // WM_SIZE messages into the same handler. The nesting ends because a call
                         // that changes nothing reports nothing.
                         SetWindowPos(hwnd, HWND_NOTOPMOST, 0, 0, 640, 480, 0);
                         ShowWindow(hwnd, SW_SHOW);
                       }
                       return std::nullopt;
                     }});
  Flush();
  EXPECT_EQ(Rect(window.hwnd()), QRect(0, 0, 640, 480));
  // Reset so that the bounds below cover the MoveWindow alone and not the layouts made during
  // creation.
  layouts = 0;
  MoveWindow(window.hwnd(), 5, 5, 100, 100, TRUE);
  Flush();
  EXPECT_EQ(Rect(window.hwnd()), QRect(0, 0, 640, 480));
  // MoveWindow changes both place and size, and the handler's correction changes both back, which
  // allows up to four layouts. How the nested reports combine is left open, but a loop would
  // exceed the upper bound.
  EXPECT_LE(layouts, 4);
  EXPECT_GE(layouts, 2);
}

TEST(Geometry, ShowWindowReturnsTheVisibilityBefore) {
  TestWindow window;
  struct Step {
    int cmd;
    BOOL returns;
    bool visible;
  };
  // The return value is the visibility before the call, not success, so each row's second value
  // matches the third value of the row before. The order of the rows therefore matters.
  const Step steps[] = {{SW_SHOW, FALSE, true},     {SW_SHOW, TRUE, true},
                        {SW_SHOWNA, TRUE, true},    {SW_HIDE, TRUE, false},
                        {SW_HIDE, FALSE, false},    {SW_SHOWNOACTIVATE, FALSE, true},
                        {SW_SHOWNORMAL, TRUE, true}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.cmd);
    EXPECT_EQ(ShowWindow(window.hwnd(), step.cmd), step.returns);
    EXPECT_EQ(IsWindowVisible(window.hwnd()) != FALSE, step.visible);
    // The WS_VISIBLE style bit has to follow the real visibility, since programs read either.
    EXPECT_EQ((static_cast<DWORD>(GetWindowLongW(window.hwnd(), GWL_STYLE)) & WS_VISIBLE) != 0,
              step.visible);
  }
}

TEST(Geometry, MaximiseMinimiseAndRestoreReportTheirSizes) {
  TestWindow window({.style = WS_POPUP | WS_VISIBLE | WS_OVERLAPPEDWINDOW,
                     .x = 50,
                     .y = 60,
                     .width = 400,
                     .height = 300});
  Flush();
  window.Forget();
  // Needs at least one WM_SIZE since the last Forget: back() on an empty list is undefined.
  auto lastSize = [&] { return window.ReceivedOf(WM_SIZE).back(); };

  ShowWindow(window.hwnd(), SW_MAXIMIZE);
  EXPECT_TRUE(IsZoomed(window.hwnd()));
  EXPECT_TRUE(GetWindowLongW(window.hwnd(), GWL_STYLE) & WS_MAXIMIZE);
  // The window manager may apply the size later, so the full work area is waited for before the
  // last WM_SIZE is examined.
  ASSERT_TRUE(PumpUntil([&] { return Rect(window.hwnd()) == WorkArea(); }));
  Flush();
  EXPECT_EQ(lastSize().wParam, WPARAM{SIZE_MAXIMIZED});
  EXPECT_EQ(LOWORD(lastSize().lParam), WorkArea().width());

  ShowWindow(window.hwnd(), SW_MINIMIZE);
  EXPECT_TRUE(IsIconic(window.hwnd()));
  EXPECT_EQ(lastSize().wParam, WPARAM{SIZE_MINIMIZED});
  // Restoring a window minimised from maximised brings it back maximised.
  ShowWindow(window.hwnd(), SW_RESTORE);
  EXPECT_FALSE(IsIconic(window.hwnd()));
  EXPECT_TRUE(IsZoomed(window.hwnd()));
  EXPECT_EQ(lastSize().wParam, WPARAM{SIZE_MAXIMIZED});

  // A second restore is needed, as the first only undid the minimising. The normal rectangle from
  // creation must have survived both states.
  ShowWindow(window.hwnd(), SW_RESTORE);
  EXPECT_FALSE(IsZoomed(window.hwnd()));
  ASSERT_TRUE(PumpUntil([&] { return Rect(window.hwnd()) == QRect(50, 60, 400, 300); }));
  Flush();
  EXPECT_EQ(lastSize().wParam, WPARAM{SIZE_RESTORED});
  EXPECT_EQ(LOWORD(lastSize().lParam), 400);
  EXPECT_EQ(HIWORD(lastSize().lParam), 300);
}

TEST(Geometry, SetWindowPosFlags) {
  TestWindow window({.x = 10, .y = 20, .width = 300, .height = 200});
  QWidget* widget = win32::WidgetFromHwnd(window.hwnd());
  // SWP_NOSIZE makes the 50 by 50 meaningless: the window moves to (1, 1), keeps 300 by 200 and is
  // shown by the same call.
  EXPECT_TRUE(SetWindowPos(window.hwnd(), nullptr, 1, 1, 50, 50,
                           SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW));
  EXPECT_TRUE(IsWindowVisible(window.hwnd()));
  EXPECT_EQ(Rect(window.hwnd()), QRect(1, 1, 300, 200));
  // The other way round: SWP_NOMOVE ignores the 7, 7 and only the size changes.
  EXPECT_TRUE(SetWindowPos(window.hwnd(), nullptr, 7, 7, 50, 60, SWP_NOMOVE | SWP_NOZORDER));
  EXPECT_EQ(Rect(window.hwnd()), QRect(1, 1, 50, 60));

  // Topmost and back, without the window disappearing on the way.
  EXPECT_TRUE(SetWindowPos(window.hwnd(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));
  EXPECT_TRUE(widget->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(GetWindowLongW(window.hwnd(), GWL_EXSTYLE) & WS_EX_TOPMOST);
  // Qt hides a widget when its window flags change, so staying visible means it was shown again as
  // part of the call.
  EXPECT_TRUE(widget->isVisible());
  EXPECT_EQ(Rect(window.hwnd()), QRect(1, 1, 50, 60));
  EXPECT_TRUE(SetWindowPos(window.hwnd(), HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));
  EXPECT_FALSE(widget->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_FALSE(GetWindowLongW(window.hwnd(), GWL_EXSTYLE) & WS_EX_TOPMOST);
  // SWP_NOZORDER leaves it alone whatever insertAfter says.
  EXPECT_TRUE(SetWindowPos(window.hwnd(), HWND_TOPMOST, 0, 0, 0, 0,
                           SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER));
  EXPECT_FALSE(widget->windowFlags() & Qt::WindowStaysOnTopHint);

  EXPECT_TRUE(SetWindowPos(window.hwnd(), nullptr, 0, 0, 0, 0,
                           SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_HIDEWINDOW));
  EXPECT_FALSE(IsWindowVisible(window.hwnd()));
  // One message for the show and one for the hide; the topmost changes in between must add none.
  EXPECT_EQ(window.Count(WM_SHOWWINDOW), 2u);
}

TEST(Geometry, StylesShowHideAndChangeTheKindOfWindow) {
  TestWindow window({.style = WS_POPUP | WS_VISIBLE | WS_OVERLAPPEDWINDOW, .x = 5, .y = 6});
  QWidget* widget = win32::WidgetFromHwnd(window.hwnd());
  const QRect before = Rect(window.hwnd());
  // The two style words differ in WS_VISIBLE among other bits, so writing one over the other must
  // also hide or show the window.
  const LONG windowed = static_cast<LONG>(0x96CF0000);  // the game window's styles
  const LONG fullScreen = static_cast<LONG>(0x86000000);
  // SetWindowLongW returns the value it replaces, so each call also checks what the previous one
  // stored. The casts to DWORD are there because these styles are negative as a LONG.
  EXPECT_EQ(static_cast<DWORD>(SetWindowLongW(window.hwnd(), GWL_STYLE, windowed)),
            DWORD{WS_POPUP | WS_VISIBLE | WS_OVERLAPPEDWINDOW});
  EXPECT_EQ(static_cast<DWORD>(SetWindowLongW(window.hwnd(), GWL_STYLE, fullScreen)), 0x96CF0000u);
  EXPECT_FALSE(IsWindowVisible(window.hwnd())) << "WS_VISIBLE went";
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(window.hwnd(), GWL_STYLE)), 0x86000000u);
  EXPECT_EQ(static_cast<DWORD>(SetWindowLongW(window.hwnd(), GWL_STYLE, windowed)), 0x86000000u);
  EXPECT_TRUE(IsWindowVisible(window.hwnd()));
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(window.hwnd(), GWL_STYLE)), 0x96CF0000u);

  // A tool window has no taskbar entry: Qt::Tool. Place and visibility stay.
  SetWindowLongW(window.hwnd(), GWL_EXSTYLE, WS_EX_TOOLWINDOW | WS_EX_WINDOWEDGE);
  EXPECT_EQ(widget->windowType(), Qt::Tool);
  EXPECT_TRUE(widget->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(IsWindowVisible(window.hwnd()));
  EXPECT_EQ(Rect(window.hwnd()), before);
  // The extended style is replaced as a whole: leaving out WS_EX_TOOLWINDOW turns the window back
  // into an ordinary one.
  SetWindowLongW(window.hwnd(), GWL_EXSTYLE, WS_EX_TOPMOST);
  EXPECT_EQ(widget->windowType(), Qt::Window);
  EXPECT_TRUE(widget->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(IsWindowVisible(window.hwnd()));
}

// Plain arithmetic, with no window involved: the origin is subtracted from each edge. A top of 40
// with an origin of 24 gives 16, and a bottom of 90 gives 66. Size never changes, and negative
// results are valid.
TEST(Geometry, WorkspaceConversions) {
  struct Case {
    RECT screen;
    POINT origin;
    RECT workspace;
  };
  const Case cases[] = {
      {{0, 0, 100, 50}, {0, 0}, {0, 0, 100, 50}},
      {{10, 40, 110, 90}, {0, 24}, {10, 16, 110, 66}},  // a panel at the top
      {{0, 0, 1280, 1024},
       {64, 0},
       {-64, 0, 1216, 1024}},  // at the left: the screen's corner is negative
      {{-5, -33, 205, 1}, {3, 4}, {-8, -37, 202, -3}},
  };
  for (const Case& c : cases) {
    const RECT w = win32::detail::ScreenToWorkspace(c.screen, c.origin);
    EXPECT_EQ(ToQRect(w), ToQRect(c.workspace));
    // Converting back with the same origin has to give the starting rectangle exactly.
    EXPECT_EQ(ToQRect(win32::detail::WorkspaceToScreen(w, c.origin)), ToQRect(c.screen));
  }
}

TEST(Geometry, PlacementRoundTrip) {
  TestWindow window({.style = WS_POPUP | WS_VISIBLE | WS_OVERLAPPEDWINDOW,
                     .x = 30,
                     .y = 40,
                     .width = 200,
                     .height = 100});
  const QPoint origin = WorkArea().topLeft();
  WINDOWPLACEMENT placement{};  // length left 0, as careless callers do
  ASSERT_TRUE(GetWindowPlacement(window.hwnd(), &placement));
  EXPECT_EQ(placement.length, sizeof(WINDOWPLACEMENT));
  EXPECT_EQ(placement.showCmd, UINT{SW_SHOWNORMAL});
  // Placements count from the work area's corner. With a work area starting at (0, 24), the window
  // at (30, 40) would be stored at (30, 16); the size is unaffected.
  EXPECT_EQ(ToQRect(placement.rcNormalPosition), QRect(30, 40, 200, 100).translated(-origin));

  // Maximised: the normal rectangle is the one a restore goes back to.
  WINDOWPLACEMENT maximised = placement;
  maximised.showCmd = SW_SHOWMAXIMIZED;
  maximised.rcNormalPosition = ToRect(QRect(70, 80, 250, 150));
  // The rectangle given here is not where the window goes now, since it is maximised at once. It
  // is kept for a later restore, and reading the placement back must return it rather than the
  // maximised bounds.
  ASSERT_TRUE(SetWindowPlacement(window.hwnd(), &maximised));
  EXPECT_TRUE(IsZoomed(window.hwnd()));
  ASSERT_TRUE(PumpUntil([&] { return Rect(window.hwnd()) == WorkArea(); }));
  WINDOWPLACEMENT readBack{};
  ASSERT_TRUE(GetWindowPlacement(window.hwnd(), &readBack));
  EXPECT_EQ(readBack.showCmd, UINT{SW_SHOWMAXIMIZED});
  EXPECT_EQ(ToQRect(readBack.rcNormalPosition), QRect(70, 80, 250, 150));

  // Changed while maximised: the restore goes to the new normal place.
  maximised.rcNormalPosition = ToRect(QRect(90, 95, 260, 160));
  ASSERT_TRUE(SetWindowPlacement(window.hwnd(), &maximised));
  ShowWindow(window.hwnd(), SW_RESTORE);
  // From workspace back to screen coordinates, the origin is added.
  const QRect expected = QRect(90, 95, 260, 160).translated(origin);
  ASSERT_TRUE(PumpUntil([&] { return Rect(window.hwnd()) == expected; }));
  Flush();
  // Checked again after the Flush, because a late answer from the window system could still move
  // the window away.
  EXPECT_EQ(Rect(window.hwnd()), expected);
  const Message last = window.ReceivedOf(WM_SIZE).back();
  EXPECT_EQ(last.wParam, WPARAM{SIZE_RESTORED});
  EXPECT_EQ(LOWORD(last.lParam), 260);

  // And back to where it was at first.
  ASSERT_TRUE(SetWindowPlacement(window.hwnd(), &placement));
  ASSERT_TRUE(PumpUntil([&] { return Rect(window.hwnd()) == QRect(30, 40, 200, 100); }));
}

TEST(Geometry, TheGameWindowsFullScreenRoundTrip) {
  // What the game window does to enter and leave full-screen mode, call by call.
  TestWindow game({.style = 0x96CF0000u, .x = 20, .y = 30, .width = 500, .height = 400});
  const HWND hwnd = game.hwnd();
  ShowWindow(hwnd, SW_MAXIMIZE);
  ASSERT_TRUE(PumpUntil([&] { return Rect(hwnd) == WorkArea(); }));

  RECT wa{};
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &wa, 0));
  WINDOWPLACEMENT windowed{};
  // Saved while the window is still maximised and before anything is changed, so it holds both
  // that state and the normal rectangle to return to.
  ASSERT_TRUE(GetWindowPlacement(hwnd, &windowed));
  const int cx = GetSystemMetrics(SM_CXSCREEN);
  const int cy = GetSystemMetrics(SM_CYSCREEN);
  WINDOWPLACEMENT full{};
  full.length = sizeof(full);
  full.showCmd = SW_SHOWNORMAL;
  // The negative corner cancels the workspace offset. With a work area at (0, 24) and a 1280 by
  // 1024 screen, this is {0, -24, 1280, 1000}, which lies at {0, 0, 1280, 1024} on the screen.
  full.rcNormalPosition = RECT{-wa.left, -wa.top, cx - wa.left, cy - wa.top};
  SetWindowPlacement(hwnd, &full);
  // SetWindowPos takes screen coordinates, so the same place is plain 0, 0 here.
  SetWindowPos(hwnd, HWND_NOTOPMOST, 0, 0, cx, cy, 0);
  SetWindowLongW(hwnd, GWL_STYLE, static_cast<LONG>(0x86000000));
  SetWindowPos(hwnd, HWND_NOTOPMOST, 0, 0, cx, cy, 0);
  // The style set above lacks WS_VISIBLE and has hidden the window, so it must be shown
  // explicitly.
  ShowWindow(hwnd, SW_SHOW);
  EXPECT_TRUE(IsWindowVisible(hwnd));
  EXPECT_FALSE(IsZoomed(hwnd)) << "full screen is a normal window of screen size";
  ASSERT_TRUE(PumpUntil([&] { return Rect(hwnd) == QRect(0, 0, cx, cy); }));

  SetWindowLongW(hwnd, GWL_STYLE, static_cast<LONG>(0x96CF0000));
  // The saved placement brings back the maximised state and also replaces the normal rectangle,
  // which had been overwritten with the full-screen one.
  SetWindowPlacement(hwnd, &windowed);
  EXPECT_TRUE(IsZoomed(hwnd)) << "maximised again on leaving";
  ASSERT_TRUE(PumpUntil([&] { return Rect(hwnd) == WorkArea(); }));
  ShowWindow(hwnd, SW_RESTORE);
  ASSERT_TRUE(PumpUntil([&] { return Rect(hwnd) == QRect(20, 30, 500, 400); }))
      << "and its place from before full screen is kept for the restore";
}

TEST(Geometry, ScreenMetricsAreThePrimaryScreens) {
  QScreen* screen = QGuiApplication::primaryScreen();
  RECT wa{};
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &wa, 0));
  EXPECT_EQ(ToQRect(wa), screen->availableGeometry());
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), screen->geometry().width());
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), screen->geometry().height());
  // A null output pointer is reported as a failure.
  EXPECT_FALSE(SystemParametersInfoW(SPI_GETWORKAREA, 0, nullptr, 0));
  POINT cursor{};
  EXPECT_TRUE(GetCursorPos(&cursor));
}

TEST(Geometry, AScaledWindowKeepsItsOwnPixelsForItselfItsChildrenAndWhatItOwns) {
  TestWindow owner(
      {.style = WS_POPUP | WS_VISIBLE, .x = 100, .y = 50, .width = 1400, .height = 900});
  TestWindow child({.style = WS_CHILD | WS_VISIBLE,
                    .x = 10,
                    .y = 20,
                    .width = 100,
                    .height = 50,
                    .parent = owner.hwnd()});
  // Both are refused: a child takes its scale from its top-level window, and a factor above 1 is
  // not accepted.
  EXPECT_FALSE(win32::SetWindowScale(child.hwnd(), 0.5));
  EXPECT_FALSE(win32::SetWindowScale(owner.hwnd(), 1.5));
  owner.Forget();
  ASSERT_TRUE(win32::SetWindowScale(owner.hwnd(), 0.5));
  Flush();
  // The program's sizes stay; the screen shows half of them, from the same corner.
  EXPECT_EQ(Rect(owner.hwnd()), QRect(100, 50, 1400, 900));
  RECT client{};
  GetClientRect(owner.hwnd(), &client);
  EXPECT_EQ(ToQRect(client), QRect(0, 0, 1400, 900));
  // The corner stays in screen pixels and only the size is scaled: 1400 * 0.5 = 700 and 900 * 0.5
  // = 450.
  EXPECT_EQ(win32::WidgetFromHwnd(owner.hwnd())->geometry(), QRect(100, 50, 700, 450));
  EXPECT_EQ(owner.Count(WM_SIZE), 0u);  // its size, as the program knows it, did not change
  EXPECT_EQ(win32::GetWindowScale(child.hwnd()), 0.5);
  // Its placement too is in its own pixels, and goes back where it came from.
  WINDOWPLACEMENT placement{};
  placement.length = sizeof(placement);
  ASSERT_TRUE(GetWindowPlacement(owner.hwnd(), &placement));
  const QPoint work = WorkArea().topLeft();
  // Only the corner is shifted by the work area; the size stays the program's 1400 by 900, not the
  // 700 by 450 on the screen.
  EXPECT_EQ(ToQRect(placement.rcNormalPosition), QRect(QPoint(100, 50) - work, QSize(1400, 900)));
  ASSERT_TRUE(SetWindowPlacement(owner.hwnd(), &placement));
  // Setting back what was just read must change nothing. Scaling twice would give 350 by 225 here.
  EXPECT_EQ(win32::WidgetFromHwnd(owner.hwnd())->geometry(), QRect(100, 50, 700, 450));

  // A child placed in the owner's pixels lands where the owner's drawing has that point.
  MoveWindow(child.hwnd(), 200, 100, 300, 60, TRUE);
  // For a child the position is scaled as well as the size: (200, 100) becomes (100, 50), and 300
  // by 60 becomes 150 by 30.
  EXPECT_EQ(win32::WidgetFromHwnd(child.hwnd())->geometry(), QRect(100, 50, 150, 30));
  POINT corner{0, 0};
  ClientToScreen(child.hwnd(), &corner);
  // The conversion stays in the program's pixels: 100 + 200 = 300 and 50 + 100 = 150. On the real
  // screen the child's corner is at (200, 100), and ScreenToClient has to undo the same mapping.
  EXPECT_EQ(QPoint(corner.x, corner.y), QPoint(300, 150));
  ScreenToClient(child.hwnd(), &corner);
  EXPECT_EQ(QPoint(corner.x, corner.y), QPoint(0, 0));

  // A window it owns shares its scale and is placed about its corner: an offset from the
  // owner's corner in the owner's pixels, as the launcher places its login page.
  TestWindow owned(
      {.style = WS_POPUP, .x = 100, .y = 50, .width = 640, .height = 480, .parent = owner.hwnd()});
  EXPECT_EQ(win32::GetWindowScale(owned.hwnd()), 0.5);
  owned.Forget();
  // Only the distance from the owner's corner is scaled, not the whole position: 484 becomes 242
  // and 218 becomes 109, so the widget stands at (342, 159). The size goes from 900 by 650 to 450
  // by 325.
  SetWindowPos(owned.hwnd(), nullptr, 100 + 484, 50 + 218, 900, 650, SWP_NOZORDER);
  EXPECT_EQ(win32::WidgetFromHwnd(owned.hwnd())->geometry(), QRect(100 + 242, 50 + 109, 450, 325));
  EXPECT_EQ(Rect(owned.hwnd()), QRect(100 + 484, 50 + 218, 900, 650));
  ASSERT_EQ(owned.ReceivedOf(WM_SIZE).size(), 1u);
  // Messages carry the program's unscaled numbers, in agreement with GetWindowRect.
  EXPECT_EQ(owned.ReceivedOf(WM_SIZE)[0].lParam, MAKELPARAM(900, 650));
  ASSERT_EQ(owned.ReceivedOf(WM_MOVE).size(), 1u);
  EXPECT_EQ(owned.ReceivedOf(WM_MOVE)[0].lParam, MAKELPARAM(100 + 484, 50 + 218));

  // The owner moves (a drag): the same offset follows it.
  SetWindowPos(owner.hwnd(), nullptr, 300, 250, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  // The owner is moved first because the offset is measured from its current corner. From (300,
  // 250) the same 484, 218 puts the widget at (542, 359).
  SetWindowPos(owned.hwnd(), nullptr, 300 + 484, 250 + 218, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  EXPECT_EQ(win32::WidgetFromHwnd(owned.hwnd())->geometry(), QRect(300 + 242, 250 + 109, 450, 325));
}

TEST(Geometry, SetWindowPosPutsAWindowWithACaptionExactlyWhereItIsAsked) {
  // As Windows' own: fitting a window to the work area is the caller's business.
  const QRect area = WorkArea();
  TestWindow window({.style = WS_POPUP | WS_CAPTION | WS_VISIBLE,
                     .x = area.x(),
                     .y = area.y(),
                     .width = 200,
                     .height = 100});
  // Starts outside the work area's corner and passes its far edges too, by 360 across and 270
  // down, so fitting the window to any side would show up in the comparison.
  const QRect larger(area.x() - 40, area.y() - 30, area.width() + 400, area.height() + 300);
  SetWindowPos(window.hwnd(), HWND_TOP, larger.x(), larger.y(), larger.width(), larger.height(),
               SWP_SHOWWINDOW);
  EXPECT_EQ(Rect(window.hwnd()), larger);
  ASSERT_FALSE(window.ReceivedOf(WM_SIZE).empty());
  EXPECT_EQ(window.ReceivedOf(WM_SIZE).back().lParam, MAKELPARAM(larger.width(), larger.height()));
  // Half of the 300-wide window lies to the left of the work area, and it must not be pushed back
  // in.
  SetWindowPos(window.hwnd(), nullptr, area.x() - 150, area.y() + 20, 300, 200, SWP_NOZORDER);
  EXPECT_EQ(Rect(window.hwnd()), QRect(area.x() - 150, area.y() + 20, 300, 200));
}
