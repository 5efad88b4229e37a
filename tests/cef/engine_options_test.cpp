// What CefInitialize derives for Chromium from the command line and the settings: the flags in
// QTWEBENGINE_CHROMIUM_FLAGS form, merged after the user's own, and the Accept-Language list.
#include <gtest/gtest.h>

#include "engine_options.h"

namespace {

using cefqt::AcceptLanguageForLocale;
using cefqt::CommandLine;
using cefqt::DeriveEngineOptions;
using cefqt::IsLanguageTag;
using cefqt::MergeChromiumFlags;

TEST(EngineOptions, CommandLineSwitchesThenSettings) {
  CefRefPtr<CommandLine> line = new CommandLine;
  line->SetProgram(CefString("orvenhal"));
  for (const char* name : {"--disable-web-security", "--enable-system-flash", "--enable-npapi"}) {
    line->AppendSwitch(CefString(name));
  }
  CefSettings settings;
  settings.locale = CefString("zh-CN");
  settings.javascript_flags = CefString("--expose-gc --max-old-space-size=64");
  settings.remote_debugging_port = 9333;
  const cefqt::EngineOptions options = DeriveEngineOptions(*line, settings);
  // Order counts in this comparison: the command line's switches first, as given, then those from
  // the settings. The JavaScript flags hold a space, so they are quoted to stay one flag.
  EXPECT_EQ(options.flags, (std::vector<std::string>{
                               "--disable-web-security", "--enable-system-flash", "--enable-npapi",
                               "--js-flags=\"--expose-gc --max-old-space-size=64\"",
                               "--remote-debugging-port=9333", "--lang=zh-CN"}));
  // No accept_language_list is set, so the list comes from the locale.
  EXPECT_EQ(options.accept_language, "zh-CN,zh;q=0.9");
  EXPECT_TRUE(options.problems.empty());
}

TEST(EngineOptions, ACommandLineSwitchWinsOverTheSetting) {
  CefRefPtr<CommandLine> line = new CommandLine;
  line->AppendSwitchWithValue(CefString("lang"), CefString("fr"));
  CefSettings settings;
  settings.locale = CefString("zh-CN");
  // --lang appears once, with the command line's value; the locale in the settings adds no second
  // one.
  EXPECT_EQ(DeriveEngineOptions(*line, settings).flags, std::vector<std::string>{"--lang=fr"});
}

TEST(EngineOptions, SwitchingWebTransportOffStopsUdpSessionsAndQuic) {
  // The value is a comma-separated list, so the name is tried alone, last and first.
  for (const char* features : {"WebTransport", "WebOTP,WebTransport", "WebTransport,WebOTP"}) {
    CefRefPtr<CommandLine> line = new CommandLine;
    line->AppendSwitchWithValue(CefString("disable-blink-features"), CefString(features));
    const cefqt::EngineOptions options = DeriveEngineOptions(*line, CefSettings());
    EXPECT_TRUE(options.stop_udp_sessions) << features;
    EXPECT_EQ(options.flags,
              (std::vector<std::string>{std::string("--disable-blink-features=") + features,
                                        "--disable-quic"}));
  }
  // Only a whole list entry counts: a longer name that starts or ends with WebTransport must not
  // match, nor may an empty value.
  for (const char* features : {"WebTransportX", "NotWebTransport", ""}) {
    CefRefPtr<CommandLine> line = new CommandLine;
    line->AppendSwitchWithValue(CefString("disable-blink-features"), CefString(features));
    EXPECT_FALSE(DeriveEngineOptions(*line, CefSettings()).stop_udp_sessions) << features;
  }
}

// One bad input: `set` puts it into the command line or the settings, and `name` becomes the end
// of the test's name, where GoogleTest allows no spaces.
struct ProblemCase {
  const char* name;
  std::function<void(CommandLine&, CefSettings&)> set;
};

class EngineOptionProblems : public ::testing::TestWithParam<ProblemCase> {};

TEST_P(EngineOptionProblems, BadInputIsReportedAndLeftOut) {
  CefRefPtr<CommandLine> line = new CommandLine;
  line->AppendSwitch(CefString("kept"));
  CefSettings settings;
  GetParam().set(*line, settings);
  const cefqt::EngineOptions options = DeriveEngineOptions(*line, settings);
  // The good switch shows that a bad input costs only itself. Each case must yield exactly one
  // problem, so a new case should hold a single bad value.
  EXPECT_EQ(options.flags, std::vector<std::string>{"--kept"});
  EXPECT_EQ(options.accept_language, "");
  EXPECT_EQ(options.problems.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, EngineOptionProblems,
    ::testing::Values(
        ProblemCase{"MalformedLocale",
                    [](CommandLine&, CefSettings& s) { s.locale = CefString("zh CN"); }},
        ProblemCase{"LocaleSmugglingASwitch",
                    [](CommandLine&, CefSettings& s) { s.locale = CefString("zh\n--no-sandbox"); }},
        ProblemCase{"PortOutOfRange",
                    [](CommandLine&, CefSettings& s) { s.remote_debugging_port = 80; }},
        ProblemCase{"QuotesAndSpacesInAValue",
                    [](CommandLine& l, CefSettings&) {
                      // The value's own quotes would end the ones put around a value with spaces,
                      // such as --js-flags above.
                      l.AppendSwitchWithValue(CefString("user-agent"), CefString("a \"b\""));
                    }},
        ProblemCase{"LineBreakInLanguages",
                    [](CommandLine&, CefSettings& s) {
                      // In an HTTP header CR LF ends the line, so the text after it would become a
                      // header of its own.
                      s.accept_language_list = CefString("zh-CN\r\nX-Evil: 1");
                    }}),
    [](const ::testing::TestParamInfo<ProblemCase>& info) { return info.param.name; });

// The user's flags are trimmed and one space joins them to the rest; when either side is empty no
// space is added.
TEST(EngineOptions, UserFlagsComeFirst) {
  EXPECT_EQ(MergeChromiumFlags("", {"--a"}), "--a");
  EXPECT_EQ(MergeChromiumFlags("  --user=1 ", {"--a", "--b"}), "--user=1 --a --b");
  EXPECT_EQ(MergeChromiumFlags("--user", {}), "--user");
}

TEST(EngineOptions, LanguageTags) {
  EXPECT_EQ(AcceptLanguageForLocale("zh-CN"), "zh-CN,zh;q=0.9");
  // The underscore becomes a hyphen, and the bare language follows the regional tag as second
  // choice at 0.9. A plain "fr" has nothing to fall back on and gets no weight.
  EXPECT_EQ(AcceptLanguageForLocale("pt_BR"), "pt-BR,pt;q=0.9");
  EXPECT_EQ(AcceptLanguageForLocale("fr"), "fr");
  EXPECT_EQ(AcceptLanguageForLocale(""), "");
  for (const char* good : {"en", "zh-CN", "zh-Hant-TW", "es-419"}) {
    EXPECT_TRUE(IsLanguageTag(good)) << good;
  }
  // Refused here are a first part of one or seven letters, an empty part at the start, middle or
  // end, a space, and a weight already attached.
  for (const char* bad : {"", "e", "english", "zh-", "zh--CN", "-CN", "zh CN", "zh-CN;q=1"}) {
    EXPECT_FALSE(IsLanguageTag(bad)) << bad;
  }
}

}  // namespace
