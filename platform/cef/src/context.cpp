#include "context.h"

#include <QCoreApplication>
#include <QStringList>
#include <QThread>

#include "browser.h"

namespace cefqt {

bool OnMainThread() {
  const QCoreApplication* app = QCoreApplication::instance();
  return app != nullptr && QThread::currentThread() == app->thread();
}

bool PostToMain(std::function<void()> task) {
  QCoreApplication* app = QCoreApplication::instance();
  if (app == nullptr) return false;
  return QMetaObject::invokeMethod(app, std::move(task), Qt::QueuedConnection);
}

Context& Context::Get() {
  // Deliberately leaked: programs release browsers and clients from their static destructors.
  static Context* context = new Context;
  return *context;
}

void Context::Start(CefRefPtr<CefApp> app, const CefSettings& settings,
                    QWebEngineProfile* profile) {
  app_ = app;
  settings_ = settings;
  profile_ = profile;
  running_ = true;
}

QWebEngineProfile* Context::Stop() {
  running_ = false;
  shut_down_ = true;
  app_ = nullptr;
  return std::exchange(profile_, nullptr);
}

CefRefPtr<CommandLine> Context::GlobalCommandLine() {
  if (!global_line_) {
    // Asked for before CefInitialize: the process's arguments as Qt has them, still writable
    // until the engine starts.
    CefRefPtr<CommandLine> line = new CommandLine;
    std::vector<std::string> args;
    if (QCoreApplication::instance() != nullptr) {
      for (const QString& arg : QCoreApplication::arguments()) args.push_back(arg.toStdString());
    }
    std::vector<const char*> argv;
    for (const std::string& arg : args) argv.push_back(arg.c_str());
    line->InitFromArgv(static_cast<int>(argv.size()), argv.data());
    global_line_ = line;
  }
  return global_line_;
}

void Context::SetGlobalCommandLine(CefRefPtr<CommandLine> line) { global_line_ = line; }

void Context::AddBrowser(CefRefPtr<BrowserImpl> browser) {
  std::lock_guard<std::mutex> lock(browsers_lock_);
  browsers_.push_back(browser);
}

void Context::RemoveBrowser(const BrowserImpl* browser) {
  CefRefPtr<BrowserImpl> removed;  // dropped outside the lock: it may be the last reference
  {
    std::lock_guard<std::mutex> lock(browsers_lock_);
    for (auto it = browsers_.begin(); it != browsers_.end(); ++it) {
      if (it->get() == browser) {
        removed = *it;
        browsers_.erase(it);
        break;
      }
    }
  }
}

std::vector<CefRefPtr<BrowserImpl>> Context::OpenBrowsers() {
  std::lock_guard<std::mutex> lock(browsers_lock_);
  return browsers_;
}

void Context::RequestQuit() {
  quit_requested_ = true;
  // The loop may be waiting in GetMessageW for a window message; this one only wakes it.
  PostThreadMessageW(GetCurrentThreadId(), WM_NULL, 0, 0);
}

void Context::RunLoop() {
  loop_running_ = true;
  quit_requested_ = false;
  MSG msg{};
  while (!quit_requested_ && running_) {
    const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    // WM_QUIT ends the framework's loop on Windows too; -1 is a queue that cannot be waited on.
    if (got <= 0) break;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  loop_running_ = false;
  quit_requested_ = false;
}

}  // namespace cefqt
