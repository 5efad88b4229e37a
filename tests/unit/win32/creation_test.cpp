// Creating and destroying windows: the message sequences, owners, children and re-entrancy.
#include "test_support.h"

#include <win32_qt.h>

#include <QApplication>
#include <QCoreApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

using namespace win32_test;

namespace {

// Creates windows through TestWindow, whose procedure records what it receives and lets a test's
// handler answer first; an empty answer passes the message on. The tests then compare the recorded
// order with the sequence expected of Windows, using the list below to filter out unrelated
// messages. Creation runs inside the TestWindow constructor, so a handler must capture whatever
// can be seen only at that time. A handle dies as soon as its window is destroyed, while its
// QWidget waits for a deferred delete, so tests deliver those events by hand before checking that
// the widget has gone.
const std::vector<UINT> kLifecycle = {WM_NCCREATE, WM_CREATE,    WM_SIZE,      WM_MOVE,
                                      WM_DESTROY,  WM_NCDESTROY, WM_SHOWWINDOW};

// Collects destroy messages from the log that the windows share, because one window's own record
// cannot show the order between windows. Take the log's size before the action and pass it as the
// start: earlier entries are skipped, and a start equal to the size gives an empty result.
std::vector<std::pair<HWND, UINT>> LoggedLifecycle(size_t from) {
  std::vector<std::pair<HWND, UINT>> result;
  for (size_t i = from; i < MessageLog().size(); ++i) {
    const Message& m = MessageLog()[i];
    if (m.msg == WM_DESTROY || m.msg == WM_NCDESTROY) result.emplace_back(m.hwnd, m.msg);
  }
  return result;
}

}  // namespace

// The handler runs before the constructor returns, so it stores its findings in optionals that are
// checked afterwards; an optional left empty means WM_CREATE never arrived.
TEST(Creation, SendsNcCreateCreateSizeMoveThenShows) {
  std::optional<RECT> rectDuringCreate;
  std::optional<CREATESTRUCTW> create;
  TestWindow window(
      {.style = WS_POPUP | WS_VISIBLE,
       .x = 30,
       .y = 40,
       .width = 320,
       .height = 240,
       .handler = [&](HWND hwnd, UINT msg, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
         if (msg == WM_CREATE) {
           // The structure is copied because lParam is good only while the message is handled. The
           // copy is shallow: lpszName still points at the title text, which has to outlive
           // creation for the check below.
           create = *reinterpret_cast<CREATESTRUCTW*>(lParam);
           RECT r;
           GetWindowRect(hwnd, &r);
           rectDuringCreate = r;
           EXPECT_FALSE(IsWindowVisible(hwnd)) << "shown only after creation";
         }
         return std::nullopt;
       },
       .title = L"Orvenhal"});
  ASSERT_NE(window.hwnd(), nullptr);
  // WM_SHOWWINDOW comes last even though WS_VISIBLE was in the style from the start.
  EXPECT_EQ(window.Received(kLifecycle),
            (std::vector<UINT>{WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW}));
  const Message size = window.ReceivedOf(WM_SIZE).at(0);
  EXPECT_EQ(size.wParam, WPARAM{SIZE_RESTORED});
  EXPECT_EQ(LOWORD(size.lParam), 320);
  EXPECT_EQ(HIWORD(size.lParam), 240);
  const Message move = window.ReceivedOf(WM_MOVE).at(0);
  EXPECT_EQ(GET_X_LPARAM(move.lParam), 30);
  EXPECT_EQ(GET_Y_LPARAM(move.lParam), 40);
  // Must stay an ASSERT: the lines below dereference both optionals.
  ASSERT_TRUE(rectDuringCreate && create);
  EXPECT_EQ(rectDuringCreate->left, 30);
  // The right edge is exclusive: 30 + 320 = 350.
  EXPECT_EQ(rectDuringCreate->right, 350);
  EXPECT_EQ(create->cx, 320);
  // The creation parameter is the TestWindow's own address, the same value that GWLP_USERDATA
  // holds later.
  EXPECT_EQ(create->lpCreateParams, &window);
  EXPECT_STREQ(create->lpszName, L"Orvenhal");
  EXPECT_TRUE(IsWindowVisible(window.hwnd()));
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(window.hwnd(), GWL_STYLE)) & WS_VISIBLE,
            DWORD{WS_VISIBLE});
  // Frameless top-level windows: the skin draws the caption.
  QWidget* widget = win32::WidgetFromHwnd(window.hwnd());
  ASSERT_NE(widget, nullptr);
  EXPECT_TRUE(widget->isWindow());
  EXPECT_TRUE(widget->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(win32::HwndFromWidget(widget), window.hwnd());
}

// Neither the size asked for at creation nor the step to the new one is reported separately: a
// single WM_SIZE carries the final 500 by 400.
TEST(Creation, ResizingDuringCreateIsReportedOnceAtTheEnd) {
  // The kit sizes its window from the skin while WM_CREATE runs.
  TestWindow window({.handler = [](HWND hwnd, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (msg == WM_CREATE) SetWindowPos(hwnd, nullptr, 0, 0, 500, 400, SWP_NOMOVE | SWP_NOZORDER);
    return std::nullopt;
  }});
  const auto sizes = window.ReceivedOf(WM_SIZE);
  ASSERT_EQ(sizes.size(), 1u);
  EXPECT_EQ(LOWORD(sizes[0].lParam), 500);
  EXPECT_EQ(HIWORD(sizes[0].lParam), 400);
}

// The answer that refuses creation depends on the message. FALSE to WM_NCCREATE ends it before
// WM_CREATE, so there is no WM_DESTROY either, only WM_NCDESTROY; -1 to WM_CREATE brings both
// destroy messages.
TEST(Creation, FailuresGiveNullAndTheMessagesWindowsSends) {
  struct Case {
    const char* name;
    UINT refuse;
    LRESULT answer;
    std::vector<UINT> expected;
  };
  const Case cases[] = {
      {"WM_NCCREATE FALSE", WM_NCCREATE, FALSE, {WM_NCCREATE, WM_NCDESTROY}},
      {"WM_CREATE -1", WM_CREATE, -1, {WM_NCCREATE, WM_CREATE, WM_DESTROY, WM_NCDESTROY}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HWND seen = nullptr;
    TestWindow window(
        {.handler = [&](HWND hwnd, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
          // Creation returns null here, so the handler is the one place where the handle can be
          // learned. It is kept to show that a window did exist and is dead afterwards.
          seen = hwnd;
          if (msg == c.refuse) return c.answer;
          return std::nullopt;
        }});
    EXPECT_EQ(window.hwnd(), nullptr);
    EXPECT_EQ(window.Received(kLifecycle), c.expected);
    EXPECT_NE(seen, nullptr);
    EXPECT_FALSE(IsWindow(seen));
  }
}

TEST(Creation, DefaultPlaceIsTheWorkAreaCornerAndDefaultSize640x480) {
  // With CW_USEDEFAULT as x, Windows ignores y, and with it as width, ignores height; the zeros
  // here are not a place or a size.
  TestWindow window({.x = CW_USEDEFAULT, .y = 0, .width = CW_USEDEFAULT, .height = 0});
  RECT rect;
  ASSERT_TRUE(GetWindowRect(window.hwnd(), &rect));
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_EQ(rect.left, area.left());
  EXPECT_EQ(rect.top, area.top());
  EXPECT_EQ(rect.right - rect.left, 640);
  EXPECT_EQ(rect.bottom - rect.top, 480);
}

// Each error code is read straight after the call that failed, since a later call may overwrite
// it.
TEST(Creation, BadArgumentsAreRefused) {
  SetLastError(0);
  EXPECT_EQ(CreateWindowExW(0, L"NoSuchClass", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                            nullptr, nullptr),
            nullptr);
  EXPECT_EQ(GetLastError(), DWORD{ERROR_CANNOT_FIND_WND_CLASS});
  TestWindow orphan({.style = WS_CHILD});
  EXPECT_EQ(orphan.hwnd(), nullptr);
  EXPECT_EQ(GetLastError(), DWORD{ERROR_TLW_WITH_WSCHILD});
  // A handle that was valid once and is now dead gives a different error from the missing parent
  // above, so the two cases need separate checks.
  TestWindow deadParent;
  const HWND dead = deadParent.hwnd();
  DestroyWindow(dead);
  TestWindow child({.style = WS_CHILD, .parent = dead});
  EXPECT_EQ(child.hwnd(), nullptr);
  EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_WINDOW_HANDLE});

  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = DefWindowProcW;
  wc.lpszClassName = L"Win32TestWindow";  // the helpers' class, registered already
  // Zero is the failure value, as a registered class gets a non-zero atom. The class exists by now
  // because windows of it were made above.
  EXPECT_EQ(RegisterClassExW(&wc), 0);
  EXPECT_EQ(GetLastError(), DWORD{ERROR_CLASS_ALREADY_EXISTS});
  WNDCLASSEXW info{};
  EXPECT_TRUE(GetClassInfoExW(nullptr, L"win32testwindow", &info)) << "class names ignore case";
  EXPECT_NE(info.lpfnWndProc, nullptr);
}

// The worked numbers all start from a parent at (100, 50) and a child at (5, 7) inside it.
TEST(Creation, ChildWindowsAreChildWidgetsInParentCoordinates) {
  TestWindow parent({.style = WS_POPUP | WS_VISIBLE, .x = 100, .y = 50});
  TestWindow child({.style = WS_CHILD | WS_VISIBLE,
                    .x = 5,
                    .y = 7,
                    .width = 50,
                    .height = 40,
                    .parent = parent.hwnd()});
  TestWindow hidden({.style = WS_CHILD, .parent = parent.hwnd()});
  ASSERT_NE(child.hwnd(), nullptr);
  QWidget* widget = win32::WidgetFromHwnd(child.hwnd());
  EXPECT_EQ(widget->parentWidget(), win32::WidgetFromHwnd(parent.hwnd()));
  EXPECT_FALSE(widget->isWindow());
  EXPECT_EQ(GetParent(child.hwnd()), parent.hwnd());
  EXPECT_TRUE(IsWindowVisible(child.hwnd()));
  // A child without WS_VISIBLE stays hidden although its parent is shown.
  EXPECT_FALSE(IsWindowVisible(hidden.hwnd()));
  const Message move = child.ReceivedOf(WM_MOVE).at(0);
  EXPECT_EQ(GET_X_LPARAM(move.lParam), 5) << "a child's WM_MOVE is in its parent's coordinates";
  RECT rect;
  GetWindowRect(child.hwnd(), &rect);
  // The window rectangle is in screen coordinates: 100 + 5 = 105 and 50 + 7 = 57.
  EXPECT_EQ(rect.left, 105);
  EXPECT_EQ(rect.top, 57);
  POINT point{1, 2};
  ASSERT_TRUE(ClientToScreen(child.hwnd(), &point));
  // The child's point (1, 2) plus its screen corner (105, 57) gives (106, 59). Taking off the
  // parent's corner (100, 50) then leaves (6, 9), which is the child's offset plus the point.
  EXPECT_EQ(point.x, 106);
  EXPECT_EQ(point.y, 59);
  ASSERT_TRUE(ScreenToClient(parent.hwnd(), &point));
  EXPECT_EQ(point.x, 6);
  EXPECT_EQ(point.y, 9);
}

TEST(Creation, OwnedWindowsStayAboveAndAreDestroyedFirstWithTheirOwner) {
  auto owner = std::make_unique<TestWindow>(WindowOptions{.style = WS_POPUP | WS_VISIBLE});
  const HWND ownerHwnd = owner->hwnd();
  TestWindow child({.style = WS_CHILD | WS_VISIBLE, .parent = ownerHwnd});
  // Created with the child as "parent": the owner is the child's top-level window.
  TestWindow owned({.style = WS_POPUP | WS_VISIBLE, .parent = child.hwnd()});
  ASSERT_NE(owned.hwnd(), nullptr);
  EXPECT_EQ(GetWindow(owned.hwnd(), GW_OWNER), ownerHwnd);
  EXPECT_EQ(GetParent(owned.hwnd()), ownerHwnd) << "GetParent gives a pop-up's owner";
  QWidget* ownedWidget = win32::WidgetFromHwnd(owned.hwnd());
  QWidget* ownerWidget = win32::WidgetFromHwnd(ownerHwnd);
  EXPECT_TRUE(ownedWidget->isWindow());
  ASSERT_NE(ownedWidget->windowHandle(), nullptr);
  // The transient parent is how Qt tells the window system to keep one top-level window above
  // another.
  EXPECT_EQ(ownedWidget->windowHandle()->transientParent(), ownerWidget->windowHandle());
  // Hiding the owner leaves an owned window where it is, as on Windows.
  ShowWindow(ownerHwnd, SW_HIDE);
  EXPECT_TRUE(IsWindowVisible(owned.hwnd()));

  // Marked after all three windows exist, so the comparison below covers the teardown alone.
  const size_t from = MessageLog().size();
  // A QPointer clears itself when its object is deleted, so it can be asked later without touching
  // freed memory.
  QPointer<QWidget> ownedAlive = ownedWidget;
  // The owned window goes completely before the owner hears of its own end. The child goes between
  // the owner's WM_DESTROY and WM_NCDESTROY, so the owner can still reach its children while
  // handling WM_DESTROY.
  owner.reset();
  EXPECT_FALSE(IsWindow(owned.hwnd()));
  EXPECT_FALSE(IsWindow(child.hwnd()));
  const std::vector<std::pair<HWND, UINT>> expected = {
      {owned.hwnd(), WM_DESTROY}, {owned.hwnd(), WM_NCDESTROY}, {ownerHwnd, WM_DESTROY},
      {child.hwnd(), WM_DESTROY}, {child.hwnd(), WM_NCDESTROY}, {ownerHwnd, WM_NCDESTROY}};
  EXPECT_EQ(LoggedLifecycle(from), expected);
  // No event loop runs at this point, so the deferred deletes have to be delivered explicitly.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(ownedAlive.isNull()) << "the widgets go too";
}

TEST(Creation, DestroyingItselfFromItsOwnProcedureIsSafe) {
  int destroyCalls = 0;
  TestWindow window({.style = WS_POPUP | WS_VISIBLE,
                     .handler = [&](HWND hwnd, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
                       if (msg == WM_USER) {
                         EXPECT_TRUE(DestroyWindow(hwnd));
                         EXPECT_FALSE(IsWindow(hwnd));
                         // Answering here keeps the message from going on to default handling for
                         // a window that no longer exists.
                         return 0;
                       }
                       if (msg == WM_DESTROY) {
                         ++destroyCalls;
                         // The nested call reports success but sends no second WM_DESTROY;
                         // otherwise this handler would call itself without end. The count of 1
                         // below checks that.
                         EXPECT_TRUE(DestroyWindow(hwnd)) << "again while going: no-op";
                       }
                       return std::nullopt;
                     }});
  QPointer<QWidget> widget = win32::WidgetFromHwnd(window.hwnd());
  SendMessageW(window.hwnd(), WM_USER, 0, 0);
  EXPECT_EQ(destroyCalls, 1);
  EXPECT_FALSE(IsWindow(window.hwnd()));
  // The message may have come through the widget itself, so deleting it inside the handler would
  // pull the object out from under running code.
  ASSERT_FALSE(widget.isNull()) << "deleted later, not under its own handler";
  EXPECT_FALSE(widget->isVisible());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(widget.isNull());
}

// Closing through Qt has to become a question to the window procedure, which may refuse. The
// handler reads the flag by reference, so changing it later changes the answer.
TEST(Creation, TheWindowManagersCloseIsWmClose) {
  bool allowClose = false;
  TestWindow window({.style = WS_POPUP | WS_VISIBLE,
                     .handler = [&](HWND, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
                       // Returning 0 counts as handled, so the default procedure, which destroys a
                       // window on WM_CLOSE, is not reached.
                       if (msg == WM_CLOSE && !allowClose) return 0;  // refused
                       return std::nullopt;
                     }});
  QWidget* widget = win32::WidgetFromHwnd(window.hwnd());
  widget->close();  // as the window manager's close button does
  EXPECT_EQ(window.Count(WM_CLOSE), 1u);
  EXPECT_TRUE(IsWindow(window.hwnd()));
  EXPECT_TRUE(widget->isVisible()) << "Qt did not close it behind the procedure's back";
  allowClose = true;
  widget->close();
  EXPECT_FALSE(IsWindow(window.hwnd()));
}

TEST(Creation, AttachedWidgetsGetHandlesThatDieWithThem) {
  TestWindow parent({.style = WS_POPUP | WS_VISIBLE});
  struct Case {
    const char* name;
    bool byDestroyWindow;
  };
  // The two ways differ in timing: deleting the widget ends its handle within the delete, while
  // DestroyWindow ends the handle at once and the widget only when deferred deletes are delivered.
  for (Case c : {Case{"deleted by its owner", false}, Case{"DestroyWindow", true}}) {
    SCOPED_TRACE(c.name);
    QPointer<QWidget> view = new QWidget;
    HWND hwnd = win32::AttachChildWidget(view, parent.hwnd(), L"BrowserView", 2, 32, 100, 80);
    ASSERT_NE(hwnd, nullptr);
    EXPECT_EQ(view->parentWidget(), win32::WidgetFromHwnd(parent.hwnd()));
    EXPECT_EQ(view->geometry(), QRect(2, 32, 100, 80));
    EXPECT_TRUE(view->isVisible());
    EXPECT_TRUE(MoveWindow(hwnd, 3, 33, 90, 70, TRUE));
    EXPECT_EQ(view->geometry(), QRect(3, 33, 90, 70));
    EXPECT_TRUE(SetWindowTextW(hwnd, L"page title"));
    EXPECT_EQ(view->windowTitle(), QStringLiteral("page title"));
    wchar_t title[32];
    // The returned length leaves out the terminating null: "page title" has 10 characters.
    EXPECT_EQ(GetWindowTextW(hwnd, title, 32), 10);
    EXPECT_EQ(GetParent(hwnd), parent.hwnd());
    EXPECT_EQ(win32::AttachChildWidget(view, parent.hwnd(), L"BrowserView", 0, 0, 1, 1), nullptr)
        << "a widget gets one handle";
    if (c.byDestroyWindow) {
      EXPECT_TRUE(DestroyWindow(hwnd));
      EXPECT_FALSE(IsWindow(hwnd)) << "dead at once";
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      EXPECT_TRUE(view.isNull());
    } else {
      delete view.data();
      EXPECT_FALSE(IsWindow(hwnd));
    }
  }
  // Children are destroyed with their parent, attached ones included.
  QPointer<QWidget> view = new QWidget;
  HWND hwnd = win32::AttachChildWidget(view, parent.hwnd(), L"BrowserView", 0, 0, 10, 10);
  DestroyWindow(parent.hwnd());
  EXPECT_FALSE(IsWindow(hwnd));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(view.isNull());
}

TEST(Creation, UserDataAndProcedureSlots) {
  TestWindow window;
  // The helpers' procedure keeps its object in GWLP_USERDATA, as the kit does.
  EXPECT_EQ(GetWindowLongPtrW(window.hwnd(), GWLP_USERDATA), reinterpret_cast<LONG_PTR>(&window));
  // Static because a lambda that captures cannot become a WNDPROC. The assignment that follows
  // resets the count if the test runs more than once in a process.
  static int subclassCalls = 0;
  subclassCalls = 0;
  static WNDPROC original = nullptr;
  WNDPROC subclass = [](HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) -> LRESULT {
    ++subclassCalls;
    return CallWindowProcW(original, hwnd, msg, wParam, lParam);
  };
  // The previous procedure must be stored before the next message arrives, since the subclass
  // forwards to it without a check.
  original = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(window.hwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(subclass)));
  ASSERT_NE(original, nullptr);
  window.Forget();
  SendMessageW(window.hwnd(), WM_USER + 5, 0, 0);
  EXPECT_EQ(subclassCalls, 1);
  EXPECT_EQ(window.Count(WM_USER + 5), 1u) << "the original procedure still runs";
  // Zero may also be a genuine value from GetWindowLongW, so only the error code tells a bad index
  // apart, and it has to be cleared first.
  SetLastError(0);
  EXPECT_EQ(GetWindowLongW(window.hwnd(), 12345), 0);
  EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_INDEX});
}
