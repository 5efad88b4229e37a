/*
 * Gives the engine tests two lazily made page servers, a polling wait, a parent window, and a
 * fixture that opens and closes browsers. A test calls Open, the page reports to the site server,
 * and the test reads the client's records or the requests counted since SetUp. Waiting goes
 * through WaitFor, whose nested event loop lets callbacks run on the thread that waits. The
 * servers outlive single tests, so the mark taken in SetUp keeps earlier reports out.
 */
#include "engine_support.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>
#include <fstream>
#include <memory>
#include <sstream>

#include "test_config.h"

namespace cef_test {

namespace {

void RegisterParentClass() {
  static bool registered = false;
  // Registering the same class name twice fails, so one success is remembered; a failure leaves
  // the flag false and the next window tries again.
  if (registered) return;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = DefWindowProcW;
  wc.lpszClassName = ParentWindow::kClassName;
  registered = RegisterClassExW(&wc) != 0;
}

}  // namespace

namespace {

std::unique_ptr<TestServer>& SiteServer() {
  static std::unique_ptr<TestServer> server;
  return server;
}

std::unique_ptr<TestServer>& OtherServer() {
  static std::unique_ptr<TestServer> server;
  return server;
}

}  // namespace

TestServer& Site() {
  if (!SiteServer()) SiteServer() = std::make_unique<TestServer>(kPagesDir);
  return *SiteServer();
}

TestServer& OtherOrigin() {
  if (!OtherServer()) OtherServer() = std::make_unique<TestServer>(kPagesDir);
  return *OtherServer();
}

void StopServers() {
  // References handed out earlier dangle from here on, and a later Site() would start a new
  // server.
  SiteServer().reset();
  OtherServer().reset();
}

std::string PageText(const std::string& name) {
  std::ifstream in(std::string(kPagesDir) + "/" + name, std::ios::binary);
  if (!in) throw std::runtime_error("no fixture page " + name);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
  QDeadlineTimer deadline(timeout);
  // The condition is tested before the deadline, so one that already holds succeeds even with a
  // zero timeout, and the last slice is still followed by a look.
  while (!condition()) {
    if (deadline.hasExpired()) return false;
    // Let the engine work for a short slice, then look again.
    QEventLoop slice;
    // Without this timer exec() would not return.
    QTimer::singleShot(10, &slice, &QEventLoop::quit);
    slice.exec();
  }
  return true;
}

const wchar_t* const ParentWindow::kClassName = L"OrvenhalCefTestParent";

ParentWindow::ParentWindow(int width, int height) {
  RegisterParentClass();
  hwnd_ = CreateWindowExW(0, kClassName, L"cef test parent",
                          WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN, 40, 40, width, height,
                          nullptr, nullptr, nullptr, nullptr);
}

ParentWindow::~ParentWindow() { Destroy(); }

void ParentWindow::Destroy() {
  // The handle may have died by other means; clearing it lets the destructor run after an explicit
  // Destroy.
  if (hwnd_ != nullptr && IsWindow(hwnd_)) DestroyWindow(hwnd_);
  hwnd_ = nullptr;
}

void BrowserTest::SetUp() {
  site_mark_ = Site().RequestCount();
  other_mark_ = OtherOrigin().RequestCount();
}

std::vector<RecordedRequest> BrowserTest::Reports(
    const std::map<std::string, std::string>& match) const {
  return Site().Reports(match, site_mark_);
}

std::vector<RecordedRequest> BrowserTest::RequestsFor(const std::string& path) const {
  return Site().RequestsFor(path, site_mark_);
}

void BrowserTest::TearDown() {
  const size_t openBefore = client_->created.size();
  // Reset before anything closes, as a test may have left it on.
  client_->take_over_closing = false;
  window_.Destroy();
  // Every browser this test opened in the window closes with it; pop-ups are closed here too.
  for (const CefRefPtr<CefBrowser>& browser : client_->created) {
    if (browser->IsPopup()) browser->GetHost()->CloseBrowser(true);
  }
  EXPECT_TRUE(WaitFor([this] { return client_->created.empty(); }))
      << openBefore << " browser(s) of this test did not close";
  browser_ = nullptr;
}

CefRefPtr<CefBrowser> BrowserTest::Open(const std::string& url, int x, int y, int width, int height,
                                        DWORD style) {
  CefWindowInfo info;
  info.style = style;
  info.x = x;
  info.y = y;
  info.width = width;
  info.height = height;
  info.parent_window = window_.hwnd();
  CefBrowserSettings settings;
  settings.file_access_from_file_urls = STATE_ENABLED;
  settings.local_storage = STATE_ENABLED;
  // Counted before the request, so a second Open in one test waits for two entries, not one.
  const size_t before = client_->created.size();
  if (!CefBrowserHost::CreateBrowser(info, client_.get(), CefString(url), settings, nullptr)) {
    ADD_FAILURE() << "CreateBrowser refused " << url;
    return nullptr;
  }
  client_->create_browser_returned = true;
  if (!WaitFor([&] { return client_->created.size() > before; })) {
    ADD_FAILURE() << "no OnAfterCreated for " << url;
    return nullptr;
  }
  browser_ = client_->created.back();
  return browser_;
}

bool BrowserTest::WaitForReport(const std::map<std::string, std::string>& match) {
  // Searches from the mark at each look, so a report that came before this call counts too.
  return WaitFor([&] { return !Reports(match).empty(); });
}

}  // namespace cef_test
