/*
 * Runs the command-line hook for three process types and checks the switches it leaves at the end
 * of the argument list, with the web security switch last and only when the build setting asks for
 * it.
 */
#include "app/simple_app.h"

#include "settings.h"

#include <gtest/gtest.h>

TEST(SimpleApp, AppendsTheInertSwitchesAndWebSecurityOnlyInAnUnsafeBuildWhateverTheProcess) {
  for (const char* type : {"", "renderer", "gpu-process"}) {
    CefRefPtr<SimpleApp> app(new SimpleApp());
    CefRefPtr<CefCommandLine> line = CefCommandLine::CreateCommandLine();
    app->OnBeforeCommandLineProcessing(CefString(type), line);
    std::vector<CefString> argv;
    line->GetArgv(argv);
    std::vector<std::string> args;
    for (const auto& a : argv) args.push_back(a.ToString());
    std::vector<std::string> expected = {
        "--enable-system-flash", "--enable-npapi", "--disable-shared-workers",
        "--force-webrtc-ip-handling-policy=disable_non_proxied_udp",
        "--disable-blink-features=WebTransport"};
    if (settings::kUnsafeDisableWebSecurity) expected.push_back("--disable-web-security");
    // Whatever stands before the expected switches is ignored, but their order counts; args must
    // hold at least as many entries as expected.
    const std::vector<std::string> tail(args.end() - static_cast<long>(expected.size()),
                                        args.end());
    EXPECT_EQ(tail, expected) << type;
    EXPECT_EQ(line->HasSwitch(CefString("disable-web-security")),
              settings::kUnsafeDisableWebSecurity);
  }
}
