// CefDisplayHandler: what the page shows about itself. Called on the main thread.
#pragma once

#include <vector>

#include "cef_base.h"
#include "cef_browser.h"
#include "cef_frame.h"
#include "cef_string.h"

class CefDisplayHandler : public virtual CefBase {
 public:
  // The main frame's address changed.
  virtual void OnAddressChange(CefRefPtr<CefBrowser> /*browser*/, CefRefPtr<CefFrame> /*frame*/,
                               const CefString& /*url*/) {}
  // The page's title changed; until a page sets one, the engine gives its address.
  virtual void OnTitleChange(CefRefPtr<CefBrowser> /*browser*/, const CefString& /*title*/) {}
  virtual void OnFaviconURLChange(CefRefPtr<CefBrowser> /*browser*/,
                                  const std::vector<CefString>& /*icon_urls*/) {}
  // The page entered or left full-screen mode (the element full-screen API).
  virtual void OnFullscreenModeChange(CefRefPtr<CefBrowser> /*browser*/, bool /*fullscreen*/) {}
  // Never called: Qt WebEngine shows tooltips itself.
  virtual bool OnTooltip(CefRefPtr<CefBrowser> /*browser*/, CefString& /*text*/) { return false; }
  // The address of the link under the mouse, or empty when it left the link.
  virtual void OnStatusMessage(CefRefPtr<CefBrowser> /*browser*/, const CefString& /*value*/) {}
  // Return true to keep the message from the engine's own log.
  virtual bool OnConsoleMessage(CefRefPtr<CefBrowser> /*browser*/, const CefString& /*message*/,
                                const CefString& /*source*/, int /*line*/) {
    return false;
  }
};
