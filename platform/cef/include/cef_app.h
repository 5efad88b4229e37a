// The process-level entry points of the browser interface and CefApp, the application object.
//
// Order in a program, as the framework documents it: CefExecuteProcess (always -1 here),
// CefInitialize, windows and browsers, the message loop, then, once the last browser has had
// its OnBeforeClose, one CefShutdown. The loop is either the framework's (settings'
// multi_threaded_message_loop 0: CefRunMessageLoop, ended by CefQuitMessageLoop) or the
// program's own (1: neither of the two may be called). All of them are for the main thread (the
// one that made the QApplication). The layer holds a reference to the application object from
// CefInitialize to CefShutdown.
//
// A use the framework forbids is refused with a message on standard error ("cef: ..."), never
// smoothed over: CefRunMessageLoop or CefQuitMessageLoop with multi_threaded_message_loop, a
// quit while no loop runs, a second CefShutdown, CefShutdown before CefInitialize, inside the
// loop or a callback, or while a browser is still open.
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
  // line (its argv). Switches appended here reach Chromium, with one difference: Qt WebEngine
  // 6.8 replaces --disable-blink-features with a list of its own. Of the features it may name,
  // WebTransport is still switched off in effect (its sessions fail before their first packet,
  // and QUIC goes off with it); any other stays on there.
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

// Runs the main thread's message loop (window messages included, as on Windows) until
// CefQuitMessageLoop or WM_QUIT. Single-threaded mode only.
void CefRunMessageLoop();
// Ends the running CefRunMessageLoop. Main thread, while that loop runs.
void CefQuitMessageLoop();
// Frees the profile, after which the engine's helper processes end. Once, on the main thread,
// after the loop has returned and every browser has closed.
void CefShutdown();

// Runs pending work of the main thread's event loop once, without waiting.
void CefDoMessageLoopWork();
