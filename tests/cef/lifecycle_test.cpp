// A browser's life over the real engine and the window layer: CreateBrowser returns before the
// browser exists, OnAfterCreated comes before anything loads, the browser's window is a child of
// the given parent at the given place, and every browser gets exactly one OnBeforeClose however
// it goes.
#include <QCoreApplication>
#include <QWidget>

#include <win32_qt.h>

#include "engine_support.h"

namespace cef_test {
namespace {

class LifecycleTest : public BrowserTest {};

TEST_F(LifecycleTest, CreatedAfterCreateBrowserReturnedAndBeforeLoading) {
  ASSERT_TRUE(Open(Site().Url("/pages/landing.html?via=lifecycle"), 10, 20, 300, 200));
  ASSERT_EQ(client_->created_after_return.size(), 1u);
  EXPECT_TRUE(client_->created_after_return[0]) << "OnAfterCreated ran inside CreateBrowser";
  EXPECT_EQ(client_->navigations_before_created[0], 0u) << "the URL loaded before OnAfterCreated";

  const HWND view = browser_->GetHost()->GetWindowHandle();
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(IsWindow(view));
  EXPECT_EQ(GetParent(view), window_.hwnd());
  QWidget* widget = win32::WidgetFromHwnd(view);
  ASSERT_NE(widget, nullptr);
  EXPECT_EQ(widget->parentWidget(), win32::WidgetFromHwnd(window_.hwnd()));
  EXPECT_EQ(widget->geometry(), QRect(10, 20, 300, 200));
  EXPECT_TRUE(IsWindowVisible(view));
  ASSERT_TRUE(WaitForReport({{"page", "landing"}, {"via", "lifecycle"}}));

  // The boss key's muting goes to the page.
  EXPECT_FALSE(browser_->GetHost()->IsAudioMuted());
  browser_->GetHost()->SetAudioMuted(true);
  EXPECT_TRUE(browser_->GetHost()->IsAudioMuted());
  browser_->GetHost()->SetAudioMuted(false);
  EXPECT_FALSE(browser_->GetHost()->IsAudioMuted());
}

TEST_F(LifecycleTest, WithoutWsVisibleTheWindowWaitsToBeShown) {
  ASSERT_TRUE(Open(Site().Url("/pages/landing.html?via=hidden"), 0, 0, 200, 100,
                   kChildStyle & ~WS_VISIBLE));
  const HWND view = browser_->GetHost()->GetWindowHandle();
  EXPECT_FALSE(IsWindowVisible(view));
  // The page loads all the same, and the window shows when its owner says so.
  ASSERT_TRUE(WaitForReport({{"page", "landing"}, {"via", "hidden"}}));
  ShowWindow(view, SW_SHOW);
  EXPECT_TRUE(IsWindowVisible(view));
}

enum class Ending { kDestroyParent, kCloseBrowser, kCloseTakenOverThenDestroyParent };

struct CloseCase {
  const char* name;
  Ending ending;
  int do_close_calls;
  // Whether the test keeps a reference to the browser. Without one, as with the program's own
  // client, the layer's is the last, and it goes while the browser's window is being destroyed.
  bool keep_reference;
};

class CloseTest : public BrowserTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(CloseTest, ExactlyOneBeforeCloseAndTheClientIsLetGo) {
  const CloseCase& c = GetParam();
  ASSERT_TRUE(Open(Site().Url("/pages/landing.html?via=close")));
  ASSERT_TRUE(WaitForReport({{"page", "landing"}, {"via", "close"}}));
  const HWND view = browser_->GetHost()->GetWindowHandle();
  const int id = browser_->GetIdentifier();
  CefRefPtr<CefBrowserHost> host = browser_->GetHost();
  CefRefPtr<CefFrame> mainFrame = browser_->GetMainFrame();
  if (!c.keep_reference) {
    host = nullptr;
    browser_ = nullptr;
  }

  switch (c.ending) {
    case Ending::kDestroyParent:
      window_.Destroy();
      break;
    case Ending::kCloseBrowser:
      client_->created.front()->GetHost()->CloseBrowser(false);
      break;
    case Ending::kCloseTakenOverThenDestroyParent:
      client_->take_over_closing = true;
      client_->created.front()->GetHost()->CloseBrowser(false);
      ASSERT_TRUE(WaitFor([&] { return client_->do_close_calls == 1; }));
      EXPECT_TRUE(client_->closed_ids.empty()) << "closed although DoClose took it over";
      EXPECT_TRUE(IsWindow(view));
      window_.Destroy();
      break;
  }
  ASSERT_TRUE(WaitFor([&] { return !client_->closed_ids.empty(); }));
  EXPECT_EQ(client_->closed_ids, std::vector<int>{id});
  EXPECT_EQ(client_->do_close_calls, c.do_close_calls);
  EXPECT_FALSE(IsWindow(view));
  // What is left of a closed browser is harmless to use.
  EXPECT_FALSE(mainFrame->IsValid());
  if (c.keep_reference) {
    EXPECT_FALSE(browser_->IsLoading());
    EXPECT_EQ(host->GetWindowHandle(), view);
    host->CloseBrowser(true);  // closing again does nothing...
    bool turned = false;       // ...which shows once the main thread has had its turn
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [&turned] { turned = true; }, Qt::QueuedConnection);
    ASSERT_TRUE(WaitFor([&] { return turned; }));
  } else {
    EXPECT_EQ(mainFrame->GetBrowser().get(), nullptr) << "the browser outlived every reference";
  }
  EXPECT_EQ(client_->closed_ids.size(), 1u);
  host = nullptr;
  browser_ = nullptr;
  // Only the test holds the client now: the browser let it go after OnBeforeClose.
  EXPECT_TRUE(client_->HasOneRef());
}

INSTANTIATE_TEST_SUITE_P(
    Endings, CloseTest,
    ::testing::Values(CloseCase{"ParentDestroyed", Ending::kDestroyParent, 0, false},
                      CloseCase{"ParentDestroyedWhileHeld", Ending::kDestroyParent, 0, true},
                      CloseCase{"CloseBrowser", Ending::kCloseBrowser, 1, true},
                      CloseCase{"DoCloseTakesOver", Ending::kCloseTakenOverThenDestroyParent, 1,
                                false}),
    [](const ::testing::TestParamInfo<CloseCase>& info) { return info.param.name; });

struct BadParentCase {
  const char* name;
  std::function<HWND()> parent;
};

class BadParentTest : public ::testing::TestWithParam<BadParentCase> {};

TEST_P(BadParentTest, CreateBrowserRefusesAndNoBrowserAppears) {
  CefRefPtr<RecordingClient> client = new RecordingClient;
  CefWindowInfo info;
  info.SetAsChild(GetParam().parent(), RECT{0, 0, 100, 100});
  EXPECT_FALSE(CefBrowserHost::CreateBrowser(info, client.get(), CefString(Site().Url("/")),
                                             CefBrowserSettings(), nullptr));
  EXPECT_TRUE(client->HasOneRef()) << "a refused request kept the client";
  EXPECT_TRUE(client->created.empty());
}

INSTANTIATE_TEST_SUITE_P(Parents, BadParentTest,
                         ::testing::Values(BadParentCase{"Null", [] { return HWND(nullptr); }},
                                           BadParentCase{"Destroyed",
                                                         [] {
                                                           ParentWindow gone;
                                                           const HWND hwnd = gone.hwnd();
                                                           gone.Destroy();
                                                           return hwnd;
                                                         }}),
                         [](const ::testing::TestParamInfo<BadParentCase>& info) {
                           return info.param.name;
                         });

}  // namespace
}  // namespace cef_test
