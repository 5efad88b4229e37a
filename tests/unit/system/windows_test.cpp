// The program's windows on their real skins, without a browser engine (its browsers are simply
// not made): who frees a window object, and what a window tells the others when it goes.
#include <UIlib.h>
#include <gtest/gtest.h>

#include <win32_qt.h>

#include <QElapsedTimer>
#include <QEvent>
#include <QWidget>

#include <functional>

#include "game/form_game.h"
#include "game/full_screen_bar.h"
#include "ui/form_login.h"
#include "ui/form_login_browser.h"
#include "common/messages.h"

namespace {

// Handles the thread's messages until `done` or a deadline; a timer keeps GetMessageW waking.
bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 5000) {
  QElapsedTimer clock;
  clock.start();
  const UINT_PTR timer = SetTimer(nullptr, 0, 10, nullptr);
  MSG msg{};
  while (!done() && clock.elapsed() < timeoutMs) {
    if (GetMessageW(&msg, nullptr, 0, 0) <= 0) break;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  KillTimer(nullptr, timer);
  return done();
}

// Records WM_BACK_TO_LOGIN as a launcher would receive it.
int g_backToLogin = 0;
LRESULT CALLBACK LauncherStandIn(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_BACK_TO_LOGIN) ++g_backToLogin;
  return DefWindowProcW(hwnd, msg, wParam, lParam);
}

HWND MakeLauncherStandIn() {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = LauncherStandIn;
  wc.lpszClassName = L"LauncherStandIn";
  RegisterClassExW(&wc);
  return CreateWindowExW(0, L"LauncherStandIn", L"launcher", 0, 0, 0, 10, 10, nullptr, nullptr,
                         nullptr, nullptr);
}

// Each window class, told apart only by whether its object is gone.
template <class Window>
class Watched : public Window {
 public:
  explicit Watched(bool* gone) : m_gone(gone) {}
  ~Watched() override { *m_gone = true; }

 private:
  bool* m_gone;
};

// The game window with its click handling reachable from the test.
class ClickableGame : public Watched<CDuiFormGame> {
 public:
  using Watched::Watched;
  void Click(const wchar_t* name) {
    TNotifyUI msg;
    msg.sType = DUI_MSGTYPE_CLICK;
    msg.pSender = m_PaintManager.FindControl(name);
    ASSERT_NE(msg.pSender, nullptr) << "no control of that name in the game skin";
    OnClick(msg);
  }
};

constexpr const wchar_t* kGameUrl = L"http://127.0.0.1:9/game?client=2";

class ProgramWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    CPaintManagerUI::SetResourcePath(L"" SYSTEM_TEST_SKINS);
    g_backToLogin = 0;
  }
};

TEST_F(ProgramWindows, EveryWindowButTheLauncherFreesItselfOnceItsWindowIsGone) {
  bool barGone = false;
  auto* bar = new Watched<CDuiFormFullScreen>(&barGone);
  ASSERT_NE(bar->Create(nullptr, CDuiFormFullScreen::kWindowName, WS_POPUP, WS_EX_TOOLWINDOW),
            nullptr);
  DestroyWindow(bar->GetHWND());
  EXPECT_TRUE(barGone) << "the full-screen bar";

  bool pageGone = false;
  auto* page = new Watched<CDuiFormLoginBrowser>(&pageGone);
  ASSERT_NE(page->Create(nullptr, L"LoginBrowser", WS_POPUP, 0), nullptr);
  DestroyWindow(page->GetHWND());
  EXPECT_TRUE(pageGone) << "the login page's window";

  bool gameGone = false;
  auto* game = new Watched<CDuiFormGame>(&gameGone);
  ASSERT_NE(game->CreateGameWindow(nullptr, kGameUrl), nullptr);
  DestroyWindow(game->GetHWND());
  EXPECT_TRUE(gameGone) << "the game window";

  // The entry point deletes the launcher once its loop is over; its window's end must not.
  bool launcherGone = false;
  auto* launcher = new Watched<CDuiFormLogin>(&launcherGone);
  ASSERT_NE(launcher->Create(nullptr, L"Orvenhal", WS_POPUP, 0), nullptr);
  DestroyWindow(launcher->GetHWND());
  EXPECT_FALSE(launcherGone) << "the launcher";
  delete launcher;
  EXPECT_TRUE(launcherGone);
}

TEST_F(ProgramWindows, EveryCloseOfTheGameTellsTheLauncherExactlyOnce) {
  const HWND hLauncher = MakeLauncherStandIn();
  ASSERT_NE(hLauncher, nullptr);
  const std::function<void(ClickableGame&)> ways[] = {
      [](ClickableGame& game) { game.Click(L"closebtn"); },
      [](ClickableGame& game) { PostMessageW(game.GetHWND(), WM_CLOSE, 0, 0); },
      [](ClickableGame& game) { SendMessageW(game.GetHWND(), WM_SYSCOMMAND, SC_CLOSE, 0); },
      [](ClickableGame& game) { DestroyWindow(game.GetHWND()); },
  };
  int way = 0;
  for (const auto& close : ways) {
    SCOPED_TRACE(way++);
    g_backToLogin = 0;
    bool gone = false;
    auto* game = new ClickableGame(&gone);
    ASSERT_NE(game->CreateGameWindow(hLauncher, kGameUrl), nullptr);
    game->m_hLoginWnd = hLauncher;
    close(*game);
    ASSERT_TRUE(PumpUntil([&] { return gone; }));
    // Whatever else is still queued arrives too.
    PumpUntil([] { return false; }, 200);
    EXPECT_EQ(g_backToLogin, 1);
  }
  DestroyWindow(hLauncher);
}

TEST_F(ProgramWindows, ABarClosedAnotherWayLeavesTheGameWindowNothingStale) {
  bool gone = false;
  auto* game = new Watched<CDuiFormGame>(&gone);
  const HWND hGame = game->CreateGameWindow(nullptr, kGameUrl);
  ASSERT_NE(hGame, nullptr);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    game->EnterFullScreen();
    // The bar takes the focus when it shows.
    HWND hBar = nullptr;
    ASSERT_TRUE(PumpUntil([&] {
      hBar = GetActiveWindow();
      return hBar != nullptr && hBar != hGame;
    }));
    // The desktop closes the bar; the bar's object frees itself.
    SendMessageW(hBar, WM_CLOSE, 0, 0);
    ASSERT_FALSE(IsWindow(hBar));
    // Leaving full screen afterwards must not touch the bar (AddressSanitizer watches).
    game->ExitFullScreen();
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(hGame, GWL_STYLE)) & ~WS_VISIBLE,
              CDuiFormGame::kWindowedStyle & ~WS_VISIBLE);
  }
  DestroyWindow(hGame);
  EXPECT_TRUE(gone);
}

// Counts the times a widget is hidden.
class HideCounter : public QObject {
 public:
  explicit HideCounter(QWidget* widget) : m_widget(widget) { widget->installEventFilter(this); }
  int hides = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == m_widget && event->type() == QEvent::Hide) ++hides;
    return false;
  }

 private:
  QWidget* m_widget;
};

TEST_F(ProgramWindows, FullScreenKeepsAVisibleWindowShownThroughout) {
  // A full-screen style without WS_VISIBLE would hide the window and show it again, which a
  // window manager was seen to leave unmapped.
  auto* game = new CDuiFormGame();
  const HWND hGame = game->CreateGameWindow(nullptr, kGameUrl);
  ASSERT_NE(hGame, nullptr);
  ASSERT_TRUE(IsWindowVisible(hGame));
  HideCounter counter(win32::WidgetFromHwnd(hGame));
  game->EnterFullScreen();
  EXPECT_EQ(counter.hides, 0);
  EXPECT_TRUE(IsWindowVisible(hGame));
  game->ExitFullScreen();
  EXPECT_EQ(counter.hides, 0);
  DestroyWindow(hGame);
}

}  // namespace
