// CefBrowserProcessHandler: the application's hooks in the browser process.
// OnContextInitialized is called on the main thread on its first turn after CefInitialize.
// OnBeforeChildProcessLaunch and OnRenderProcessThreadCreated are never called: Qt WebEngine
// starts and feeds its helper processes itself.
#pragma once

#include "cef_base.h"
#include "cef_command_line.h"
#include "cef_minor_interfaces.h"
#include "cef_values.h"

class CefBrowserProcessHandler : public virtual CefBase {
 public:
  virtual void OnContextInitialized() {}
  virtual void OnBeforeChildProcessLaunch(CefRefPtr<CefCommandLine> /*command_line*/) {}
  virtual void OnRenderProcessThreadCreated(CefRefPtr<CefListValue> /*extra_info*/) {}
  virtual CefRefPtr<CefPrintHandler> GetPrintHandler() { return nullptr; }
};
