// Skinned windows made through the win32 layer: creation from a skin, clicks and their default
// handling, hover and pushed states, hit testing, sizing and centring.
#include <QToolTip>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "kit_test_support.h"

namespace {

using kit_test::Narrow;
using kit_test::PumpUntil;
using kit_test::SkinWindow;

// The rectangle starts zeroed, so a failed GetClientRect yields 0 x 0 rather than stray values.
SIZE ClientSize(HWND hwnd) {
  RECT rc{};
  GetClientRect(hwnd, &rc);
  return SIZE{rc.right - rc.left, rc.bottom - rc.top};
}

// Holds one window per test. hwnd is a plain copy of the handle and keeps its value after the
// window is destroyed, which lets a test ask IsWindow about a window that is gone. Tests that
// build their own window leave the pointer empty, and TearDown copes with that.
class WindowTest : public testing::Test {
 protected:
  // May be called repeatedly in one test: the assignment destroys the previous window object
  // before the new window is created. A failed creation is reported with EXPECT because ASSERT
  // cannot be used in a function that returns a value.
  SkinWindow& Open(const wchar_t* skin = L"good.xml",
                   DWORD style = WS_VISIBLE | WS_OVERLAPPEDWINDOW) {
    window = std::make_unique<SkinWindow>(skin);
    hwnd = window->CreateOn(style);
    EXPECT_NE(hwnd, nullptr) << Narrow(CPaintManagerUI::GetLastSkinError());
    return *window;
  }
  // The name must exist in the open skin, since the lookup result is dereferenced at once. A
  // control that is not a button gives null.
  CButtonUI* Button(LPCTSTR name) {
    return static_cast<CButtonUI*>(window->Manager().FindControl(name)->GetInterface(L"Button"));
  }
  void TearDown() override {
    window.reset();  // destroys a window still open
  }
  std::unique_ptr<SkinWindow> window;
  HWND hwnd = nullptr;
};

TEST_F(WindowTest, CreateBuildsTheSkinSizesTheWindowThenInitialises) {
  // InitWindow runs inside CreateOn, before the test gets the handle back. The probe therefore
  // stores what it sees in members, and the test checks them afterwards.
  struct Probe : SkinWindow {
    Probe() : SkinWindow(L"good.xml") {}
    void InitWindow() override {
      // By now the controls exist and the window has the skin's size.
      foundClose = m_PaintManager.FindControl(L"closebtn") != nullptr;
      sizeAtInit = ClientSize(m_hWnd);
    }
    bool foundClose = false;
    SIZE sizeAtInit{};
  };
  auto probe = std::make_unique<Probe>();
  hwnd = probe->CreateOn();
  ASSERT_NE(hwnd, nullptr) << Narrow(CPaintManagerUI::GetLastSkinError());
  EXPECT_EQ(probe->GetHWND(), hwnd);
  EXPECT_EQ(static_cast<HWND>(*probe), hwnd);
  EXPECT_TRUE(probe->foundClose);
  EXPECT_EQ(probe->sizeAtInit.cx, 400);
  EXPECT_EQ(probe->sizeAtInit.cy, 300);
  EXPECT_EQ(probe->Manager().GetPaintWindow(), hwnd);
  RECT rc{};
  GetWindowRect(hwnd, &rc);
  EXPECT_EQ(rc.left, 100);  // the skin sizes the window, it does not move it
  EXPECT_EQ(rc.top, 100);
  EXPECT_EQ(rc.right - rc.left, 400);  // frameless: the window is its client area
  EXPECT_EQ(rc.bottom - rc.top, 300);
  const RECT root = probe->Manager().GetRoot()->GetPos();
  EXPECT_EQ(root.right - root.left, 400);
  EXPECT_EQ(root.bottom - root.top, 300);
  WNDCLASSEXW wc{};
  // GetClassInfoExW requires the structure's size to be filled in beforehand.
  wc.cbSize = sizeof(wc);
  EXPECT_TRUE(GetClassInfoExW(CPaintManagerUI::GetInstance(), L"KitTestWnd", &wc));
  probe.reset();
  EXPECT_FALSE(IsWindow(hwnd));
}

TEST_F(WindowTest, ABrokenSkinMakesCreateFailAndSaysWhy) {
  struct Case {
    const wchar_t* skin;
    std::string where;
  } cases[] = {{L"malformed.xml", "malformed.xml:5: "},
               {L"unknown_attribute.xml", "unknown_attribute.xml:5: "},
               {L"bad_value.xml", "bad_value.xml:2: "},
               {L"no_such_skin.xml", "no_such_skin.xml: "}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    SkinWindow broken(c.skin);
    testing::internal::CaptureStderr();
    // Runs between the start and the end of the stderr capture, with no assertion in that span, so
    // that the capture is always closed. The reason is expected in both places: in the static last
    // error and on stderr.
    const HWND created = broken.CreateOn();
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(created, nullptr);
    EXPECT_EQ(broken.GetHWND(), nullptr);
    EXPECT_TRUE(broken.events.empty());  // no InitWindow
    const std::string error = Narrow(CPaintManagerUI::GetLastSkinError());
    // A prefix test, as rfind from position 0 can match only at the start. For bad_value.xml the
    // error must begin with the skin directory followed by "bad_value.xml:2: ".
    EXPECT_EQ(error.rfind(Narrow(kit_test::SkinDir()) + c.where, 0), 0u) << error;
    EXPECT_NE(printed.find(error), std::string::npos) << printed;
  }
}

TEST_F(WindowTest, ClickOnCloseRunsTheWindowsHandlerThenCloses) {
  Open();
  window->Click(L"closebtn");
  // The click handler has already run, but the close is only a posted message. WM_CLOSE joins the
  // log once PumpUntil has let the queue run, which is why the same log is compared twice.
  EXPECT_EQ(window->events, (std::vector<std::wstring>{L"InitWindow", L"OnClick closebtn"}));
  ASSERT_TRUE(PumpUntil([&] { return !IsWindow(hwnd); }));
  EXPECT_EQ(window->events,
            (std::vector<std::wstring>{L"InitWindow", L"OnClick closebtn", L"WM_CLOSE"}));
}

TEST_F(WindowTest, CaptionButtonsSendTheirSystemCommands) {
  Open();
  window->Click(L"minbtn");
  window->Click(L"maxbtn");
  // Both commands are logged during the clicks themselves. The change of window state and the swap
  // of the two buttons may come later, hence the pumping before visibility is checked.
  EXPECT_EQ(window->sysCommands, (std::vector<WPARAM>{SC_MINIMIZE, SC_MAXIMIZE}));
  // Maximised: the restore button takes the maximise button's place.
  ASSERT_TRUE(PumpUntil([&] { return IsZoomed(hwnd) && Button(L"restorebtn")->IsVisible(); }));
  EXPECT_FALSE(Button(L"maxbtn")->IsVisible());
  window->Click(L"restorebtn");
  EXPECT_EQ(window->sysCommands.back(), static_cast<WPARAM>(SC_RESTORE));
  ASSERT_TRUE(PumpUntil([&] { return !IsZoomed(hwnd) && Button(L"maxbtn")->IsVisible(); }));
  EXPECT_FALSE(Button(L"restorebtn")->IsVisible());
  EXPECT_TRUE(IsWindow(hwnd));
}

TEST_F(WindowTest, AClickIsAPressAndAReleaseOnTheSameEnabledVisibleButton) {
  Open();
  struct Case {
    const char* what;
    const wchar_t* press;
    const wchar_t* release;
    bool clicks;
  } cases[] = {
      {"same button", L"okbtn", L"okbtn", true},
      {"released on another button", L"okbtn", L"minbtn", false},
      {"released off any button", L"okbtn", L"picture", false},
      {"pressed elsewhere, released on it", L"picture", L"okbtn", false},
      {"disabled button", L"offbtn", L"offbtn", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Drops the InitWindow entry left by Open as well as the events of the previous case.
    window->events.clear();
    // Plays the whole gesture: move to the press point, press, drag to the release point with the
    // button held, release. The press and release points differ only in the cases that must not
    // click.
    SendMessageW(hwnd, WM_MOUSEMOVE, 0, window->At(c.press));
    SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, window->At(c.press));
    SendMessageW(hwnd, WM_MOUSEMOVE, MK_LBUTTON, window->At(c.release));
    SendMessageW(hwnd, WM_LBUTTONUP, 0, window->At(c.release));
    // The one case that clicks uses okbtn, so a single fixed text is enough for the expected log.
    EXPECT_EQ(window->events,
              c.clicks ? std::vector<std::wstring>{L"OnClick okbtn"} : std::vector<std::wstring>{});
  }
  // A hidden button is not there for the mouse.
  window->events.clear();
  // Taken while the button is still visible and used for both rounds, so the button's visibility
  // is the only thing that differs between them.
  const LPARAM at = window->At(L"okbtn");
  Button(L"okbtn")->SetVisible(false);
  SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageW(hwnd, WM_LBUTTONUP, 0, at);
  EXPECT_TRUE(window->events.empty());
  Button(L"okbtn")->SetVisible(true);
  SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageW(hwnd, WM_LBUTTONUP, 0, at);
  EXPECT_EQ(window->events, std::vector<std::wstring>{L"OnClick okbtn"});
}

TEST_F(WindowTest, HoverAndPressFollowTheMouse) {
  Open();
  CButtonUI* ok = Button(L"okbtn");
  SendMessageW(hwnd, WM_MOUSEMOVE, 0, window->At(L"okbtn"));
  EXPECT_TRUE(ok->IsHot());
  EXPECT_EQ(window->Manager().GetHotControl(), ok);
  SendMessageW(hwnd, WM_MOUSELEAVE, 0, 0);
  EXPECT_FALSE(ok->IsHot());
  SendMessageW(hwnd, WM_MOUSEMOVE, 0, window->At(L"okbtn"));
  SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, window->At(L"okbtn"));
  EXPECT_TRUE(ok->IsPushed());
  EXPECT_TRUE(ok->IsHot());
  // Held and dragged off: not hot (drawn normal), still held; other buttons do not light up.
  SendMessageW(hwnd, WM_MOUSEMOVE, MK_LBUTTON, window->At(L"minbtn"));
  EXPECT_FALSE(ok->IsHot());
  EXPECT_TRUE(ok->IsPushed());
  EXPECT_FALSE(Button(L"minbtn")->IsHot());
  // Releasing ends the press and looks again at what lies under the pointer: minbtn becomes hot
  // without a further WM_MOUSEMOVE. While okbtn was held, it could not.
  SendMessageW(hwnd, WM_LBUTTONUP, 0, window->At(L"minbtn"));
  EXPECT_FALSE(ok->IsPushed());
  EXPECT_TRUE(Button(L"minbtn")->IsHot());
  SendMessageW(hwnd, WM_MOUSEMOVE, 0, window->At(L"offbtn"));
  EXPECT_EQ(window->Manager().GetHotControl(), nullptr);  // disabled buttons do not light up
}

TEST_F(WindowTest, ASubclassThatHandlesMouseMoveStopsTheKitsHover) {
  // Counts the moves it receives and answers through bHandled. With TRUE the message ends here and
  // the kit does not update its hot control; with FALSE the kit carries on as if there were no
  // override.
  struct Handling : SkinWindow {
    Handling() : SkinWindow(L"good.xml") {}
    LRESULT OnMouseMove(UINT, WPARAM, LPARAM, BOOL& bHandled) override {
      ++moves;
      bHandled = handle ? TRUE : FALSE;
      return 0;
    }
    bool handle = true;
    int moves = 0;
  };
  auto w = std::make_unique<Handling>();
  ASSERT_NE(w->CreateOn(), nullptr);
  CControlUI* ok = w->Manager().FindControl(L"okbtn");
  SendMessageW(w->GetHWND(), WM_MOUSEMOVE, 0, w->At(L"okbtn"));
  EXPECT_EQ(w->moves, 1);
  // The move reached the override, yet no control became hot, because bHandled came back TRUE.
  EXPECT_EQ(w->Manager().GetHotControl(), nullptr);
  w->handle = false;
  SendMessageW(w->GetHWND(), WM_MOUSEMOVE, 0, w->At(L"okbtn"));
  EXPECT_EQ(w->moves, 2);
  EXPECT_EQ(w->Manager().GetHotControl(), ok);
}

TEST_F(WindowTest, HitTestingGivesCaptionAndSizeBorders) {
  // The skin has a 4 px size border, a 30 px caption and a 400 x 300 client area. So x = 1 lies in
  // the left border, and x = 398 in the right one, which starts at 396; where two borders meet,
  // the corner code wins. Without WS_THICKFRAME the point (200,1) is no longer in a top border and
  // falls through to the caption band.
  struct Case {
    DWORD style;
    POINT client;
    LRESULT expected;
  } cases[] = {
      {WS_OVERLAPPEDWINDOW, {150, 15}, HTCAPTION},  // the title label in the caption band
      {WS_OVERLAPPEDWINDOW, {380, 15}, HTCLIENT},   // the close button in it
      {WS_OVERLAPPEDWINDOW, {200, 150}, HTCLIENT},
      {WS_OVERLAPPEDWINDOW, {1, 150}, HTLEFT},
      {WS_OVERLAPPEDWINDOW, {398, 150}, HTRIGHT},
      {WS_OVERLAPPEDWINDOW, {200, 1}, HTTOP},
      {WS_OVERLAPPEDWINDOW, {200, 298}, HTBOTTOM},
      {WS_OVERLAPPEDWINDOW, {1, 1}, HTTOPLEFT},
      {WS_OVERLAPPEDWINDOW, {398, 1}, HTTOPRIGHT},
      {WS_OVERLAPPEDWINDOW, {1, 298}, HTBOTTOMLEFT},
      {WS_OVERLAPPEDWINDOW, {399, 299}, HTBOTTOMRIGHT},
      {WS_POPUP, {1, 150}, HTCLIENT},  // no WS_THICKFRAME: no size border
      {WS_POPUP, {200, 1}, HTCAPTION},
      {WS_POPUP, {399, 299}, HTCLIENT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.client.x << "," << c.client.y << " style " << c.style);
    Open(L"good.xml", WS_VISIBLE | c.style);
    POINT screen = c.client;
    // WM_NCHITTEST carries screen coordinates, whereas the table holds client ones.
    ClientToScreen(hwnd, &screen);
    EXPECT_EQ(SendMessageW(hwnd, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y)), c.expected);
  }
}

TEST_F(WindowTest, MinMaxInfoHoldsTheSkinsMinimumAndTheWorkArea) {
  Open();
  // Zeroed, so that the values checked below must come from the message's handler. The minimum of
  // 200 x 150 is the one set in good.xml.
  MINMAXINFO info{};
  SendMessageW(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(info.ptMinTrackSize.x, 200);
  EXPECT_EQ(info.ptMinTrackSize.y, 150);
  RECT area{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  // The maximum is a size, not a corner, so the work area's own offset has to be subtracted.
  EXPECT_EQ(info.ptMaxSize.x, area.right - area.left);
  EXPECT_EQ(info.ptMaxSize.y, area.bottom - area.top);
}

TEST_F(WindowTest, ResizeClientRelaysTheSkinOut) {
  Open();
  window->ResizeClient(520, 360);
  // The new size may take effect only after messages have been processed, so the layout is read
  // once the client area has reached it.
  ASSERT_TRUE(PumpUntil([&] { return ClientSize(hwnd).cx == 520 && ClientSize(hwnd).cy == 360; }));
  const RECT root = window->Manager().GetRoot()->GetPos();
  EXPECT_EQ(root.right, 520);
  EXPECT_EQ(root.bottom, 360);
  // The button keeps its distance from the right edge: 520 - 4 = 516.
  EXPECT_EQ(window->Manager().FindControl(L"closebtn")->GetPos().right, 516);  // inset 4
  // A width of -1 leaves the width as it is: only the height changes, to 200, and the width stays
  // 520.
  window->ResizeClient(-1, 200);
  ASSERT_TRUE(PumpUntil([&] { return ClientSize(hwnd).cy == 200; }));
  EXPECT_EQ(ClientSize(hwnd).cx, 520);
}

TEST_F(WindowTest, CenterWindowUsesTheVisibleOwnerOrTheWorkArea) {
  RECT area{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  Open();
  window->CenterWindow();
  RECT rc{};
  GetWindowRect(hwnd, &rc);
  // Half of the window's 400 x 300 is taken off the centre of the work area.
  EXPECT_EQ(rc.left, (area.left + area.right) / 2 - 200);
  EXPECT_EQ(rc.top, (area.top + area.bottom) / 2 - 150);

  // An owned window centres over its owner, kept inside the work area.
  struct Owned : SkinWindow {
    Owned() : SkinWindow(L"missing_image.xml") {}  // 200 x 100
  };
  SetWindowPos(hwnd, nullptr, area.left + 300, area.top + 200, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  // This skin names an image that does not exist, and loading it prints a warning. The capture
  // keeps that out of the test output, and its text is dropped.
  testing::internal::CaptureStderr();
  // A local, so it is destroyed at the end of the test body, before TearDown destroys the window
  // that owns it.
  Owned owned;
  CPaintManagerUI::SetResourcePath(kit_test::SkinDir());
  const HWND child = owned.Create(hwnd, L"owned", WS_VISIBLE | WS_POPUP, 0);
  testing::internal::GetCapturedStderr();
  ASSERT_NE(child, nullptr);
  owned.CenterWindow();
  GetWindowRect(child, &rc);
  // The owner starts at 300 and is 400 wide, so its centre is at 500; minus half of the child's
  // 200 that gives 400 from the left of the work area. Vertically it is 200 + 150 - 50 = 300.
  EXPECT_EQ(rc.left, area.left + 300 + 200 - 100);
  EXPECT_EQ(rc.top, area.top + 200 + 150 - 50);
  SetWindowPos(hwnd, nullptr, area.left - 350, area.top - 250, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  owned.CenterWindow();
  GetWindowRect(child, &rc);
  // Plain centring would give -350 + 200 - 100 = -250 across and -250 + 150 - 50 = -150 down, both
  // outside the work area, so the window is held at its top left corner.
  EXPECT_EQ(rc.left, area.left);
  EXPECT_EQ(rc.top, area.top);
  // A hidden owner does not count.
  window->ShowWindow(false);
  EXPECT_FALSE(IsWindowVisible(hwnd));
  owned.CenterWindow();
  GetWindowRect(child, &rc);
  // With its owner hidden the child is centred in the work area, less half of its own 200 x 100.
  EXPECT_EQ(rc.left, (area.left + area.right) / 2 - 100);
  EXPECT_EQ(rc.top, (area.top + area.bottom) / 2 - 50);
  window->ShowWindow(true);
  EXPECT_TRUE(IsWindowVisible(hwnd));
}

TEST_F(WindowTest, ATooltipShowsWhileThePointerRestsOnItsControl) {
  Open();
  SendMessageW(hwnd, WM_MOUSEMOVE, 0, window->At(L"minbtn"));
  // The tooltip appears only after a delay, so messages have to be pumped until it shows.
  ASSERT_TRUE(PumpUntil([] { return QToolTip::isVisible(); }));
  EXPECT_EQ(QToolTip::text(), QStringLiteral("Minimise"));
  // On to a control without a tooltip: it goes.
  SendMessageW(hwnd, WM_MOUSEMOVE, 0, window->At(L"okbtn"));
  ASSERT_TRUE(PumpUntil([] { return !QToolTip::isVisible(); }));
  SendMessageW(hwnd, WM_MOUSEMOVE, 0, window->At(L"minbtn"));
  ASSERT_TRUE(PumpUntil([] { return QToolTip::isVisible(); }));
  SendMessageW(hwnd, WM_MOUSELEAVE, 0, 0);
  ASSERT_TRUE(PumpUntil([] { return !QToolTip::isVisible(); }));
  // The delay is the kit's own business: window code that takes every WM_TIMER as its own
  // (the full-screen bar does) must not see one.
  EXPECT_EQ(window->timers, 0);
}

// A window class may build on a registered one: what HandleMessage leaves goes to that class's
// procedure instead of the default one.
LRESULT CALLBACK BaseClassProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  // An answer the default procedure does not give, so a 42 proves that the message came through
  // here.
  if (uMsg == WM_USER + 7) return 42;
  return DefWindowProcW(hwnd, uMsg, wParam, lParam);
}

// Handles one message itself and passes the rest on. The class named by GetSuperClassName has to
// be registered before Create is called.
class SuperclassedWindow : public CWindowWnd {
 public:
  LPCTSTR GetWindowClassName() const override { return L"KitTestDerivedClass"; }
  LPCTSTR GetSuperClassName() const override { return L"KitTestBaseClass"; }
  LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override {
    if (uMsg == WM_USER + 8) return 8;
    return CWindowWnd::HandleMessage(uMsg, wParam, lParam);
  }
};

TEST(SuperClass, UnhandledMessagesGoToTheBaseClassProcedure) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = BaseClassProc;
  wc.hInstance = CPaintManagerUI::GetInstance();
  wc.lpszClassName = L"KitTestBaseClass";
  // The class stays registered for the life of the process, so a repeated run of the test finds it
  // there already; that failure is accepted.
  ASSERT_TRUE(RegisterClassExW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS);
  SuperclassedWindow window;
  const HWND hwnd = window.Create(nullptr, L"derived", WS_POPUP, 0, 0, 0, 10, 10);
  ASSERT_NE(hwnd, nullptr);
  // One message stops in HandleMessage, the other passes through CWindowWnd to BaseClassProc.
  EXPECT_EQ(window.SendMessage(WM_USER + 8), 8);
  EXPECT_EQ(window.SendMessage(WM_USER + 7), 42);
  // Without a base class the message gets the default answer.
  struct Plain : CWindowWnd {
    LPCTSTR GetWindowClassName() const override { return L"KitTestPlainClass"; }
  } plain;
  ASSERT_NE(plain.Create(nullptr, L"plain", WS_POPUP, 0, 0, 0, 10, 10), nullptr);
  // The default procedure answers 0 to a WM_USER message, which shows that the 42 above came from
  // the base class.
  EXPECT_EQ(plain.SendMessage(WM_USER + 7), 0);
}

}  // namespace
