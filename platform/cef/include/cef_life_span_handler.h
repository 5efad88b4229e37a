// CefLifeSpanHandler: the client's say in pop-ups and the browser's creation and closing.
// Called on the main thread.
//
// For every browser: OnAfterCreated once it exists, DoClose when it is asked to close through
// CloseBrowser or by its page (window.close()), and OnBeforeClose exactly once when its window
// is gone, whatever the way (its parent window destroyed, CloseBrowser, CefShutdown).
#pragma once

#include "cef_base.h"
#include "cef_browser.h"
#include "cef_frame.h"
#include "cef_settings.h"
#include "cef_string.h"
#include "cef_types.h"
#include "cef_window_info.h"

class CefClient;

class CefLifeSpanHandler : public virtual CefBase {
 public:
  typedef cef_window_open_disposition_t WindowOpenDisposition;

  // A page asks for a new window. `target_url` is empty when the page gave none
  // (window.open() without arguments). Return true to cancel it; otherwise the pop-up becomes a
  // browser of its own with `windowInfo`, `client` (initially the opener's client) and
  // `settings`, all of which the handler may change. The frame is the opener's main frame (Qt
  // WebEngine does not say which frame asked), the frame name is always empty, and
  // *no_javascript_access is not honoured. Qt WebEngine makes a page for every window.open()
  // before it asks, where the framework makes nothing for a refusal; so that a refused flood
  // costs what it does there, once the handler has refused 20 script pop-ups (no user gesture)
  // of a page within a second, the layer tells the engine to offer none of that page's script
  // pop-ups for 10 seconds (window.open() returns null meanwhile).
  virtual bool OnBeforePopup(CefRefPtr<CefBrowser> /*browser*/, CefRefPtr<CefFrame> /*frame*/,
                             const CefString& /*target_url*/,
                             const CefString& /*target_frame_name*/,
                             WindowOpenDisposition /*target_disposition*/, bool /*user_gesture*/,
                             const CefPopupFeatures& /*popupFeatures*/,
                             CefWindowInfo& /*windowInfo*/, CefRefPtr<CefClient>& /*client*/,
                             CefBrowserSettings& /*settings*/, bool* /*no_javascript_access*/) {
    return false;
  }
  virtual void OnAfterCreated(CefRefPtr<CefBrowser> /*browser*/) {}
  // Return true when the client closes the browser's window itself; false lets the layer
  // destroy the browser's window now.
  virtual bool DoClose(CefRefPtr<CefBrowser> /*browser*/) { return false; }
  virtual void OnBeforeClose(CefRefPtr<CefBrowser> /*browser*/) {}
};
