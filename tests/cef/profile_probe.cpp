// A small program of the profile tests, run twice per case: it starts the engine with a cache
// folder (or none), shows the site's /cookie page in a child browser of a window-layer window,
// runs CefRunMessageLoop until the page has loaded, lists the engine's helper processes, closes
// the browser, ends the loop from its OnBeforeClose and shuts down: the framework's documented
// order. Exit code 0 only when every step did what the framework promises.
//
// Usage: cef_profile_probe <site port> <cache folder, or "-" for none> <file for helper pids>
//        [--wrong-order | --multi-threaded]
// --wrong-order also makes every call the framework forbids on the way (CefShutdown inside the
// loop and a callback, with a browser open, twice; a quit with no loop; the loop after the
// shutdown); --multi-threaded starts the engine with multi_threaded_message_loop, runs its own
// loop and tries CefRunMessageLoop and CefQuitMessageLoop. The layer must refuse each (with a
// message on standard error, which the test reads) and the probe must still end cleanly.
#include <dirent.h>
#include <unistd.h>

#include <QApplication>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <cef_app.h>
#include <cef_browser.h>
#include <cef_client.h>

namespace {

std::vector<int> EngineHelpers();

enum class Mode { kRight, kWrongOrder, kMultiThreaded };

class ProbeClient : public CefClient, public CefLifeSpanHandler, public CefLoadHandler {
 public:
  explicit ProbeClient(Mode mode) : mode_(mode) {}

  std::vector<int> helpers;  // seen while the page was shown
  int created = 0;
  int closed = 0;
  int status = 0;
  bool loaded = false;
  CefRefPtr<CefBrowser> browser;

  CefRefPtr<CefLifeSpanHandler> GetLifeSpanHandler() override { return this; }
  CefRefPtr<CefLoadHandler> GetLoadHandler() override { return this; }
  void OnAfterCreated(CefRefPtr<CefBrowser> created_browser) override {
    ++created;
    browser = created_browser;
  }
  void OnBeforeClose(CefRefPtr<CefBrowser>) override {
    ++closed;
    browser = nullptr;
    if (mode_ == Mode::kRight) CefQuitMessageLoop();
  }
  void OnLoadEnd(CefRefPtr<CefBrowser> loaded_browser, CefRefPtr<CefFrame>,
                 int httpStatusCode) override {
    status = httpStatusCode;
    helpers = EngineHelpers();
    Loaded(loaded_browser);
  }
  void OnLoadError(CefRefPtr<CefBrowser> failed_browser, CefRefPtr<CefFrame>, ErrorCode errorCode,
                   const CefString& errorText, const CefString& failedUrl) override {
    std::fprintf(stderr, "probe: %s failed: %d %s\n", failedUrl.ToString().c_str(), errorCode,
                 errorText.ToString().c_str());
    Loaded(failed_browser);
  }

 private:
  void Loaded(CefRefPtr<CefBrowser> loaded_browser) {
    loaded = true;
    switch (mode_) {
      case Mode::kRight:
        loaded_browser->GetHost()->CloseBrowser(true);  // its OnBeforeClose ends the loop
        break;
      case Mode::kWrongOrder:
        CefShutdown();  // inside the loop and a callback: refused
        CefQuitMessageLoop();
        break;
      case Mode::kMultiThreaded:
        break;  // the probe's own loop sees `loaded`
    }
  }

  const Mode mode_;

  IMPLEMENT_REFCOUNTING(ProbeClient);
};

// Runs the main thread's events until `done` or 30 s have passed.
template <typename Done>
bool PumpUntil(Done done) {
  for (int i = 0; i < 3000 && !done(); ++i) {
    CefDoMessageLoopWork();
    if (!done()) usleep(10000);
  }
  return done();
}

int ParentOf(int pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  // The command name in parentheses may hold spaces; the fields after it do not.
  const size_t close = text.rfind(')');
  if (close == std::string::npos) return -1;
  char state = 0;
  int parent = -1;
  std::sscanf(text.c_str() + close + 1, " %c %d", &state, &parent);
  return parent;
}

std::string CommandOf(int pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/cmdline");
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The engine's helper processes below this one, however deep.
std::vector<int> EngineHelpers() {
  std::vector<int> found;
  DIR* proc = opendir("/proc");
  if (proc == nullptr) return found;
  while (dirent* entry = readdir(proc)) {
    const int pid = std::atoi(entry->d_name);
    if (pid <= 0 || CommandOf(pid).find("QtWebEngineProcess") == std::string::npos) continue;
    for (int up = ParentOf(pid); up > 1; up = ParentOf(up)) {
      if (up == getpid()) {
        found.push_back(pid);
        break;
      }
    }
  }
  closedir(proc);
  return found;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string option = argc == 5 ? argv[4] : "";
  const Mode mode = option == "--wrong-order"      ? Mode::kWrongOrder
                    : option == "--multi-threaded" ? Mode::kMultiThreaded
                                                   : Mode::kRight;
  if ((argc != 4 && argc != 5) || (argc == 5 && mode == Mode::kRight)) {
    std::fprintf(stderr,
                 "usage: %s <site port> <cache folder or -> <pid file> "
                 "[--wrong-order | --multi-threaded]\n",
                 argv[0]);
    return 64;
  }
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication application(argc, argv);
  const std::string port = argv[1];
  const std::string cache = argv[2];

  CefSettings settings;
  settings.multi_threaded_message_loop = mode == Mode::kMultiThreaded ? 1 : 0;
  if (cache != "-") settings.cache_path = CefString(cache);
  settings.locale = CefString("zh-CN");
  if (CefExecuteProcess(CefMainArgs(), nullptr, nullptr) != -1) return 10;
  if (!CefInitialize(CefMainArgs(), settings, nullptr, nullptr)) return 11;

  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = DefWindowProcW;
  wc.lpszClassName = L"OrvenhalProfileProbe";
  RegisterClassExW(&wc);
  const HWND window =
      CreateWindowExW(0, wc.lpszClassName, L"probe", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400,
                      300, nullptr, nullptr, nullptr, nullptr);
  if (window == nullptr) return 12;

  CefRefPtr<ProbeClient> client = new ProbeClient(mode);
  CefWindowInfo info;
  info.SetAsChild(window, RECT{0, 0, 400, 300});
  if (!CefBrowserHost::CreateBrowser(info, client.get(),
                                     CefString("http://127.0.0.1:" + port + "/cookie"),
                                     CefBrowserSettings(), nullptr)) {
    return 13;
  }
  if (mode == Mode::kMultiThreaded) {
    // The program's own loop; the framework's two loop calls are not for this mode.
    if (!PumpUntil([&] { return client->loaded; })) return 17;
    CefRunMessageLoop();   // refused: returns at once
    CefQuitMessageLoop();  // refused
    client->browser->GetHost()->CloseBrowser(true);
    if (!PumpUntil([&] { return client->closed == 1; })) return 18;
  } else {
    CefRunMessageLoop();  // until the browser has closed (or, in the wrong order, loaded)
  }
  {
    std::ofstream pids(argv[3]);
    for (int pid : client->helpers) pids << pid << "\n";
  }
  if (client->created != 1 || client->status != 200) return 14;

  if (mode == Mode::kWrongOrder) {
    if (client->closed != 0) return 15;
    CefShutdown();         // a browser is still open: refused
    CefQuitMessageLoop();  // no loop runs: refused
    if (client->closed != 0 || !client->browser) return 16;
    client->browser->GetHost()->CloseBrowser(true);
    if (!PumpUntil([&] { return client->closed == 1; })) return 18;
  }
  if (client->closed != 1) return 15;
  CefShutdown();
  if (mode == Mode::kWrongOrder) {
    CefShutdown();        // twice: refused
    CefRunMessageLoop();  // after the shutdown: refused, returns at once
  }
  DestroyWindow(window);
  return 0;
}
