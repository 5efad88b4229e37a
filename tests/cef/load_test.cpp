// Load callbacks over the real engine: network errors with Chromium's codes and names, HTTP
// error pages as pages that loaded, LoadString in place of a failed page (main frame and
// sub-frame), and title changes.
#include <QUrl>
#include <algorithm>
#include <cstring>

#include "engine_support.h"

namespace cef_test {
namespace {

struct ErrorCase {
  const char* name;
  // A function, so that the address is made when the test runs; a closed port chosen while the
  // cases are being listed could be in use by then.
  std::function<std::string()> url;
  int code;
  const char* text;
};

class LoadErrorTest : public BrowserTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(LoadErrorTest, FailedLoadGivesChromiumsCodeAndName) {
  const ErrorCase& c = GetParam();
  // Called once and kept, because a second call might pick another port and the comparison with
  // failed_url would no longer hold.
  const std::string url = c.url();
  ASSERT_TRUE(Open(url));
  ASSERT_TRUE(WaitFor([&] { return !client_->load_errors.empty(); }));
  const LoadError& error = client_->load_errors[0];
  EXPECT_EQ(error.code, c.code);
  EXPECT_EQ(error.text, c.text);
  EXPECT_EQ(error.failed_url, url);
  EXPECT_TRUE(error.main_frame);
  // Load errors and load ends exclude each other for a failed address.
  EXPECT_TRUE(client_->load_ends.empty()) << "a failed load also ended as loaded";
}

// The .invalid top-level domain is reserved and never resolves, and nothing listens on the closed
// port, so both failures come about without an outside server.
INSTANTIATE_TEST_SUITE_P(
    Network, LoadErrorTest,
    ::testing::Values(
        ErrorCase{"UnresolvableName", [] { return std::string("http://nonexistent.invalid/"); },
                  ERR_NAME_NOT_RESOLVED, "ERR_NAME_NOT_RESOLVED"},
        ErrorCase{"RefusedConnection",
                  [] { return "http://127.0.0.1:" + std::to_string(ClosedLoopbackPort()) + "/"; },
                  ERR_CONNECTION_REFUSED, "ERR_CONNECTION_REFUSED"}),
    [](const ::testing::TestParamInfo<ErrorCase>& info) { return info.param.name; });

class SubFrameFailureTest : public BrowserTest {};

// Qt WebEngine 6.4 reports no load results of sub-frames. What matters is that a failing
// sub-frame is never passed off as a failure of the main frame, whose page would then be
// replaced as a whole.
TEST_F(SubFrameFailureTest, IsNotTheMainFramesError) {
  const std::string url = Site().Url("/pages/failing_subframe.html");
  ASSERT_TRUE(Open(url));
  ASSERT_TRUE(WaitForReport({{"page", "failing-subframe"}}));
  // The page's report can arrive before the load-end callback, so both are awaited before the
  // error list is judged.
  ASSERT_TRUE(WaitFor([&] { return client_->LoadEndsFor(url) == 1; }));
  EXPECT_EQ(client_->load_ends[0].status, 200);
  EXPECT_TRUE(client_->load_errors.empty());
  // Guards against an empty success: with no errors recorded, the sub-frame might simply never
  // have tried to load.
  const bool asked = std::any_of(
      client_->navigations.begin(), client_->navigations.end(), [](const Navigation& n) {
        return !n.main_frame && n.url == "http://nonexistent.invalid/frame.html";
      });
  EXPECT_TRUE(asked) << "the sub-frame's navigation never reached OnBeforeBrowse";
}

class HttpStatusTest : public BrowserTest, public ::testing::WithParamInterface<int> {};

TEST_P(HttpStatusTest, ErrorStatusPageIsALoadNotALoadError) {
  const int status = GetParam();
  const std::string path = "/status/" + std::to_string(status);
  ASSERT_TRUE(Open(Site().Url(path)));
  ASSERT_TRUE(WaitForReport({{"page", "status"}, {"path", path}})) << "the page was not shown";
  // The report shows that the error page's script ran; the callback with the status may still be
  // on its way.
  ASSERT_TRUE(WaitFor([&] { return !client_->load_ends.empty(); }));
  EXPECT_EQ(client_->load_ends[0].status, status);
  EXPECT_TRUE(client_->load_errors.empty());
}

INSTANTIATE_TEST_SUITE_P(Http, HttpStatusTest, ::testing::Values(404, 500));

class LoadStringTest : public BrowserTest {};

// How the failed load began: as the browser's first address, or by the shown page's script.
enum class FailedBy { kFirstAddress, kPageScript };

class MainFrameLoadStringTest : public BrowserTest,
                                public ::testing::WithParamInterface<FailedBy> {};

TEST_P(MainFrameLoadStringTest, ShowsTheTextAndKeepsTheFailedUrl) {
  // The query holds an encoded quote and encoded angle brackets. The checks below compare the
  // whole string, so decoding %22 or %3C anywhere along the way would fail them.
  const std::string failed =
      "http://127.0.0.1:" + std::to_string(ClosedLoopbackPort()) + "/path?q=1&r=%22x%22&s=%3Cb%3E";
  std::string text = PageText("loadstring.html");
  // The text is shown under the failed address, where a relative link would lead to the closed
  // port, so the report address must be absolute. The placeholder has to be in the page: if find
  // came back empty-handed, replace would throw.
  text.replace(text.find("REPORT_URL"), std::strlen("REPORT_URL"), Site().Url("/report"));
  // Set before Open, since the load can fail while Open is still waiting.
  client_->on_load_error = [&](CefRefPtr<CefFrame> frame, const LoadError& error) {
    frame->LoadString(CefString(text), CefString(error.failed_url));
  };
  // In the script case the failing address travels inside another query, so it is encoded once
  // more: its "&r=%22" becomes "%26r%3D%2522". Otherwise the landing page would see only the part
  // before the first "&".
  if (GetParam() == FailedBy::kFirstAddress) {
    ASSERT_TRUE(Open(failed));
  } else {
    // The page reports, then its script goes to the failing address.
    ASSERT_TRUE(
        Open(Site().Url("/pages/landing.html?via=before-failure&go=" +
                        QUrl::toPercentEncoding(QString::fromStdString(failed)).toStdString())));
    ASSERT_TRUE(WaitForReport({{"page", "landing"}, {"via", "before-failure"}}));
  }
  // The replacement text must end as a load of the failed address, and only once.
  ASSERT_TRUE(WaitFor([&] { return client_->LoadEndsFor(failed) == 1; }))
      << "the text never finished loading under the failed URL";

  // The shown document itself says what it holds and where it thinks it is.
  ASSERT_TRUE(WaitForReport({{"page", "shown"}}));
  const RecordedRequest shown = Reports({{"page", "shown"}})[0];
  EXPECT_EQ(shown.params.at("text"), "Shown by LoadString in place of the failed page");
  EXPECT_EQ(shown.params.at("href"), failed);
  EXPECT_EQ(shown.params.at("background"), "rgb(255, 255, 255)");
  EXPECT_EQ(browser_->GetMainFrame()->GetURL().ToString(), failed);
  ASSERT_FALSE(client_->addresses.empty());
  EXPECT_EQ(client_->addresses.back(), failed);
  // The hook answers every error with LoadString, so a failure of the text itself would show up
  // here as a second entry.
  ASSERT_EQ(client_->load_errors.size(), 1u) << "showing the text failed again";
  EXPECT_EQ(client_->load_errors[0].code, ERR_CONNECTION_REFUSED);
  // rfind with position 0 can match only at the start, so this tests for a prefix; a "data:" later
  // in a query would not count.
  for (const Navigation& n : client_->navigations) {
    EXPECT_EQ(n.url.rfind("data:", 0), std::string::npos) << "the layer's own content load "
                                                             "reached OnBeforeBrowse";
  }
}

INSTANTIATE_TEST_SUITE_P(Starts, MainFrameLoadStringTest,
                         ::testing::Values(FailedBy::kFirstAddress, FailedBy::kPageScript),
                         [](const ::testing::TestParamInfo<FailedBy>& info) {
                           // Test names must be unique and made of plain word characters, so the
                           // enum values are spelt out.
                           return std::string(info.param == FailedBy::kFirstAddress ? "FirstAddress"
                                                                                    : "PageScript");
                         });

TEST_F(LoadStringTest, SubFrameShowsTheTextAndTheRestOfThePageStays) {
  ASSERT_TRUE(Open(Site().Url("/pages/frames.html")));
  ASSERT_TRUE(WaitForReport({{"page", "frames"}}));
  // Must equal the recorded address character for character, including the encoded space in
  // "%20z".
  const std::string subUrl = Site().Url("/pages/sub.html?x=1&y=%20z");
  auto sub = std::find_if(client_->navigations.begin(), client_->navigations.end(),
                          [&](const Navigation& n) { return n.url == subUrl; });
  ASSERT_NE(sub, client_->navigations.end());

  // The iterator is used before the next wait, during which callbacks may add to the list it
  // points into.
  sub->frame->LoadString(CefString(PageText("srcdoc.html")), CefString(subUrl));
  ASSERT_TRUE(WaitForReport({{"page", "srcdoc"}}));
  const RecordedRequest shown = Reports({{"page", "srcdoc"}})[0];
  EXPECT_EQ(shown.params.at("text"), "Shown by LoadString in this sub-frame only");
  // The sub-frame's document reads this from its parent, which shows that the surrounding page was
  // not replaced.
  EXPECT_EQ(shown.params.at("parentText"),
            "A page with two sub-frames: one plain, one that the server redirects.");
  EXPECT_EQ(browser_->GetMainFrame()->GetURL().ToString(), Site().Url("/pages/frames.html"));
}

class TitleTest : public BrowserTest {};

TEST_F(TitleTest, EveryTitleChangeIsReported) {
  ASSERT_TRUE(Open(Site().Url("/pages/title.html")));
  // Waiting for the later title is enough, as the earlier one must be in the list by then.
  ASSERT_TRUE(WaitFor([&] {
    return std::find(client_->titles.begin(), client_->titles.end(), "Second title") !=
           client_->titles.end();
  }));
  auto first = std::find(client_->titles.begin(), client_->titles.end(), "First title");
  auto second = std::find(client_->titles.begin(), client_->titles.end(), "Second title");
  ASSERT_NE(first, client_->titles.end());
  // Compares positions in the list, so other titles before or between the two are allowed.
  EXPECT_LT(first, second);
}

}  // namespace
}  // namespace cef_test
