// CefRequestContext: a browser's storage context. This layer has one context per process (the
// profile made by CefInitialize); a null context means that one, and no other can be made.
// Main thread.
#pragma once

#include "cef_base.h"

class CefRequestContext : public virtual CefBase {
 public:
  // The process's one context. Its operations fail before CefInitialize and after CefShutdown.
  static CefRefPtr<CefRequestContext> GetGlobalContext();

  virtual bool IsGlobal() = 0;

  // Empties the context's HTTP cache; cookies and local storage stay. The engine does it in the
  // background and does not say when it is done, so a load started at once may still be answered
  // from the old cache: reload bypassing the cache (CefBrowser::ReloadIgnoreCache) to be sure of
  // fresh files. False when the engine is not running.
  virtual bool ClearHttpCache() = 0;
};
