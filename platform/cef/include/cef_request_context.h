// CefRequestContext: a browser's storage context. This layer has one storage per process (the
// profile made by CefInitialize); a null context means that one. Other contexts can be made only
// over it (CreateContext with the global one), to give its browsers a context handler.
// Main thread.
#pragma once

#include "cef_base.h"
class CefRequestContextHandler;

// Told once when an operation that runs in the background has finished.
class CefCompletionCallback : public virtual CefBase {
 public:
  virtual void OnComplete() = 0;
};

class CefRequestContext : public virtual CefBase {
 public:
  // The process's one context. Its operations fail before CefInitialize and after CefShutdown.
  static CefRefPtr<CefRequestContext> GetGlobalContext();

  // A context that shares `other`'s storage (here: the one profile) and whose requests
  // `handler` (may be null) has its say in. Null when `other` is null.
  static CefRefPtr<CefRequestContext> CreateContext(CefRefPtr<CefRequestContext> other,
                                                    CefRefPtr<CefRequestContextHandler> handler);

  virtual bool IsGlobal() = 0;
  virtual CefRefPtr<CefRequestContextHandler> GetHandler() = 0;

  // Empties the context's HTTP cache; cookies and local storage stay. The engine does it in the
  // background; `callback` (may be null) is told on the main thread once the cache holds no entry
  // any more, or after 10 seconds if it never gets there (a page keeps writing to it). Loads
  // started before then may stall on the entries being removed, so a caller that reloads a page
  // does it from the callback. False, without a callback, when the engine is not running.
  virtual bool ClearHttpCache(CefRefPtr<CefCompletionCallback> callback) = 0;
};
