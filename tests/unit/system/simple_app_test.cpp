#include "app/simple_app.h"

#include <gtest/gtest.h>

TEST(SimpleApp, AppendsTheThreeSwitchesInOrderWithTheirPrefixWhateverTheProcess) {
  for (const char* type : {"", "renderer", "gpu-process"}) {
    CefRefPtr<SimpleApp> app(new SimpleApp());
    CefRefPtr<CefCommandLine> line = CefCommandLine::CreateCommandLine();
    app->OnBeforeCommandLineProcessing(CefString(type), line);
    std::vector<CefString> argv;
    line->GetArgv(argv);
    std::vector<std::string> args;
    for (const auto& a : argv) args.push_back(a.ToString());
    const std::vector<std::string> tail(args.end() - 3, args.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"--disable-web-security", "--enable-system-flash",
                                              "--enable-npapi"}))
        << type;
    EXPECT_TRUE(line->HasSwitch(CefString("disable-web-security")));
  }
}
