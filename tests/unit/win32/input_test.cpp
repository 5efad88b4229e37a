// Qt's input, focus, activation and paint events as window messages.
#include "test_support.h"

#include "keys.h"

#include <win32_qt.h>

#include <QApplication>
#include <QFocusEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QWheelEvent>
#include <QWidget>

#include <gtest/gtest.h>

using namespace win32_test;

namespace {

// RECT's right and bottom lie one past the last pixel, while QRect's own corners are inclusive, so
// the size is passed as differences: left 100 and right 400 give a width of 300.
QRect Rect(HWND hwnd) {
  RECT r{};
  GetWindowRect(hwnd, &r);
  return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

// sendEvent delivers at once, without the queue, so the tests can look at the recorded messages as
// soon as it returns, and the event can live on the caller's stack.
void Send(HWND hwnd, QEvent* event) {
  QCoreApplication::sendEvent(win32::WidgetFromHwnd(hwnd), event);
}

// The screen position comes from where the window is now. A drag that moves the window needs a
// QMouseEvent built by hand, with a global point of its own.
void Mouse(HWND hwnd, QEvent::Type type, QPoint local, Qt::MouseButton button,
           Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  const QPoint global = Rect(hwnd).topLeft() + local;
  QMouseEvent event(type, QPointF(local), QPointF(global), button, buttons, modifiers);
  Send(hwnd, &event);
}

void Key(HWND hwnd, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers,
         const QString& text, bool autoRepeat = false) {
  QKeyEvent event(type, key, modifiers, text, autoRepeat);
  Send(hwnd, &event);
}

// Keeps the order of arrival and drops whatever else the window received, such as paint or focus
// messages, so a test can compare the whole list. Hit tests, caption double clicks and mouse leave
// are named singly because they lie outside the key and mouse ranges.
std::vector<UINT> InputMessages(const TestWindow& window) {
  std::vector<UINT> result;
  for (UINT m : window.Received()) {
    if ((m >= WM_KEYFIRST && m <= WM_KEYLAST) || (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) ||
        m == WM_NCHITTEST || m == WM_NCLBUTTONDBLCLK || m == WM_MOUSELEAVE)
      result.push_back(m);
  }
  return result;
}

}  // namespace

TEST(Keys, VirtualKeysForQtKeys) {
  struct Case {
    int key;
    Qt::KeyboardModifiers modifiers;
    UINT vk;
  };
  // The modifiers decide some cases: Key_5 with KeypadModifier is 0x65, not '5'. Shifted keys lead
  // back to the key that types them, so Key_Exclam gives '1' and Key_Backtab gives VK_TAB. A key
  // with no match gives 0.
  const Case cases[] = {
      {Qt::Key_Escape, Qt::NoModifier, VK_ESCAPE},
      {Qt::Key_F1, Qt::NoModifier, VK_F1},
      {Qt::Key_F11, Qt::NoModifier, VK_F11},
      {Qt::Key_F12, Qt::NoModifier, VK_F12},
      {Qt::Key_A, Qt::NoModifier, 'A'},
      {Qt::Key_Z, Qt::ShiftModifier, 'Z'},
      {Qt::Key_0, Qt::NoModifier, '0'},
      {Qt::Key_9, Qt::NoModifier, '9'},
      {Qt::Key_Exclam, Qt::ShiftModifier, '1'},
      {Qt::Key_Return, Qt::NoModifier, VK_RETURN},
      {Qt::Key_Enter, Qt::KeypadModifier, VK_RETURN},
      {Qt::Key_Space, Qt::NoModifier, VK_SPACE},
      {Qt::Key_Tab, Qt::NoModifier, VK_TAB},
      {Qt::Key_Backtab, Qt::ShiftModifier, VK_TAB},
      {Qt::Key_Backspace, Qt::NoModifier, VK_BACK},
      {Qt::Key_Left, Qt::NoModifier, VK_LEFT},
      {Qt::Key_Up, Qt::NoModifier, VK_UP},
      {Qt::Key_Right, Qt::NoModifier, VK_RIGHT},
      {Qt::Key_Down, Qt::NoModifier, VK_DOWN},
      {Qt::Key_PageUp, Qt::NoModifier, VK_PRIOR},
      {Qt::Key_PageDown, Qt::NoModifier, VK_NEXT},
      {Qt::Key_Home, Qt::NoModifier, VK_HOME},
      {Qt::Key_End, Qt::NoModifier, VK_END},
      {Qt::Key_Delete, Qt::NoModifier, VK_DELETE},
      {Qt::Key_Insert, Qt::NoModifier, VK_INSERT},
      {Qt::Key_Control, Qt::ControlModifier, VK_CONTROL},
      {Qt::Key_Shift, Qt::ShiftModifier, VK_SHIFT},
      {Qt::Key_Alt, Qt::AltModifier, VK_MENU},
      {Qt::Key_5, Qt::KeypadModifier, 0x65},
      {Qt::Key_Minus, Qt::NoModifier, 0xBD},
      {Qt::Key_BraceLeft, Qt::ShiftModifier, 0xDB},
      {Qt::Key_unknown, Qt::NoModifier, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(win32::detail::VirtualKeyFromQtKey(c.key, c.modifiers), c.vk) << std::hex << c.key;
  }
}

TEST(Keys, KeySymbolsForVirtualKeys) {
  struct Case {
    UINT vk;
    unsigned long keysym;
  };
  // Letters give the lower-case symbol: 'B' is 0x42, its symbol 0x62 is 'b'. A virtual key with no
  // symbol, here 0xE7, gives 0.
  const Case cases[] = {{'B', 0x62},      {'0', 0x30},       {VK_F11, 0xffc8}, {VK_ESCAPE, 0xff1b},
                        {VK_SPACE, 0x20}, {VK_LEFT, 0xff51}, {0xE7, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(win32::detail::KeysymFromVirtualKey(c.vk), c.keysym) << c.vk;
}

TEST(Input, KeysBecomeKeyDownCharAndKeyUp) {
  TestWindow window({.style = WS_POPUP | WS_VISIBLE});
  const HWND hwnd = window.hwnd();
  struct Case {
    const char* name;
    int key;
    Qt::KeyboardModifiers modifiers;
    QString text;
    // Messages expected from the press alone, in order; vk is the wParam of its key-down and chars
    // holds the wParams of its characters. Where no key-down is expected, as for the Chinese text,
    // vk is not compared.
    std::vector<UINT> down;
    WPARAM vk;
    std::vector<WPARAM> chars;
  };
  const Case cases[] = {
      {"Esc",
       Qt::Key_Escape,
       Qt::NoModifier,
       QStringLiteral("\x1b"),
       {WM_KEYDOWN, WM_CHAR},
       VK_ESCAPE,
       {0x1B}},
      {"a", Qt::Key_A, Qt::NoModifier, QStringLiteral("a"), {WM_KEYDOWN, WM_CHAR}, 'A', {'a'}},
      {"Shift+a",
       Qt::Key_A,
       Qt::ShiftModifier,
       QStringLiteral("A"),
       {WM_KEYDOWN, WM_CHAR},
       'A',
       {'A'}},
      {"Tab stays with the window",
       Qt::Key_Tab,
       Qt::NoModifier,
       QStringLiteral("\t"),
       {WM_KEYDOWN, WM_CHAR},
       VK_TAB,
       {'\t'}},
      {"arrow", Qt::Key_Left, Qt::NoModifier, QString(), {WM_KEYDOWN}, VK_LEFT, {}},
      {"Delete has no character",
       Qt::Key_Delete,
       Qt::NoModifier,
       QStringLiteral("\x7f"),
       {WM_KEYDOWN},
       VK_DELETE,
       {}},
      {"Alt+x is a system key",
       Qt::Key_X,
       Qt::AltModifier,
       QStringLiteral("x"),
       {WM_SYSKEYDOWN, WM_SYSCHAR},
       'X',
       {'x'}},
      {"F10 is a system key", Qt::Key_F10, Qt::NoModifier, QString(), {WM_SYSKEYDOWN}, VK_F10, {}},
      {"Chinese text",
       Qt::Key_unknown,
       Qt::NoModifier,
       QString::fromUtf8("微"),
       {WM_CHAR},
       0,
       {0x5FAE}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    window.Forget();
    Key(hwnd, QEvent::KeyPress, c.key, c.modifiers, c.text);
    EXPECT_EQ(InputMessages(window), c.down);
    std::vector<WPARAM> chars;
    for (const Message& m : window.messages_) {
      if (m.msg == WM_KEYDOWN || m.msg == WM_SYSKEYDOWN) {
        EXPECT_EQ(m.wParam, c.vk);
      }
      // Characters are gathered from both kinds, since Alt+x arrives as WM_SYSCHAR. The Chinese
      // character is one UTF-16 unit, 0x5FAE, and so one message.
      if (m.msg == WM_CHAR || m.msg == WM_SYSCHAR) chars.push_back(m.wParam);
    }
    EXPECT_EQ(chars, c.chars);
  }
  window.Forget();
  Key(hwnd, QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"), true);
  Key(hwnd, QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
  const auto down = window.ReceivedOf(WM_KEYDOWN).at(0);
  const auto up = window.ReceivedOf(WM_KEYUP).at(0);
  EXPECT_TRUE(down.lParam & (1 << 30)) << "a repeat: the key was down before";
  EXPECT_EQ(up.wParam, WPARAM{'A'});
  // In a key message's lParam, bit 30 says the key was down before and bit 31 that it is being
  // released, so a key-up carries both.
  EXPECT_TRUE(up.lParam & (1 << 30));
  EXPECT_TRUE(up.lParam & (LPARAM{1} << 31));
  EXPECT_EQ(window.Count(WM_CHAR), 1u) << "no character on release";
}

TEST(Input, MouseButtonsAndMoves) {
  // Only a window class with CS_DBLCLKS gets WM_LBUTTONDBLCLK; without it the second press is an
  // ordinary WM_LBUTTONDOWN.
  for (bool doubleClicks : {false, true}) {
    SCOPED_TRACE(doubleClicks ? "CS_DBLCLKS" : "no CS_DBLCLKS");
    TestWindow window(
        {.style = WS_POPUP | WS_VISIBLE, .x = 100, .y = 200, .doubleClicks = doubleClicks});
    const HWND hwnd = window.hwnd();
    window.Forget();
    Mouse(hwnd, QEvent::MouseMove, {3, 4}, Qt::NoButton, Qt::NoButton);
    Mouse(hwnd, QEvent::MouseButtonPress, {10, 12}, Qt::LeftButton, Qt::LeftButton,
          Qt::ControlModifier);
    Mouse(hwnd, QEvent::MouseButtonRelease, {10, 12}, Qt::LeftButton, Qt::NoButton);
    // Qt sends the second press of a double click as MouseButtonDblClick, so each of the two
    // presses still has a release of its own.
    Mouse(hwnd, QEvent::MouseButtonDblClick, {10, 12}, Qt::LeftButton, Qt::LeftButton);
    Mouse(hwnd, QEvent::MouseButtonRelease, {10, 12}, Qt::LeftButton, Qt::NoButton);
    Mouse(hwnd, QEvent::MouseButtonPress, {20, 22}, Qt::RightButton, Qt::RightButton);
    Mouse(hwnd, QEvent::MouseButtonRelease, {20, 22}, Qt::RightButton, Qt::NoButton);
    QEvent leave(QEvent::Leave);
    Send(hwnd, &leave);
    const UINT second = doubleClicks ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN;
    // Moves and left presses ask WM_NCHITTEST first; releases and the right press do not.
    EXPECT_EQ(InputMessages(window),
              (std::vector<UINT>{WM_NCHITTEST, WM_MOUSEMOVE, WM_NCHITTEST, WM_LBUTTONDOWN,
                                 WM_LBUTTONUP, WM_NCHITTEST, second, WM_LBUTTONUP, WM_RBUTTONDOWN,
                                 WM_RBUTTONUP, WM_MOUSELEAVE}));
    // Entry 0 belongs to the move, entry 1 to the press at (10, 12): with the window at (100, 200)
    // that is (110, 212) on screen.
    const Message hit = window.ReceivedOf(WM_NCHITTEST).at(1);
    EXPECT_EQ(GET_X_LPARAM(hit.lParam), 110) << "hit tests are in screen coordinates";
    EXPECT_EQ(GET_Y_LPARAM(hit.lParam), 212);
    const Message down = window.ReceivedOf(WM_LBUTTONDOWN).at(0);
    EXPECT_EQ(GET_X_LPARAM(down.lParam), 10) << "button messages are in client coordinates";
    EXPECT_EQ(GET_Y_LPARAM(down.lParam), 12);
    EXPECT_EQ(down.wParam, WPARAM{MK_LBUTTON | MK_CONTROL});
    // wParam tells the state after the event: the button is already up, and no modifier was
    // passed.
    EXPECT_EQ(window.ReceivedOf(WM_LBUTTONUP).at(0).wParam, WPARAM{0});
    EXPECT_EQ(window.ReceivedOf(WM_RBUTTONDOWN).at(0).wParam, WPARAM{MK_RBUTTON});
  }
}

TEST(Input, WheelCarriesNotchesAndScreenCoordinates) {
  TestWindow window({.style = WS_POPUP | WS_VISIBLE, .x = 100, .y = 200});
  window.Forget();
  QWheelEvent wheel(QPointF(5, 6), QPointF(105, 206), QPoint(), QPoint(0, -120), Qt::NoButton,
                    Qt::ShiftModifier, Qt::NoScrollPhase, false);
  Send(window.hwnd(), &wheel);
  const Message m = window.ReceivedOf(WM_MOUSEWHEEL).at(0);
  // HIWORD is unsigned: -120, one notch, arrives as 0xFF88 and needs the cast to short to get its
  // sign back.
  EXPECT_EQ(static_cast<short>(HIWORD(m.wParam)), -120);
  EXPECT_EQ(LOWORD(m.wParam), MK_SHIFT);
  EXPECT_EQ(GET_X_LPARAM(m.lParam), 105);
  EXPECT_EQ(GET_Y_LPARAM(m.lParam), 206);
}

TEST(Input, TheCaptionMovesAndTheEdgesSizeTheWindow) {
  // Offscreen has no window manager to do it, so the layer moves and sizes the window itself.
  auto hitTest = [](HWND hwnd, UINT msg, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
    if (msg == WM_GETMINMAXINFO) {
      // The smallest size a drag may reach; the shrink below runs into it.
      reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize = POINT{120, 90};
      return 0;
    }
    if (msg != WM_NCHITTEST) return std::nullopt;
    POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    // Hit tests arrive in screen coordinates, but the zones below are measured in the client area.
    ScreenToClient(hwnd, &p);
    RECT client;
    GetClientRect(hwnd, &client);
    // The last 5 pixels in both directions are the size box. For a 300 by 200 client area that is
    // x from 295 and y from 195, so (298, 198) falls in it.
    if (p.x >= client.right - 5 && p.y >= client.bottom - 5) return HTBOTTOMRIGHT;
    return p.y < 30 ? HTCAPTION : HTCLIENT;
  };
  TestWindow window({.style = WS_POPUP | WS_VISIBLE | WS_THICKFRAME,
                     .x = 100,
                     .y = 100,
                     .width = 300,
                     .height = 200,
                     .handler = hitTest});
  const HWND hwnd = window.hwnd();
  window.Forget();
  Mouse(hwnd, QEvent::MouseButtonPress, {50, 10}, Qt::LeftButton, Qt::LeftButton);
  // The window is at (100, 100), so the press was at (150, 110) on screen. Moving to (170, 115) is
  // 20 right and 5 down, which puts the window at (120, 105).
  QMouseEvent drag(QEvent::MouseMove, QPointF(70, 15), QPointF(170, 115), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  Send(hwnd, &drag);
  // The local point is (50, 10) again because the window has followed the pointer.
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(50, 10), QPointF(170, 115),
                      Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  Send(hwnd, &release);
  EXPECT_EQ(Rect(hwnd), QRect(120, 105, 300, 200));
  EXPECT_EQ(window.Count(WM_LBUTTONDOWN) + window.Count(WM_LBUTTONUP), 0u)
      << "a caption drag is not a click";
  EXPECT_EQ(window.Count(WM_MOVE), 1u);

  // The size box, down to the window's minimum tracking size.
  Mouse(hwnd, QEvent::MouseButtonPress, {298, 198}, Qt::LeftButton, Qt::LeftButton);
  // The corner was grabbed at (418, 303) on screen: origin (120, 105) plus (298, 198). Pulling it
  // back by 250 and 150 would leave 50 by 50, so the minimum of 120 by 90 applies, and the top
  // left corner stays.
  QMouseEvent shrink(QEvent::MouseMove, QPointF(0, 0), QPointF(418 - 250, 303 - 150), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
  Send(hwnd, &shrink);
  Mouse(hwnd, QEvent::MouseButtonRelease, {0, 0}, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(Rect(hwnd), QRect(120, 105, 120, 90));

  // A double click on the caption maximises a sizable window.
  Mouse(hwnd, QEvent::MouseButtonDblClick, {50, 10}, Qt::LeftButton, Qt::LeftButton);
  // The point (50, 10) is caption to hitTest, so the double click arrives as the non-client
  // message.
  EXPECT_EQ(window.Count(WM_NCLBUTTONDBLCLK), 1u);
  EXPECT_TRUE(IsZoomed(hwnd));
}

TEST(Input, FocusAndActivation) {
  TestWindow window({.style = WS_POPUP | WS_VISIBLE});
  window.Forget();
  QEvent activate(QEvent::WindowActivate);
  Send(window.hwnd(), &activate);
  QFocusEvent focusIn(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
  Send(window.hwnd(), &focusIn);
  QFocusEvent focusOut(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
  Send(window.hwnd(), &focusOut);
  QEvent deactivate(QEvent::WindowDeactivate);
  Send(window.hwnd(), &deactivate);
  EXPECT_EQ(window.Received({WM_ACTIVATE, WM_SETFOCUS, WM_KILLFOCUS}),
            (std::vector<UINT>{WM_ACTIVATE, WM_SETFOCUS, WM_KILLFOCUS, WM_ACTIVATE}));
  // The low word of wParam holds the activation state; the high word tells whether the window is
  // minimised and is left out.
  EXPECT_EQ(LOWORD(window.ReceivedOf(WM_ACTIVATE).at(0).wParam), WA_ACTIVE);
  EXPECT_EQ(LOWORD(window.ReceivedOf(WM_ACTIVATE).at(1).wParam), WA_INACTIVE);

  // SetFocus on a child window takes the keyboard there, activating its window first.
  TestWindow child({.style = WS_CHILD | WS_VISIBLE, .parent = window.hwnd()});
  SetFocus(child.hwnd());
  // focusWidget() names the child that last asked for focus, even before its window is active, so
  // it can be checked at once. GetFocus() may have to wait for the event loop, hence the pumping.
  EXPECT_EQ(win32::WidgetFromHwnd(window.hwnd())->focusWidget(),
            win32::WidgetFromHwnd(child.hwnd()));
  EXPECT_TRUE(PumpUntil([&] { return GetFocus() == child.hwnd(); }));
  EXPECT_EQ(GetActiveWindow(), window.hwnd());
  EXPECT_GE(child.Count(WM_SETFOCUS), 1u);
  // The call itself moves the focus back to the parent; the two checks after it depend on that.
  EXPECT_EQ(SetFocus(window.hwnd()), child.hwnd()) << "SetFocus answers the previous focus";
  EXPECT_EQ(GetFocus(), window.hwnd());
  EXPECT_GE(child.Count(WM_KILLFOCUS), 1u);
}

TEST(Input, PaintingGoesThroughBeginPaintAndThePainter) {
  // Declared before the window, so it outlives the handler that writes to it by reference.
  std::optional<RECT> painted;
  TestWindow window({.style = WS_POPUP | WS_VISIBLE,
                     .width = 40,
                     .height = 30,
                     .handler = [&](HWND hwnd, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
                       if (msg != WM_PAINT) return std::nullopt;
                       PAINTSTRUCT ps;
                       HDC dc = BeginPaint(hwnd, &ps);
                       EXPECT_NE(dc, nullptr);
                       // The painter behind dc can be had only between BeginPaint and EndPaint;
                       // the handler checks that it is gone afterwards.
                       if (QPainter* painter = win32::PainterFromDC(dc)) {
                         painter->fillRect(QRect(0, 0, 40, 30), QColor(200, 10, 20));
                       }
                       painted = ps.rcPaint;
                       EndPaint(hwnd, &ps);
                       EXPECT_EQ(win32::PainterFromDC(dc), nullptr) << "ended";
                       return 0;
                     }});
  // grab() renders the widget into a pixmap, which runs its paint event and so WM_PAINT, without
  // waiting for the event loop.
  const QImage image = win32::WidgetFromHwnd(window.hwnd())->grab().toImage();
  // ASSERT and not EXPECT, since going on would read an empty optional.
  ASSERT_TRUE(painted.has_value());
  EXPECT_EQ(painted->right - painted->left, 40);
  // The centre pixel of 40 by 30 shows that the handler's fill reached the image Qt grabbed.
  EXPECT_EQ(image.pixelColor(20, 15), QColor(200, 10, 20));
  // Outside a paint there is no painter to hand out.
  PAINTSTRUCT ps;
  EXPECT_EQ(BeginPaint(window.hwnd(), &ps), nullptr);
  // A null rectangle means the whole client area. Only the return values are checked here.
  EXPECT_TRUE(InvalidateRect(window.hwnd(), nullptr, TRUE));
  EXPECT_TRUE(UpdateWindow(window.hwnd()));
}
