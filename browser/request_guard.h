// RequestGuard: the program's say in every request its browsers' pages, frames and workers
// make, as the framework hands them to a request context's handler. What it allows is
// MayRequest's verdict on the request's real initiator: no page reaches the player's files,
// and none reaches an address more private than the one it was served from. Stateless; any
// thread.
#pragma once

#include <cef_request_context_handler.h>

class RequestGuard : public CefRequestContextHandler {
 public:
  RequestGuard();

  CefRefPtr<CefResourceRequestHandler> GetResourceRequestHandler(
      CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame, CefRefPtr<CefRequest> request,
      bool is_navigation, bool is_download, const CefString& request_initiator,
      bool& disable_default_handling) override;

 private:
  // Handed out for a request that may not go: it cancels it.
  CefRefPtr<CefResourceRequestHandler> m_refuse;

  IMPLEMENT_REFCOUNTING(RequestGuard);
};
