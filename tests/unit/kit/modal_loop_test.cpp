// ShowModal ends when its window is destroyed, however that happens, or on the quit message;
// OnFinalMessage comes once the window is gone and the object may free itself there.
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kit_test_support.h"

namespace {

using kit_test::SkinWindow;

// Should a loop under test not end, this ends it with a code the test rejects, rather than
// hanging the suite.
constexpr int kWatchdogCode = 99;

void ArmWatchdog(QObject* context) {
  QTimer::singleShot(10000, context, [] { PostQuitMessage(kWatchdogCode); });
}

TEST(ModalLoop, EndsWhenTheWindowCloses) {
  QObject context;
  ArmWatchdog(&context);
  SkinWindow window(L"good.xml");
  const HWND hwnd = window.CreateOn();
  ASSERT_NE(hwnd, nullptr);
  window.Close(7);
  EXPECT_EQ(window.ShowModal(), 7u);
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_EQ(window.GetHWND(), nullptr);
}

TEST(ModalLoop, EndsOnTheQuitMessageWithItsCode) {
  QObject context;
  ArmWatchdog(&context);
  SkinWindow window(L"good.xml");
  const HWND hwnd = window.CreateOn();
  ASSERT_NE(hwnd, nullptr);
  PostQuitMessage(3);
  EXPECT_EQ(window.ShowModal(), 3u);
  EXPECT_TRUE(IsWindow(hwnd));
}

// Destroyed while the loop waits in GetMessageW, by something that is not a queued message
// (here a Qt timer, as the window manager's close or an owner's destruction would be).
TEST(ModalLoop, EndsWhenTheWindowIsDestroyedFromOutsideTheLoop) {
  QObject context;
  ArmWatchdog(&context);
  SkinWindow window(L"good.xml");
  const HWND hwnd = window.CreateOn();
  ASSERT_NE(hwnd, nullptr);
  QTimer::singleShot(50, &context, [hwnd] { DestroyWindow(hwnd); });
  EXPECT_EQ(window.ShowModal(), 0u);
  EXPECT_FALSE(IsWindow(hwnd));
}

// A window object that frees itself once its window is gone, as the program's game window does.
class SelfDeletingWindow : public SkinWindow {
 public:
  SelfDeletingWindow(bool* deleted, HWND* finalHandle)
      : SkinWindow(L"good.xml"), m_deleted(deleted), m_finalHandle(finalHandle) {}
  ~SelfDeletingWindow() override { *m_deleted = true; }
  void OnFinalMessage(HWND hWnd) override {
    *m_finalHandle = hWnd;
    EXPECT_EQ(GetHWND(), nullptr);  // already detached from its window
    delete this;
  }

 private:
  bool* m_deleted;
  HWND* m_finalHandle;
};

TEST(ModalLoop, OnFinalMessageMayDeleteTheObject) {
  QObject context;
  ArmWatchdog(&context);
  bool deleted = false;
  HWND finalHandle = nullptr;
  auto* window = new SelfDeletingWindow(&deleted, &finalHandle);
  const HWND hwnd = window->CreateOn();
  ASSERT_NE(hwnd, nullptr);
  window->Click(L"closebtn");  // posts WM_CLOSE
  EXPECT_EQ(window->ShowModal(), static_cast<UINT>(IDOK));
  EXPECT_TRUE(deleted);
  EXPECT_EQ(finalHandle, hwnd);
  EXPECT_FALSE(IsWindow(hwnd));
}

// The program's windows read their members after WindowImplBase::HandleMessage returns, also for
// WM_CLOSE, whose default handling destroys the window; a window that frees itself in
// OnFinalMessage must still be there at that point.
class MemberReadingWindow : public SkinWindow {
 public:
  explicit MemberReadingWindow(std::vector<std::string>* log)
      : SkinWindow(L"good.xml"), m_log(log) {}
  LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override {
    const LRESULT result = SkinWindow::HandleMessage(uMsg, wParam, lParam);
    if (uMsg == WM_CLOSE) m_log->push_back("WM_CLOSE handled, " + m_state);
    return result;
  }
  void OnFinalMessage(HWND hWnd) override {
    m_log->push_back(IsWindow(hWnd) ? "OnFinalMessage, handle alive" : "OnFinalMessage");
    delete this;
  }

 private:
  std::vector<std::string>* m_log;
  std::string m_state = "members intact";
};

TEST(ModalLoop, OnFinalMessageWaitsForTheHandlersStillRunning) {
  QObject context;
  ArmWatchdog(&context);
  std::vector<std::string> log;
  auto* window = new MemberReadingWindow(&log);
  const HWND hwnd = window->CreateOn();
  ASSERT_NE(hwnd, nullptr);
  window->Close();
  window->ShowModal();
  EXPECT_EQ(log, (std::vector<std::string>{"WM_CLOSE handled, members intact", "OnFinalMessage"}));
  EXPECT_FALSE(IsWindow(hwnd));
}

TEST(ModalLoop, DeletingTheObjectDestroysItsWindow) {
  auto window = std::make_unique<SkinWindow>(L"good.xml");
  const HWND hwnd = window->CreateOn();
  ASSERT_NE(hwnd, nullptr);
  window.reset();
  EXPECT_FALSE(IsWindow(hwnd));
}

}  // namespace
