// The process-level entry points of the browser interface and CefApp, the application object.
//
// Order in a program: CefExecuteProcess (always -1 here), CefInitialize, windows and browsers,
// then CefShutdown; CefRunMessageLoop / CefQuitMessageLoop around the program's own loop. All of
// them are for the main thread (the one that made the QApplication), except CefQuitMessageLoop,
// which any thread may call. The layer holds a reference to the application object from
// CefInitialize to CefShutdown.
#pragma once

#include <windows.h>

#include "cef_base.h"
#include "cef_browser_process_handler.h"
#include "cef_command_line.h"
#include "cef_minor_interfaces.h"
#include "cef_render_process_handler.h"
#include "cef_settings.h"
#include "cef_string.h"

class CefApp : public virtual CefBase {
 public:
  // Called once, inside CefInitialize, with an empty process type and the process's command
  // line (its argv). Switches appended here reach Chromium.
  virtual void OnBeforeCommandLineProcessing(const CefString& /*process_type*/,
                                             CefRefPtr<CefCommandLine> /*command_line*/) {}
  // Never called: custom schemes are not offered over Qt WebEngine.
  virtual void OnRegisterCustomSchemes(CefRefPtr<CefSchemeRegistrar> /*registrar*/) {}
  virtual CefRefPtr<CefResourceBundleHandler> GetResourceBundleHandler() { return nullptr; }
  virtual CefRefPtr<CefBrowserProcessHandler> GetBrowserProcessHandler() { return nullptr; }
  virtual CefRefPtr<CefRenderProcessHandler> GetRenderProcessHandler() { return nullptr; }
};

// The process's arguments, carried by the instance handle that the window layer's main() made.
struct CefMainArgs {
  CefMainArgs() : instance(nullptr) {}
  explicit CefMainArgs(HINSTANCE hInstance) : instance(hInstance) {}
  HINSTANCE instance;
};

// Qt WebEngine starts its helper processes from its own executable (QtWebEngineProcess), so
// this program is only ever the browser process: -1. A launch that carries a sub-process type
// ("--type=...") is reported and answered with 1, since this program cannot serve it.
int CefExecuteProcess(const CefMainArgs& args, CefRefPtr<CefApp> application,
                      void* windows_sandbox_info);

// Starts the engine: builds the command line and lets `application` add switches, hands the
// switches to Chromium, and makes the process's profile from `settings` (a folder for
// cache_path, or nothing on disk when it is empty). Needs a QApplication. False, with a message
// on standard error, when it cannot start: no QApplication, a second call, after CefShutdown.
bool CefInitialize(const CefMainArgs& args, const CefSettings& settings,
                   CefRefPtr<CefApp> application, void* windows_sandbox_info);

// Runs the main thread's event loop until CefQuitMessageLoop. Returns at once when a quit was
// already asked for (a request is never forgotten), before CefInitialize or after CefShutdown.
void CefRunMessageLoop();
// Asks CefRunMessageLoop to return, now or whenever it is next called. Any thread.
void CefQuitMessageLoop();
// Closes every browser still open (each gets its OnBeforeClose), then frees the profile, after
// which the engine's helper processes end. Safe to call more than once and before CefInitialize.
// Called from inside a browser callback, it runs on the main thread's next turn instead.
void CefShutdown();

// Runs pending work of the main thread's event loop once, without waiting.
void CefDoMessageLoopWork();
