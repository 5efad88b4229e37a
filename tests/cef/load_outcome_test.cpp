// How Qt WebEngine's load results read as the framework's: HTTP statuses are pages, network
// errors are negative Chromium codes with their names, a stopped load is ERR_ABORTED.
#include <gtest/gtest.h>

#include "cef_types.h"
#include "load_outcome.h"

namespace {

using Info = QWebEngineLoadingInfo;

// The first four values after the name go into ReadLoadOutcome; the last four are what must come
// out.
struct OutcomeCase {
  const char* name;
  Info::LoadStatus status;
  Info::ErrorDomain domain;
  int code;
  const char* qt_text;
  bool loaded;
  int http_status;
  int error_code;
  const char* error_name;
};

class LoadOutcomeTest : public ::testing::TestWithParam<OutcomeCase> {};

// A pure conversion: no browser or server is involved, so each row stands alone and all four
// results are checked even if one differs.
TEST_P(LoadOutcomeTest, ReadsAsTheFrameworkReportsIt) {
  const OutcomeCase& c = GetParam();
  const cefqt::LoadOutcome outcome =
      cefqt::ReadLoadOutcome(c.status, c.domain, c.code, QString::fromUtf8(c.qt_text));
  EXPECT_EQ(outcome.loaded, c.loaded);
  EXPECT_EQ(outcome.http_status, c.http_status);
  EXPECT_EQ(outcome.error_code, c.error_code);
  EXPECT_EQ(outcome.error_name.toStdString(), c.error_name);
}

// The domain decides as much as the status: a failed load in the HTTP status domain with 404 still
// counts as loaded, and a success without a status reads as 200. For errors the sign is
// normalised, so 102 must give the same code as -102, with the name found from the code because
// the text is empty. An unlisted code keeps its number: -370 takes its name from the text without
// "net::", while -999 has no text and falls back to ERR_FAILED. Code 0 cannot stand for an error,
// so it becomes ERR_FAILED as a number too.
INSTANTIATE_TEST_SUITE_P(
    Results, LoadOutcomeTest,
    ::testing::Values(
        OutcomeCase{"Ok", Info::LoadSucceededStatus, Info::HttpStatusCodeDomain, 200, "", true, 200,
                    0, ""},
        OutcomeCase{"NoStatusLine", Info::LoadSucceededStatus, Info::NoErrorDomain, 0, "", true,
                    200, 0, ""},
        OutcomeCase{"NotFoundPage", Info::LoadFailedStatus, Info::HttpStatusCodeDomain, 404,
                    "Not found", true, 404, 0, ""},
        OutcomeCase{"NameNotResolved", Info::LoadFailedStatus, Info::ConnectionErrorDomain, -105,
                    "net::ERR_NAME_NOT_RESOLVED", false, 0, ERR_NAME_NOT_RESOLVED,
                    "ERR_NAME_NOT_RESOLVED"},
        OutcomeCase{"PositiveCode", Info::LoadFailedStatus, Info::ConnectionErrorDomain, 102, "",
                    false, 0, ERR_CONNECTION_REFUSED, "ERR_CONNECTION_REFUSED"},
        OutcomeCase{"UnlistedCode", Info::LoadFailedStatus, Info::HttpErrorDomain, -370,
                    "net::ERR_INVALID_HTTP_RESPONSE", false, 0, -370, "ERR_INVALID_HTTP_RESPONSE"},
        OutcomeCase{"UnlistedCodeWithoutName", Info::LoadFailedStatus, Info::InternalErrorDomain,
                    -999, "", false, 0, -999, "ERR_FAILED"},
        OutcomeCase{"NoCode", Info::LoadFailedStatus, Info::InternalErrorDomain, 0, "", false, 0,
                    ERR_FAILED, "ERR_FAILED"},
        OutcomeCase{"Stopped", Info::LoadStoppedStatus, Info::InternalErrorDomain, -3,
                    "net::ERR_ABORTED", false, 0, ERR_ABORTED, "ERR_ABORTED"}),
    [](const ::testing::TestParamInfo<OutcomeCase>& info) { return info.param.name; });

}  // namespace
