// What the engine tests share: the local web servers, the fixture pages, waiting for a condition
// with a deadline while the main thread's event loop runs, real parent windows made through the
// window layer, and a fixture that opens a browser in such a window and closes it again.
// Main thread only.
#pragma once

#include <windows.h>

#include <cef_browser.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>

#include "recording_client.h"
#include "test_server.h"

namespace cef_test {

// The process's servers: the fixture site and a second origin for cross-origin reads. Made on
// first use; StopServers ends them before the process exits.
TestServer& Site();
TestServer& OtherOrigin();
void StopServers();
// The text of tests/cef/pages/<name>.
std::string PageText(const std::string& name);

// Runs the main thread's event loop until `condition` holds or `timeout` has passed; returns
// whether it holds. The engine's first start on a loaded machine can take seconds, hence the
// generous default.
bool WaitFor(const std::function<bool()>& condition,
             std::chrono::milliseconds timeout = std::chrono::seconds(30));

// A plain top-level window of the window layer (its own class, DefWindowProcW), destroyed when
// the object goes unless the test destroyed it first.
class ParentWindow {
 public:
  // The window class of these windows, registered on first use.
  static const wchar_t* const kClassName;

  ParentWindow(int width = 800, int height = 600);
  ~ParentWindow();
  ParentWindow(const ParentWindow&) = delete;
  ParentWindow& operator=(const ParentWindow&) = delete;

  HWND hwnd() const { return hwnd_; }
  void Destroy();

 private:
  HWND hwnd_ = nullptr;
};

// Opens a child browser on `url` in a fresh parent window with a RecordingClient, and makes
// sure at the end that the browser is closed, whatever the test did.
class BrowserTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  static constexpr DWORD kChildStyle =
      WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_TABSTOP;

  // CreateBrowser at (x, y, width, height) in the parent, then waits for OnAfterCreated.
  CefRefPtr<CefBrowser> Open(const std::string& url, int x = 0, int y = 0, int width = 640,
                             int height = 480, DWORD style = kChildStyle);
  // What reached the site since this test began.
  std::vector<RecordedRequest> Reports(const std::map<std::string, std::string>& match) const;
  std::vector<RecordedRequest> RequestsFor(const std::string& path) const;
  // Waits until a page of this test reported every key=value of `match` to the site.
  bool WaitForReport(const std::map<std::string, std::string>& match);

  size_t site_mark_ = 0;
  size_t other_mark_ = 0;
  ParentWindow window_;
  CefRefPtr<RecordingClient> client_ = new RecordingClient;
  CefRefPtr<CefBrowser> browser_;
};

}  // namespace cef_test
