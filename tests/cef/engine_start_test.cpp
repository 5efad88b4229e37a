// What CefInitialize hands the engine, seen from pages of the real engine: the application's
// switch (--disable-web-security lets a page read another loopback origin that sends no CORS
// header), the locale (navigator.language and Accept-Language), the user's own flags kept, and
// the application's callbacks made as the framework makes them.
#include <QByteArray>

#include "engine_support.h"
#include "test_app.h"

namespace cef_test {
namespace {

class EngineStartTest : public BrowserTest {};

TEST_F(EngineStartTest, ApplicationSwitchReachesChromium) {
  ASSERT_TRUE(Open(Site().Url("/pages/cors.html?other=" + std::to_string(OtherOrigin().port()))));
  ASSERT_TRUE(WaitForReport({{"page", "cors"}}));
  EXPECT_EQ(Reports({{"page", "cors"}})[0].params.at("body"), "secret-from-other-origin");
  EXPECT_FALSE(OtherOrigin().RequestsFor("/secret.txt", other_mark_).empty());
}

TEST_F(EngineStartTest, LocaleGivesLanguageAndAcceptLanguage) {
  ASSERT_TRUE(Open(Site().Url("/pages/locale.html")));
  ASSERT_TRUE(WaitForReport({{"page", "locale"}}));
  const RecordedRequest report = Reports({{"page", "locale"}})[0];
  EXPECT_EQ(report.params.at("language"), "zh-CN");
  EXPECT_EQ(report.params.at("languages").rfind("zh-CN", 0), 0u) << report.params.at("languages");
  const std::vector<RecordedRequest> page = RequestsFor("/pages/locale.html");
  ASSERT_FALSE(page.empty());
  EXPECT_EQ(page[0].headers.at("Accept-Language").rfind("zh-CN", 0), 0u)
      << page[0].headers.at("Accept-Language");
}

TEST(EngineStart, UserFlagsAreKeptBesideTheProgramsSwitches) {
  const std::string flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS").toStdString();
  EXPECT_EQ(flags.rfind(kUserChromiumFlag, 0), 0u) << flags;
  EXPECT_NE(flags.find(" --disable-web-security"), std::string::npos) << flags;
  EXPECT_NE(flags.find(" --lang=zh-CN"), std::string::npos) << flags;
}

TEST(EngineStart, ApplicationCallbacksAsTheFrameworkMakesThem) {
  CefRefPtr<TestApp> app = TestApp::Instance();
  ASSERT_TRUE(app);
  EXPECT_EQ(app->command_line_calls, 1);
  EXPECT_EQ(app->process_types, std::vector<std::string>{""});
  EXPECT_FALSE(app->program.empty()) << "the command line was not filled with the process's argv";
  ASSERT_TRUE(WaitFor([&] { return app->context_initialized_calls == 1; }));
  CefRefPtr<CefCommandLine> global = CefCommandLine::GetGlobalCommandLine();
  EXPECT_TRUE(global->HasSwitch(CefString("disable-web-security")));
  EXPECT_TRUE(global->IsReadOnly());
}

}  // namespace
}  // namespace cef_test
