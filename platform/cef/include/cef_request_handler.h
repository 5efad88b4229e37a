// CefRequestHandler: the client's say in navigations, and news of a render process that ended.
// Called on the main thread.
#pragma once

#include "cef_base.h"
#include "cef_browser.h"
#include "cef_frame.h"
#include "cef_request.h"
#include "cef_types.h"

// Answers OnRenderProcessUnresponsive. Once; later calls are ignored.
class CefUnresponsiveProcessCallback : public virtual CefBase {
 public:
  virtual void Wait() = 0;       // leave the process be
  virtual void Terminate() = 0;  // end it: OnRenderProcessTerminated, TS_PROCESS_WAS_KILLED
};

class CefRequestHandler : public virtual CefBase {
 public:
  typedef cef_termination_status_t TerminationStatus;

  // Before every navigation of the main frame or of a sub-frame, and again for each redirect
  // (is_redirect true). Return true to cancel it. Qt WebEngine counts a page script's navigation
  // while the page is still loading (a client redirect) as a redirect too. The layer's own
  // display of CefFrame::LoadString text is not a navigation and is not reported. The request's
  // transition type says TT_EXPLICIT for the client's own LoadURL (and CreateBrowser's URL),
  // TT_RELOAD, TT_FORM_SUBMIT, TT_LINK with TT_SERVER_REDIRECT_FLAG for a redirect, TT_LINK
  // otherwise. A sub-frame's CefFrame names only the address it navigates to.
  virtual bool OnBeforeBrowse(CefRefPtr<CefBrowser> /*browser*/, CefRefPtr<CefFrame> /*frame*/,
                              CefRefPtr<CefRequest> /*request*/, bool /*is_redirect*/) {
    return false;
  }
  // A certificate of the page's site (main frame or sub-resource) failed the engine's checks;
  // `cert_error` is Chromium's network error code (ERR_CERT_..., -200 to -299). Return false to
  // cancel the request, which then fails with OnLoadError and that code; the layer offers no
  // callback to go on anyway (the framework's CefAllowCertificateErrorCallback), so true cancels
  // as well.
  virtual bool OnCertificateError(CefRefPtr<CefBrowser> /*browser*/, ErrorCode /*cert_error*/,
                                  const CefString& /*request_url*/) {
    return false;
  }
  virtual void OnRenderProcessTerminated(CefRefPtr<CefBrowser> /*browser*/,
                                         TerminationStatus /*status*/) {}
  // The page's render process has not answered for a while. The framework's hang monitor counts
  // from an input event the renderer has not handled (about 15 s); over Qt WebEngine, which hands
  // no such news on, the layer asks the renderer for an answer at each key press in the page
  // (also one the client takes for itself) and calls this after 2 s without one, at most once
  // per key press, and never while the page shows a JavaScript dialog. Return true and answer
  // through `callback`; false, or a callback let go unanswered, waits.
  virtual bool OnRenderProcessUnresponsive(CefRefPtr<CefBrowser> /*browser*/,
                                           CefRefPtr<CefUnresponsiveProcessCallback> /*callback*/) {
    return false;
  }
};
