// CefResourceRequestHandler: the client's say in one resource request (a navigation's, a
// sub-resource's, a worker's, a WebSocket's). Called on the main thread, before the request is
// sent and again before each redirect is followed where the engine asks (Qt WebEngine asks for
// the redirects of navigations; of other requests only once the redirect has been followed).
#pragma once

#include "cef_base.h"
#include "cef_browser.h"
#include "cef_frame.h"
#include "cef_request.h"
#include "cef_types.h"

// Continues or cancels a request whose handler answered RV_CONTINUE_ASYNC. This layer never
// hands one out that waits: the callback it passes ignores both calls.
class CefCallback : public virtual CefBase {
 public:
  virtual void Continue() = 0;
  virtual void Cancel() = 0;
};

class CefResourceRequestHandler : public virtual CefBase {
 public:
  typedef cef_return_value_t ReturnValue;

  // RV_CANCEL stops the request; RV_CONTINUE lets it go. `browser` and `frame` are null when the
  // layer cannot name them (see CefRequestContextHandler).
  virtual ReturnValue OnBeforeResourceLoad(CefRefPtr<CefBrowser> /*browser*/,
                                           CefRefPtr<CefFrame> /*frame*/,
                                           CefRefPtr<CefRequest> /*request*/,
                                           CefRefPtr<CefCallback> /*callback*/) {
    return RV_CONTINUE;
  }
};
