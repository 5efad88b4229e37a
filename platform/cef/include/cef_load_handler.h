// CefLoadHandler: the progress of the main frame's loads. Called on the main thread.
//
// A load that succeeds: OnLoadingStateChange(true), OnLoadStart, OnLoadEnd with its HTTP
// status (an error status such as 404 counts as a page that loaded), OnLoadingStateChange(false).
// A load that fails or is cancelled: OnLoadingStateChange(true), OnLoadStart, OnLoadError with a
// negative Chromium network error code and its name ("ERR_NAME_NOT_RESOLVED"; ERR_ABORTED, -3,
// for a stopped or cancelled load), OnLoadingStateChange(false). Qt WebEngine 6.4 reports only
// the main frame's loads, so sub-frames get none of these.
#pragma once

#include "cef_base.h"
#include "cef_browser.h"
#include "cef_frame.h"
#include "cef_string.h"
#include "cef_types.h"

class CefLoadHandler : public virtual CefBase {
 public:
  typedef ::ErrorCode ErrorCode;

  virtual void OnLoadingStateChange(CefRefPtr<CefBrowser> /*browser*/, bool /*isLoading*/,
                                    bool /*canGoBack*/, bool /*canGoForward*/) {}
  virtual void OnLoadStart(CefRefPtr<CefBrowser> /*browser*/, CefRefPtr<CefFrame> /*frame*/) {}
  virtual void OnLoadEnd(CefRefPtr<CefBrowser> /*browser*/, CefRefPtr<CefFrame> /*frame*/,
                         int /*httpStatusCode*/) {}
  virtual void OnLoadError(CefRefPtr<CefBrowser> /*browser*/, CefRefPtr<CefFrame> /*frame*/,
                           ErrorCode /*errorCode*/, const CefString& /*errorText*/,
                           const CefString& /*failedUrl*/) {}
};
