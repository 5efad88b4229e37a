// OnBeforePopup over the real engine: the target URL of window.open, an empty target for
// window.open(), and the handler's answer deciding whether a pop-up browser comes into being.
#include "engine_support.h"

namespace cef_test {
namespace {

const std::string kTargetPath = "/pages/landing.html?via=popup";

// The target is percent-encoded so that its own "?" and "=" stay inside the single target value;
// %2Fpages%2Flanding.html%3Fvia%3Dpopup decodes to kTargetPath, so the two must change together.
CefString PopupOpener(bool with_empty) {
  std::string url =
      Site().Url("/pages/popup.html?target=") + "%2Fpages%2Flanding.html%3Fvia%3Dpopup";
  // Asks the page for a second pop-up without a target: the tests expect two recorded pop-ups with
  // this flag and one without it.
  if (with_empty) url += "&empty=1";
  return CefString(url);
}

class PopupTest : public BrowserTest {};

TEST_F(PopupTest, CancelledPopupsGiveTheirTargetsAndOpenNothing) {
  client_->cancel_popup = [](const Popup&) { return true; };
  ASSERT_TRUE(Open(PopupOpener(true).ToString()));
  ASSERT_TRUE(WaitForReport({{"page", "popup-opener"}}));
  // Both entries are indexed below, so the test must not go on before the second one is recorded.
  ASSERT_TRUE(WaitFor([&] { return client_->popups.size() == 2; }));

  EXPECT_EQ(client_->popups[0].target_url, Site().Url(kTargetPath));
  EXPECT_EQ(client_->popups[0].disposition, WOD_NEW_FOREGROUND_TAB);
  EXPECT_FALSE(client_->popups[0].user_gesture) << "opened by script on load, not by the user";
  EXPECT_EQ(client_->popups[1].target_url, "") << "window.open() names no target";

  // The opener itself is the one browser counted here.
  EXPECT_EQ(client_->created.size(), 1u) << "a cancelled pop-up became a browser";
  EXPECT_TRUE(RequestsFor("/pages/landing.html").empty()) << "a cancelled pop-up was loaded";
}

TEST_F(PopupTest, AllowedPopupBecomesABrowserOfTheSameClient) {
  // With cancel_popup left unset, OnBeforePopup returns false and the pop-up goes ahead.
  ASSERT_TRUE(Open(PopupOpener(false).ToString()));
  ASSERT_TRUE(WaitFor([&] { return client_->created.size() == 2; }))
      << "the allowed pop-up never reached OnAfterCreated";
  CefRefPtr<CefBrowser> popup = client_->created[1];
  EXPECT_TRUE(popup->IsPopup());
  EXPECT_FALSE(popup->IsSame(browser_));
  ASSERT_TRUE(WaitForReport({{"page", "landing"}, {"via", "popup"}}));
  ASSERT_EQ(client_->popups.size(), 1u);
  EXPECT_EQ(client_->popups[0].target_url, Site().Url(kTargetPath));

  // Read before closing, to be compared with the id that OnBeforeClose records.
  const int popupId = popup->GetIdentifier();
  // An unforced close: DoClose is asked once and, with take_over_closing at its default of false,
  // lets the closing go on.
  popup->GetHost()->CloseBrowser(false);
  ASSERT_TRUE(WaitFor([&] { return client_->closed_ids.size() == 1; }));
  EXPECT_EQ(client_->closed_ids[0], popupId);
  EXPECT_EQ(client_->do_close_calls, 1);
}

}  // namespace
}  // namespace cef_test
