// A small program of the profile tests, run twice per case: it starts the engine with a cache
// folder (or none), shows the site's /cookie page in a child browser of a window-layer window,
// runs CefRunMessageLoop until the page has loaded, lists the engine's helper processes, and
// shuts down. Exit code 0 only when every step did what the framework promises.
//
// Usage: cef_profile_probe <site port> <cache folder, or "-" for none> <file for helper pids>
//        [--shutdown-in-callback]
// With the last argument the probe calls CefShutdown from inside the page's OnLoadEnd instead of
// ending the loop, as a program may; the layer must finish the shutdown once the callback has
// returned, and end the running loop with it.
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

class ProbeClient : public CefClient, public CefLifeSpanHandler, public CefLoadHandler {
 public:
  explicit ProbeClient(bool shutdown_in_callback) : shutdown_in_callback_(shutdown_in_callback) {}

  std::vector<int> helpers;  // seen while the page was shown
  int created = 0;
  int closed = 0;
  int status = 0;

  CefRefPtr<CefLifeSpanHandler> GetLifeSpanHandler() override { return this; }
  CefRefPtr<CefLoadHandler> GetLoadHandler() override { return this; }
  void OnAfterCreated(CefRefPtr<CefBrowser>) override { ++created; }
  void OnBeforeClose(CefRefPtr<CefBrowser>) override { ++closed; }
  void OnLoadEnd(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>, int httpStatusCode) override {
    status = httpStatusCode;
    helpers = EngineHelpers();
    if (shutdown_in_callback_) {
      CefShutdown();
    } else {
      CefQuitMessageLoop();
    }
  }
  void OnLoadError(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>, ErrorCode errorCode,
                   const CefString& errorText, const CefString& failedUrl) override {
    std::fprintf(stderr, "probe: %s failed: %d %s\n", failedUrl.ToString().c_str(), errorCode,
                 errorText.ToString().c_str());
    CefQuitMessageLoop();
  }

 private:
  const bool shutdown_in_callback_;

  IMPLEMENT_REFCOUNTING(ProbeClient);
};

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
  const bool shutdownInCallback = argc == 5 && std::string(argv[4]) == "--shutdown-in-callback";
  if (argc != 4 && !shutdownInCallback) {
    std::fprintf(stderr,
                 "usage: %s <site port> <cache folder or -> <pid file> [--shutdown-in-callback]\n",
                 argv[0]);
    return 64;
  }
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication application(argc, argv);
  const std::string port = argv[1];
  const std::string cache = argv[2];

  CefSettings settings;
  settings.multi_threaded_message_loop = 1;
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

  CefRefPtr<ProbeClient> client = new ProbeClient(shutdownInCallback);
  CefWindowInfo info;
  info.SetAsChild(window, RECT{0, 0, 400, 300});
  if (!CefBrowserHost::CreateBrowser(info, client.get(),
                                     CefString("http://127.0.0.1:" + port + "/cookie"),
                                     CefBrowserSettings(), nullptr)) {
    return 13;
  }
  CefRunMessageLoop();  // until the page has loaded or failed (or, in that mode, shut down)
  {
    std::ofstream pids(argv[3]);
    for (int pid : client->helpers) pids << pid << "\n";
  }
  if (client->created != 1 || client->status != 200) return 14;
  if (shutdownInCallback != (client->closed == 1)) return 15;

  // The browser is still open unless the callback shut down: shutting down closes it. Then
  // every call is harmless again.
  CefShutdown();
  if (client->closed != 1) return 16;
  CefShutdown();
  CefRunMessageLoop();
  CefQuitMessageLoop();
  DestroyWindow(window);
  return 0;
}
