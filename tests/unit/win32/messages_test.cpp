// Sending and posting, the message loop and the default window procedure.
#include "test_support.h"

#include "messages.h"

#include <win32_qt.h>

#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace win32_test;

namespace {

// Numbers above WM_USER belong to the program, so Received can pick the test's own traffic out of
// what creation and activation send.
constexpr UINT kFirst = WM_USER + 1;
constexpr UINT kSecond = WM_USER + 2;
constexpr UINT kThird = WM_USER + 3;

// The handle was valid once, unlike a made-up value. The TestWindow destructor asks IsWindow
// first, so it does not destroy the window a second time.
HWND DeadHandle() {
  TestWindow window;
  HWND hwnd = window.hwnd();
  DestroyWindow(hwnd);
  return hwnd;
}

// Gets the next message as a modal loop would, failing instead of hanging when nothing comes.
// The WM_NULL wake-ups that destroyed windows leave for modal loops are passed over.
BOOL GetWithWatchdog(MSG* msg, bool skipWakeUps = true) {
  // Created on the first call and shared by later ones. The wake-up needs a window of its own,
  // because the windows under test may be gone by then and a post to a dead handle is refused.
  static HWND watchdog = [] {
    static TestWindow window;  // lives until the layer shuts down
    return window.hwnd();
  }();
  // Being local, the timer dies with the call, so a message that comes in time cancels the pending
  // wake-up.
  QTimer timer;
  timer.setSingleShot(true);
  QObject::connect(&timer, &QTimer::timeout, [] { PostMessageW(watchdog, WM_USER + 999, 0, 0); });
  timer.start(10000);
  BOOL result;
  // WM_QUIT makes GetMessageW return 0, which ends this loop too and leaves the quit message in
  // msg for the caller to look at.
  do {
    result = GetMessageW(msg, nullptr, 0, 0);
  } while (skipWakeUps && result && msg->hwnd == nullptr && msg->message == WM_NULL);
  // EXPECT rather than ASSERT, since GoogleTest's fatal assertions cannot be used in a function
  // that returns a value.
  EXPECT_NE(msg->message, UINT{WM_USER + 999}) << "GetMessageW waited for nothing";
  return result;
}

}  // namespace

TEST(Messages, SendRunsTheProcedureBeforeReturningAndPostWaitsForTheLoop) {
  // Only kFirst is answered here; nullopt passes everything else on to DefWindowProcW after it has
  // been recorded.
  TestWindow window(
      {.handler = [](HWND, UINT msg, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        if (msg == kFirst) return static_cast<LRESULT>(wParam * 2);
        return std::nullopt;
      }});
  window.Forget();

  EXPECT_TRUE(PostMessageW(window.hwnd(), kSecond, 1, 0));
  EXPECT_TRUE(PostMessageW(window.hwnd(), kThird, 2, 0));
  // The handler doubles wParam, so 21 comes back as 42, which shows that the procedure's result
  // reaches the sender.
  EXPECT_EQ(SendMessageW(window.hwnd(), kFirst, 21, 0), 42);
  // The sent message ran at once; the posted ones have not run yet.
  EXPECT_EQ(window.Received({kFirst, kSecond, kThird}), (std::vector<UINT>{kFirst}));

  MSG msg;
  // Fetching only takes the message off the queue. The window records it when DispatchMessageW
  // calls its procedure, so kSecond and kThird appear in the log after the dispatches, in posting
  // order.
  ASSERT_TRUE(GetWithWatchdog(&msg));
  EXPECT_EQ(msg.message, kSecond);
  EXPECT_EQ(msg.hwnd, window.hwnd());
  DispatchMessageW(&msg);
  ASSERT_TRUE(GetWithWatchdog(&msg));
  EXPECT_EQ(msg.message, kThird);
  DispatchMessageW(&msg);
  EXPECT_EQ(window.Received({kFirst, kSecond, kThird}),
            (std::vector<UINT>{kFirst, kSecond, kThird}));
}

TEST(Messages, NullAndDeadHandlesAreRefusedAndNeverReused) {
  const HWND dead = DeadHandle();
  for (HWND hwnd : {HWND{nullptr}, dead}) {
    // Cleared before each call, so that the code read afterwards comes from that call and not from
    // the one before.
    SetLastError(0);
    EXPECT_EQ(SendMessageW(hwnd, kFirst, 0, 0), 0);
    EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_WINDOW_HANDLE});
    SetLastError(0);
    EXPECT_FALSE(PostMessageW(hwnd, kFirst, 0, 0));
    EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_WINDOW_HANDLE});
    EXPECT_FALSE(IsWindow(hwnd));
    RECT rect{};
    EXPECT_FALSE(GetWindowRect(hwnd, &rect));
    EXPECT_FALSE(ShowWindow(hwnd, SW_SHOW));
    EXPECT_FALSE(SetWindowPos(hwnd, nullptr, 0, 0, 1, 1, 0));
    EXPECT_EQ(GetWindowLongW(hwnd, GWL_STYLE), 0);
    EXPECT_FALSE(DestroyWindow(hwnd));
    EXPECT_EQ(win32::WidgetFromHwnd(hwnd), nullptr);
  }
  // Handles keep growing: a new window never gets the handle of a destroyed one.
  TestWindow fresh;
  EXPECT_NE(fresh.hwnd(), dead);
  // Compared as integers, since the order of unrelated pointers is not defined by the language.
  EXPECT_GT(reinterpret_cast<uintptr_t>(fresh.hwnd()), reinterpret_cast<uintptr_t>(dead));
}

TEST(Messages, PostedMessagesOfAWindowDestroyedBeforeDeliveryAreDropped) {
  TestWindow survivor;
  auto doomed = std::make_unique<TestWindow>();
  const HWND doomedHwnd = doomed->hwnd();
  // The doomed window's message is queued first. If it outlived its window, the loop below would
  // get it ahead of the survivor's.
  ASSERT_TRUE(PostMessageW(doomedHwnd, kFirst, 0, 0));
  ASSERT_TRUE(PostMessageW(survivor.hwnd(), kSecond, 0, 0));
  doomed.reset();
  EXPECT_EQ(win32::detail::QueuedCount(doomedHwnd), 0u);
  MSG msg;
  ASSERT_TRUE(GetWithWatchdog(&msg));
  EXPECT_EQ(msg.hwnd, survivor.hwnd());
  EXPECT_EQ(msg.message, kSecond);
}

TEST(Messages, QuitComesAfterThePostedMessagesWithItsExitCode) {
  TestWindow window;
  ASSERT_TRUE(PostMessageW(window.hwnd(), kFirst, 0, 0));
  // Quit is requested between the two posts, yet kSecond still arrives: WM_QUIT is handed out once
  // no posted message is left.
  PostQuitMessage(7);
  ASSERT_TRUE(PostMessageW(window.hwnd(), kSecond, 0, 0));
  MSG msg;
  std::vector<UINT> seen;
  while (GetWithWatchdog(&msg)) seen.push_back(msg.message);
  // The loop stopped on the 0 that GetMessageW returns for WM_QUIT, so that message is not in seen
  // but still in msg, with the exit code 7 in wParam.
  EXPECT_EQ(seen, (std::vector<UINT>{kFirst, kSecond}));
  EXPECT_EQ(msg.message, UINT{WM_QUIT});
  EXPECT_EQ(msg.wParam, WPARAM{7});
}

TEST(Messages, AModalLoopEndsWhenItsWindowIsDestroyedFromAQtEvent) {
  // The kit's modal loop: while (IsWindow(w) && GetMessageW(...)) dispatch. The window goes
  // while GetMessageW waits inside Qt, with nothing posted: the loop must still look again.
  TestWindow window;
  const HWND hwnd = window.hwnd();
  // A zero timer fires only when Qt processes events, which first happens inside GetMessageW. The
  // first IsWindow check therefore still finds the window.
  QTimer::singleShot(0, [hwnd] { DestroyWindow(hwnd); });
  MSG msg{};
  int rounds = 0;
  // Wake-ups must not be skipped here. The WM_NULL left by the destroyed window is what brings
  // control back to the IsWindow check; swallowed by the helper, it would leave the loop waiting
  // for the watchdog.
  while (IsWindow(hwnd) && GetWithWatchdog(&msg, false)) {
    DispatchMessageW(&msg);
    ++rounds;
  }
  EXPECT_FALSE(IsWindow(hwnd));
  // At least one round proves that the loop went into GetMessageW and came out again, rather than
  // finding the window gone at the start.
  EXPECT_GE(rounds, 1);
}

TEST(Messages, PostFromAnotherThreadWakesAWaitingGetMessage) {
  TestWindow window;
  std::atomic<bool> started{false};
  std::thread poster([&] {
    while (!started) std::this_thread::yield();
    PostMessageW(window.hwnd(), kFirst, 5, 6);
  });
  // Fires from inside the event processing of GetMessageW, so the other thread posts only after
  // the main thread has begun to wait.
  QTimer::singleShot(0, [&] { started = true; });
  MSG msg;
  ASSERT_TRUE(GetWithWatchdog(&msg));
  poster.join();
  EXPECT_EQ(msg.message, kFirst);
  EXPECT_EQ(msg.wParam, WPARAM{5});
  EXPECT_EQ(msg.lParam, LPARAM{6});
}

TEST(Messages, SendFromAnotherThreadRunsOnTheMainThreadAndBlocks) {
  const DWORD mainThread = GetCurrentThreadId();
  std::atomic<DWORD> procThread{0};
  TestWindow window(
      {.handler = [&](HWND, UINT msg, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        if (msg != kFirst) return std::nullopt;
        procThread = GetCurrentThreadId();
        return static_cast<LRESULT>(wParam + 1);
      }});
  std::atomic<LRESULT> result{0};
  std::atomic<bool> done{false};
  // SendMessageW holds this thread until the main thread has run the handler, which adds 1 to 41.
  // Setting done comes last, after both sends have returned.
  std::thread sender([&] {
    result = SendMessageW(window.hwnd(), kFirst, 41, 0);
    SetLastError(0);
    // A dead handle from this thread fails at once, without the main thread's help.
    SendMessageW(reinterpret_cast<HWND>(0x10), kFirst, 0, 0);
    done = true;
  });
  // The main thread has to pump before it joins: joining first would leave each thread waiting for
  // the other.
  EXPECT_TRUE(PumpUntil([&] { return done.load(); }));
  sender.join();
  EXPECT_EQ(result.load(), 42);
  EXPECT_EQ(procThread.load(), mainThread);
}

TEST(Messages, DefaultProcedureCommands) {
  // The three flags are the state expected after the message has been sent.
  struct Case {
    const char* name;
    UINT msg;
    WPARAM wParam;
    bool destroyed;
    bool minimized;
    bool maximized;
  };
  const Case cases[] = {
      {"WM_CLOSE destroys", WM_CLOSE, 0, true, false, false},
      {"SC_CLOSE closes", WM_SYSCOMMAND, SC_CLOSE, true, false, false},
      {"SC_MINIMIZE", WM_SYSCOMMAND, SC_MINIMIZE, false, true, false},
      {"SC_MAXIMIZE", WM_SYSCOMMAND, SC_MAXIMIZE, false, false, true},
      {"SC_MOVE does nothing", WM_SYSCOMMAND, SC_MOVE, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row gets a new window, because some rows destroy theirs.
    TestWindow window({.style = WS_POPUP | WS_VISIBLE | WS_OVERLAPPEDWINDOW});
    SendMessageW(window.hwnd(), c.msg, c.wParam, 0);
    EXPECT_EQ(!IsWindow(window.hwnd()), c.destroyed);
    if (c.destroyed) {
      // WM_NCDESTROY has to be the last of the three, whichever of the two commands started the
      // closing.
      EXPECT_EQ(window.Received({WM_CLOSE, WM_DESTROY, WM_NCDESTROY}).back(), UINT{WM_NCDESTROY});
      continue;
    }
    EXPECT_EQ(IsIconic(window.hwnd()) != FALSE, c.minimized);
    EXPECT_EQ(IsZoomed(window.hwnd()) != FALSE, c.maximized);
    if (c.minimized || c.maximized) {
      // One SC_RESTORE must undo either state, so both flags are checked after it.
      SendMessageW(window.hwnd(), WM_SYSCOMMAND, SC_RESTORE, 0);
      EXPECT_FALSE(IsIconic(window.hwnd()));
      EXPECT_FALSE(IsZoomed(window.hwnd()));
    }
  }
}

TEST(Messages, DefaultProcedureAnswers) {
  // WS_THICKFRAME makes the window sizable, which the caption double clicks below depend on.
  TestWindow window({.style = WS_POPUP | WS_THICKFRAME});
  EXPECT_EQ(DefWindowProcW(window.hwnd(), WM_NCHITTEST, 0, MAKELPARAM(15, 25)), HTCLIENT);
  EXPECT_EQ(DefWindowProcW(window.hwnd(), WM_PAINT, 0, 0), 0);
  MINMAXINFO limits{};
  EXPECT_EQ(DefWindowProcW(window.hwnd(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits)),
            0);
  // A double click on the caption of a sizable window maximises it, and the next restores it.
  DefWindowProcW(window.hwnd(), WM_NCLBUTTONDBLCLK, HTCAPTION, 0);
  EXPECT_TRUE(IsZoomed(window.hwnd()));
  DefWindowProcW(window.hwnd(), WM_NCLBUTTONDBLCLK, HTCAPTION, 0);
  EXPECT_FALSE(IsZoomed(window.hwnd()));
  // Each double click goes through the window's own procedure as a WM_SYSCOMMAND, one to maximise
  // and one to restore, so a handler could step in.
  EXPECT_EQ(window.Count(WM_SYSCOMMAND), 2u);
  // Alt+F4 as a key closes the window where no window manager takes it first.
  SendMessageW(window.hwnd(), WM_SYSKEYDOWN, VK_F4, LPARAM{1} << 29);
  EXPECT_FALSE(IsWindow(window.hwnd()));
}

TEST(Messages, WindowTextGoesThroughTheProcedure) {
  TestWindow window({.title = L"Orvenhal"});
  wchar_t buffer[64];
  EXPECT_EQ(GetWindowTextW(window.hwnd(), buffer, 64), 8);
  EXPECT_STREQ(buffer, L"Orvenhal");
  EXPECT_EQ(GetWindowTextLengthW(window.hwnd()), 8);
  EXPECT_TRUE(SetWindowTextW(window.hwnd(), L"游戏 Orvenhal"));
  EXPECT_EQ(win32::WidgetFromHwnd(window.hwnd())->windowTitle(),
            QString::fromUtf8("游戏 Orvenhal"));
  // Only SetWindowTextW counts here: the title given at creation does not arrive as WM_SETTEXT.
  EXPECT_EQ(window.Count(WM_SETTEXT), 1u);
  // A short buffer gets what fits and a terminating NUL.
  wchar_t small[4];
  // The result leaves out the NUL: four places hold two characters, the space and the terminator,
  // which makes 3.
  EXPECT_EQ(GetWindowTextW(window.hwnd(), small, 4), 3);
  EXPECT_STREQ(small, L"游戏 ");
}

TEST(Messages, TimerCallbacksAreCalledOnlyForTheirTimer) {
  // Static, because a lambda converted to a TIMERPROC cannot capture. It is set to zero separately
  // so that a repeated run in the same process starts afresh.
  static int calls = 0;
  calls = 0;
  TIMERPROC proc = [](HWND, UINT, UINT_PTR, DWORD) { ++calls; };
  TestWindow window;
  // A WM_TIMER that someone posts with a pointer in lParam is not a call to that pointer.
  MSG forged{window.hwnd(), WM_TIMER, 3, reinterpret_cast<LPARAM>(proc), 0, {}};
  DispatchMessageW(&forged);
  EXPECT_EQ(calls, 0);
  // With a window given, SetTimer returns the id it was passed, and KillTimer below takes the same
  // id.
  ASSERT_EQ(SetTimer(window.hwnd(), 3, 10, proc), UINT_PTR{3});
  EXPECT_TRUE(PumpUntil([] { return calls > 0; }));
  EXPECT_EQ(window.Count(WM_TIMER), 0u) << "a timer with a callback does not reach the procedure";
  EXPECT_TRUE(KillTimer(window.hwnd(), 3));
}
