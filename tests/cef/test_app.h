// The engine tests' application object: appends the same Chromium switch as the program's own
// application object and remembers how the layer called it. Main thread.
#pragma once

#include <cef_app.h>

#include <string>
#include <vector>

namespace cef_test {

inline constexpr const char* kUserChromiumFlag = "--force-color-profile=srgb";

class TestApp : public CefApp, public CefBrowserProcessHandler {
 public:
  void OnBeforeCommandLineProcessing(const CefString& process_type,
                                     CefRefPtr<CefCommandLine> command_line) override {
    ++command_line_calls;
    process_types.push_back(process_type.ToString());
    program = command_line->GetProgram().ToString();
    // Given with its "--", as the program gives it.
    command_line->AppendSwitch(CefString("--disable-web-security"));
  }
  CefRefPtr<CefBrowserProcessHandler> GetBrowserProcessHandler() override { return this; }
  void OnContextInitialized() override { ++context_initialized_calls; }

  int command_line_calls = 0;
  std::vector<std::string> process_types;
  std::string program;
  int context_initialized_calls = 0;

  // The instance the run was started with, and its cache folder.
  static void SetInstance(CefRefPtr<TestApp> app, std::string cache_path) {
    instance_ = app;
    cache_path_ = std::move(cache_path);
  }
  static CefRefPtr<TestApp> Instance() { return instance_; }
  static const std::string& CachePath() { return cache_path_; }

 private:
  static inline CefRefPtr<TestApp> instance_;
  static inline std::string cache_path_;

  IMPLEMENT_REFCOUNTING(TestApp);
};

}  // namespace cef_test
