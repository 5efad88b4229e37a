// RequestGuard: the program's say in every request its browsers' pages, frames and workers
// make, as the framework hands them to a request context's handler. What it allows is
// MayRequest's verdict on the request's real initiator: no page reaches the player's files,
// and none reaches an address more private than the one it was served from. Any thread.
//
// The engine names only the top-level page as the maker of a WebSocket, not the frame inside it
// that asked. So the guard notes the least private web frame requested under each top-level
// site, and a WebSocket counts as coming from the least private of its named maker and those
// frames: an advert's frame inside a page on this machine cannot use the page's standing.
#pragma once

#include <cef_request_context_handler.h>

#include <map>
#include <mutex>
#include <string>

#include "browser/request_policy.h"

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
  std::mutex m_framesLock;
  std::map<std::wstring, AddressSpace> m_framesUnder;  // top-level host -> least private frame

  IMPLEMENT_REFCOUNTING(RequestGuard);
};
