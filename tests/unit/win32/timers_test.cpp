// SetTimer / KillTimer: ticks arrive as WM_TIMER through the queue.
#include "test_support.h"

#include "messages.h"
#include "timers.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>
#include <QEventLoop>

#include <gtest/gtest.h>

using namespace win32_test;

namespace {

// Lets Qt run (timers tick) without taking anything out of the message queue.
bool RunQtUntil(const std::function<bool()>& done) {
  QDeadlineTimer deadline(std::chrono::seconds(10));
  while (!done()) {
    if (deadline.hasExpired()) return false;
    QTimer wake;
    wake.setSingleShot(true);
    wake.start(5);
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents);
  }
  return true;
}

}  // namespace

TEST(Timers, TicksArriveAsWmTimerThroughTheQueue) {
  TestWindow window;
  ASSERT_EQ(SetTimer(window.hwnd(), 1, 10, nullptr), UINT_PTR{1});
  MSG msg;
  ASSERT_TRUE(PumpUntil([&] { return window.Count(WM_TIMER) >= 2; }));
  EXPECT_EQ(window.ReceivedOf(WM_TIMER)[0].wParam, WPARAM{1});
  EXPECT_TRUE(KillTimer(window.hwnd(), 1));
  EXPECT_FALSE(KillTimer(window.hwnd(), 1)) << "gone already";
  EXPECT_EQ(win32::detail::QueuedCount(window.hwnd(), WM_TIMER), 0u);
  (void)msg;
}

TEST(Timers, AtMostOneTickWaitsPerTimer) {
  TestWindow window;
  TestWindow other;
  SetTimer(window.hwnd(), 7, 10, nullptr);
  SetTimer(other.hwnd(), 8, 30, nullptr);
  // Let several periods of timer 7 go by without reading the queue: timer 8 ticking twice
  // takes at least 60 ms, six periods of timer 7.
  ASSERT_TRUE(RunQtUntil([&] { return win32::detail::QueuedCount(other.hwnd(), WM_TIMER) == 1; }));
  int otherTicks = 0;
  while (otherTicks < 2) {
    MSG msg;
    ASSERT_TRUE(
        RunQtUntil([&] { return win32::detail::QueuedCount(other.hwnd(), WM_TIMER) == 1; }));
    // Take only timer 8's tick out, leaving timer 7's where it waits.
    ASSERT_TRUE(PeekMessageW(&msg, other.hwnd(), WM_TIMER, WM_TIMER, PM_REMOVE));
    ++otherTicks;
  }
  EXPECT_EQ(win32::detail::QueuedCount(window.hwnd(), WM_TIMER), 1u);
}

TEST(Timers, SettingAnExistingTimerAgainRestartsItWithTheNewPeriod) {
  TestWindow window;
  // An hour, then 10 ms: if the second call did not replace the first, nothing would come.
  SetTimer(window.hwnd(), 3, 3600 * 1000, nullptr);
  EXPECT_EQ(SetTimer(window.hwnd(), 3, 10, nullptr), UINT_PTR{3});
  EXPECT_EQ(win32::detail::TimerCount(window.hwnd()), 1u);
  ASSERT_TRUE(PumpUntil([&] { return window.Count(WM_TIMER) == 1; }));

  // 10 ms, then an hour: the short period is gone, so no tick comes while another timer of
  // 20 ms ticks five times (100 ms, ten of the old periods).
  window.Forget();
  SetTimer(window.hwnd(), 3, 10, nullptr);
  SetTimer(window.hwnd(), 3, 3600 * 1000, nullptr);
  SetTimer(window.hwnd(), 4, 20, nullptr);
  ASSERT_TRUE(PumpUntil([&] {
    size_t fours = 0;
    for (const Message& m : window.ReceivedOf(WM_TIMER)) fours += m.wParam == 4;
    return fours >= 5;
  }));
  for (const Message& m : window.ReceivedOf(WM_TIMER)) EXPECT_EQ(m.wParam, WPARAM{4});
}

TEST(Timers, TimersDieWithTheirWindow) {
  auto window = std::make_unique<TestWindow>();
  const HWND hwnd = window->hwnd();
  SetTimer(hwnd, 1, 10, nullptr);
  SetTimer(hwnd, 2, 10, nullptr);
  EXPECT_EQ(win32::detail::TimerCount(hwnd), 2u);
  ASSERT_TRUE(RunQtUntil([&] { return win32::detail::QueuedCount(hwnd, WM_TIMER) > 0; }));
  window.reset();
  EXPECT_EQ(win32::detail::TimerCount(hwnd), 0u);
  EXPECT_EQ(win32::detail::QueuedCount(hwnd, WM_TIMER), 0u);
  SetLastError(0);
  EXPECT_EQ(SetTimer(hwnd, 1, 10, nullptr), UINT_PTR{0});
  EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_WINDOW_HANDLE});
}

TEST(Timers, ThreadTimersGetIdsOfTheirOwnAndCallTheirCallback) {
  static int calls = 0;
  calls = 0;
  const UINT_PTR id = SetTimer(nullptr, 0, 10, [](HWND hwnd, UINT msg, UINT_PTR, DWORD) {
    EXPECT_EQ(hwnd, nullptr);
    EXPECT_EQ(msg, UINT{WM_TIMER});
    ++calls;
  });
  ASSERT_NE(id, UINT_PTR{0});
  EXPECT_TRUE(PumpUntil([] { return calls >= 1; }));
  EXPECT_TRUE(KillTimer(nullptr, id));
}
