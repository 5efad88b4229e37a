// OnBeforeBrowse over the real engine: every navigation of the main frame and of sub-frames,
// server redirects flagged as such, the full URL with its query, and cancelling.
#include <algorithm>

#include "engine_support.h"

namespace cef_test {
namespace {

struct ExpectedNavigation {
  bool main_frame;
  // Kept in its encoded form, because the full address is compared as a string.
  std::string path;  // below the site's root
  bool redirect;
};

struct NavigationCase {
  const char* name;
  std::string start;  // the browser's first address, below the site's root
  // Must list every navigation of the case, as the total is compared too; the order does not
  // matter.
  std::vector<ExpectedNavigation> expected;
  std::map<std::string, std::string> arrival;  // the report that ends the case
};

class NavigationTest : public BrowserTest, public ::testing::WithParamInterface<NavigationCase> {};

TEST_P(NavigationTest, ReportsEveryFrameAndRedirect) {
  const NavigationCase& c = GetParam();
  ASSERT_TRUE(Open(Site().Url(c.start)));
  // Nothing is awaited after this, so the arrival report has to come after the last expected
  // navigation.
  ASSERT_TRUE(WaitForReport(c.arrival)) << "the page never arrived";
  for (const ExpectedNavigation& expected : c.expected) {
    const std::string url = Site().Url(expected.path);
    // Looked up by address and not by position, since sub-frames load side by side.
    auto found = std::find_if(client_->navigations.begin(), client_->navigations.end(),
                              [&](const Navigation& n) { return n.url == url; });
    ASSERT_NE(found, client_->navigations.end()) << "no OnBeforeBrowse for " << url;
    EXPECT_EQ(found->main_frame, expected.main_frame) << url;
    // Asks the frame object itself, which must agree with the flag recorded in the callback.
    EXPECT_EQ(found->frame->IsMain(), expected.main_frame) << url;
    EXPECT_EQ(found->redirect, expected.redirect) << url;
    EXPECT_EQ(found->browser_id, browser_->GetIdentifier()) << url;
    if (!expected.main_frame) {
      EXPECT_EQ(found->frame_url, url) << "the sub-frame's address";
    }
  }
  // The addresses within a case differ, so once each is found, equal counts mean that there was
  // nothing else.
  EXPECT_EQ(client_->navigations.size(), c.expected.size()) << "navigations nobody expected";
}

// One server redirect makes two navigations. "/redirect?to=%2Fpages%2Flanding.html%3Fvia%3Dmain"
// is reported first with the flag off, then its decoded target "/pages/landing.html?via=main" with
// the flag on. The sub-frame case expects four: the page, the plain frame, and these two steps for
// the redirected one.
INSTANTIATE_TEST_SUITE_P(
    Frames, NavigationTest,
    ::testing::Values(
        NavigationCase{"SubFramesAndASubFrameRedirect",
                       "/pages/frames.html",
                       {{true, "/pages/frames.html", false},
                        {false, "/pages/sub.html?x=1&y=%20z", false},
                        {false, "/redirect?to=%2Fpages%2Flanding.html%3Fvia%3Dsubframe", false},
                        {false, "/pages/landing.html?via=subframe", true}},
                       {{"page", "frames"}}},
        NavigationCase{"MainFrameRedirect",
                       "/redirect?to=%2Fpages%2Flanding.html%3Fvia%3Dmain",
                       {{true, "/redirect?to=%2Fpages%2Flanding.html%3Fvia%3Dmain", false},
                        {true, "/pages/landing.html?via=main", true}},
                       {{"page", "landing"}, {"via", "main"}}}),
    [](const ::testing::TestParamInfo<NavigationCase>& info) { return info.param.name; });

struct CancelCase {
  const char* name;
  std::string start;
  std::map<std::string, std::string> sentinel;  // proves that the page went on past the cancel
  bool main_frame_error;                        // the cancelled load is the main frame's
};

class CancelTest : public BrowserTest, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(CancelTest, CancelledNavigationIsNeverRequested) {
  const CancelCase& c = GetParam();
  // Set before Open, because in the main-frame case the very first address is the one to cancel.
  client_->cancel_navigation = [](const Navigation& n) {
    return n.url.find("blocked.html") != std::string::npos;
  };
  ASSERT_TRUE(Open(Site().Url(c.start)));
  // A cancelled main frame leaves no page to carry on, so the test loads the sentinel page itself,
  // after the error has arrived. In the sub-frame case the surrounding page has to bring the
  // sentinel about.
  if (c.main_frame_error) {
    ASSERT_TRUE(WaitFor([&] { return !client_->load_errors.empty(); }));
    EXPECT_EQ(client_->load_errors[0].code, ERR_ABORTED);
    EXPECT_EQ(client_->load_errors[0].text, "ERR_ABORTED");
    // Then something the cancel must not have held up.
    browser_->GetMainFrame()->LoadURL(CefString(Site().Url("/pages/sub.html?after=blocked")));
  }
  // The absence of a request cannot be waited for; a later page that did reach the server shows
  // that the blocked one had its chance.
  ASSERT_TRUE(WaitForReport(c.sentinel));
  EXPECT_TRUE(RequestsFor("/pages/blocked.html").empty());
  // Without this, a navigation that never started would pass as a cancelled one.
  const bool asked = std::any_of(
      client_->navigations.begin(), client_->navigations.end(),
      [](const Navigation& n) { return n.url.find("blocked.html") != std::string::npos; });
  EXPECT_TRUE(asked) << "the cancelled navigation never reached OnBeforeBrowse";
}

// Both cases wait for the same sentinel; the mark from SetUp keeps the first case's report from
// satisfying the second.
INSTANTIATE_TEST_SUITE_P(
    Frames, CancelTest,
    ::testing::Values(CancelCase{"MainFrame",
                                 "/pages/blocked.html",
                                 {{"page", "sub"}, {"search", "?after=blocked"}},
                                 true},
                      CancelCase{"SubFrame",
                                 "/pages/cancel_subframe.html",
                                 {{"page", "sub"}, {"search", "?after=blocked"}},
                                 false}),
    [](const ::testing::TestParamInfo<CancelCase>& info) { return info.param.name; });

}  // namespace
}  // namespace cef_test
