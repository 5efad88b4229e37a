// The layer's process-wide state: whether the engine runs, the application object, the global
// command line, the profile, the open browsers and the quit request. One instance, never
// destroyed (static destructors of programs may still release browsers after main returns).
//
// Threads: the browser registry and the run/quit flags may be used from any thread (the
// registry's lock is never held while calling out); everything else is for the main thread,
// the one that made the QApplication.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "cef_app.h"
#include "command_line.h"

class QWebEngineProfile;

namespace cefqt {

class BrowserImpl;

// True on the thread that made the QApplication (false when there is none).
bool OnMainThread();
// Runs `task` on the main thread's next turn; false when there is no application to run it.
bool PostToMain(std::function<void()> task);

class Context {
 public:
  static Context& Get();

  // Set while CefInitialize has succeeded and CefShutdown has not begun.
  bool Running() const { return running_.load(); }
  bool ShutDown() const { return shut_down_.load(); }
  // Set once CefShutdown has been called, even while it waits for callbacks to unwind.
  bool Ending() const { return ending_.load(); }
  void BeginEnding() { ending_ = true; }
  void Start(CefRefPtr<CefApp> app, const CefSettings& settings, QWebEngineProfile* profile);
  // Ends the running state and hands back what Start took, for the caller to free.
  QWebEngineProfile* Stop();

  const CefSettings& Settings() const { return settings_; }
  QWebEngineProfile* Profile() const { return profile_; }
  CefRefPtr<CefApp> App() const { return app_; }

  CefRefPtr<CommandLine> GlobalCommandLine();
  void SetGlobalCommandLine(CefRefPtr<CommandLine> line);

  int NextBrowserId() { return ++last_browser_id_; }
  int64_t NextFrameId() { return ++last_frame_id_; }

  void AddBrowser(CefRefPtr<BrowserImpl> browser);
  void RemoveBrowser(const BrowserImpl* browser);
  std::vector<CefRefPtr<BrowserImpl>> OpenBrowsers();

  // Client callbacks in progress on the main thread; CefShutdown is refused inside one.
  class CallbackScope {
   public:
    CallbackScope() { ++Get().callback_depth_; }
    ~CallbackScope() { --Get().callback_depth_; }
    CallbackScope(const CallbackScope&) = delete;
    CallbackScope& operator=(const CallbackScope&) = delete;
  };
  bool InCallback() const { return callback_depth_ > 0; }

  // The single-threaded run loop (main thread): it dispatches the window layer's messages, as
  // the framework's loop does on Windows, until a quit request or WM_QUIT.
  bool LoopRunning() const { return loop_running_; }
  void RequestQuit();
  void RunLoop();

 private:
  Context() = default;

  std::atomic<bool> running_{false};
  std::atomic<bool> shut_down_{false};
  bool loop_running_ = false;
  bool quit_requested_ = false;
  std::atomic<bool> ending_{false};
  CefRefPtr<CefApp> app_;
  CefSettings settings_;
  QWebEngineProfile* profile_ = nullptr;
  CefRefPtr<CommandLine> global_line_;
  std::atomic<int> last_browser_id_{0};
  std::atomic<int64_t> last_frame_id_{0};
  int callback_depth_ = 0;

  std::mutex browsers_lock_;
  std::vector<CefRefPtr<BrowserImpl>> browsers_;  // open browsers, oldest first
};

}  // namespace cefqt
