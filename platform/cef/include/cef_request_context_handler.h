// CefRequestContextHandler: the client's say in the requests of a request context. Called on the
// main thread.
//
// Difference from the framework: Qt WebEngine's request interceptor does not say which page made
// a request, so this layer asks the context handler of every open browser about every request,
// with `browser` and `frame` null, and cancels the request when any of them cancels it. The
// framework asks the browser's CefRequestHandler first and names the browser where it has one.
// What the engine does say is handed on as it stands: `request_initiator` is the origin
// ("scheme://host[:port]") of the document or worker that made the request as the network stack
// reports it, empty when the engine names none (an opaque origin: a data: or sandboxed frame; the
// browser's own navigations; some workers' requests).
#pragma once

#include "cef_base.h"
#include "cef_browser.h"
#include "cef_frame.h"
#include "cef_request.h"
#include "cef_resource_request_handler.h"
#include "cef_string.h"

class CefRequestContextHandler : public virtual CefBase {
 public:
  // Null lets the request go with no further say. `is_download` is always false here.
  virtual CefRefPtr<CefResourceRequestHandler> GetResourceRequestHandler(
      CefRefPtr<CefBrowser> /*browser*/, CefRefPtr<CefFrame> /*frame*/,
      CefRefPtr<CefRequest> /*request*/, bool /*is_navigation*/, bool /*is_download*/,
      const CefString& /*request_initiator*/, bool& /*disable_default_handling*/) {
    return nullptr;
  }
};
