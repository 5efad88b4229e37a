#include "browser_page.h"

#include <QWebEngineCertificateError>

#include <QWebEngineFullScreenRequest>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNavigationRequest>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QTimer>

#include <csignal>
#include <fstream>
#include <unistd.h>

#include "browser.h"
#include "context.h"
#include "frame.h"
#include "load_outcome.h"
#include "request.h"

namespace cefqt {

namespace {

CefString ToCef(const QString& text) { return CefString(text.toStdU16String()); }
CefString ToCef(const QUrl& url) { return ToCef(url.toString(QUrl::FullyEncoded)); }

TerminationStatus ToCef(QWebEnginePage::RenderProcessTerminationStatus status) {
  switch (status) {
    case QWebEnginePage::CrashedTerminationStatus:
      return TS_PROCESS_CRASHED;
    case QWebEnginePage::KilledTerminationStatus:
      return TS_PROCESS_WAS_KILLED;
    default:
      return TS_ABNORMAL_TERMINATION;
  }
}

cef_transition_type_t TransitionOf(QWebEngineNavigationRequest::NavigationType type) {
  switch (type) {
    case QWebEngineNavigationRequest::TypedNavigation:
      return TT_EXPLICIT;
    case QWebEngineNavigationRequest::FormSubmittedNavigation:
      return TT_FORM_SUBMIT;
    case QWebEngineNavigationRequest::BackForwardNavigation:
      return static_cast<cef_transition_type_t>(TT_LINK | TT_FORWARD_BACK_FLAG);
    case QWebEngineNavigationRequest::ReloadNavigation:
      return TT_RELOAD;
    case QWebEngineNavigationRequest::RedirectNavigation:
      return static_cast<cef_transition_type_t>(TT_LINK | TT_SERVER_REDIRECT_FLAG);
    default:
      return TT_LINK;
  }
}

}  // namespace

BrowserPage::BrowserPage(QWebEngineProfile* profile, BrowserImpl* browser, QObject* parent)
    : QWebEnginePage(profile, parent), browser_(browser) {
  // Each slot re-checks browser_: the page may outlive its browser by a little while it is torn
  // down. A client callback runs with a reference to the browser held, so a handler that drops
  // the last one of its own cannot pull the object away mid-call.
  connect(this, &QWebEnginePage::navigationRequested, this,
          [this](QWebEngineNavigationRequest& request) { OnNavigationRequested(request); });
  connect(this, &QWebEnginePage::newWindowRequested, this,
          [this](QWebEngineNewWindowRequest& request) {
            if (browser_ && browser_->PopupRequested(request) && !request.isUserInitiated()) {
              NoteRefusedScriptPopup();
            }
          });
  connect(this, &QWebEnginePage::loadingChanged, this,
          [this](const QWebEngineLoadingInfo& info) { OnLoadingChanged(info); });
  connect(this, &QWebEnginePage::titleChanged, this, [this](const QString& title) {
    if (!browser_) return;
    CefRefPtr<BrowserImpl> browser(browser_);
    if (CefRefPtr<CefDisplayHandler> handler = browser->DisplayHandler()) {
      Context::CallbackScope scope;
      handler->OnTitleChange(browser.get(), ToCef(title));
    }
  });
  connect(this, &QWebEnginePage::urlChanged, this, [this](const QUrl& url) {
    if (!browser_) return;
    CefRefPtr<BrowserImpl> browser(browser_);
    if (CefRefPtr<CefDisplayHandler> handler = browser->DisplayHandler()) {
      Context::CallbackScope scope;
      handler->OnAddressChange(browser.get(), browser->MainFrame().get(), ToCef(url));
    }
  });
  connect(this, &QWebEnginePage::iconUrlChanged, this, [this](const QUrl& url) {
    if (!browser_) return;
    CefRefPtr<BrowserImpl> browser(browser_);
    if (CefRefPtr<CefDisplayHandler> handler = browser->DisplayHandler()) {
      std::vector<CefString> urls;
      if (!url.isEmpty()) urls.push_back(ToCef(url));
      Context::CallbackScope scope;
      handler->OnFaviconURLChange(browser.get(), urls);
    }
  });
  connect(this, &QWebEnginePage::certificateError, this, [this](QWebEngineCertificateError error) {
    // Never on past a bad certificate: the client is told, and the request fails.
    error.rejectCertificate();
    if (!browser_) return;
    CefRefPtr<BrowserImpl> browser(browser_);
    if (CefRefPtr<CefRequestHandler> handler = browser->RequestHandler()) {
      Context::CallbackScope scope;
      handler->OnCertificateError(browser.get(), static_cast<ErrorCode>(error.type()),
                                  ToCef(error.url()));
    }
  });
  connect(this, &QWebEnginePage::linkHovered, this, [this](const QString& url) {
    if (!browser_) return;
    CefRefPtr<BrowserImpl> browser(browser_);
    if (CefRefPtr<CefDisplayHandler> handler = browser->DisplayHandler()) {
      Context::CallbackScope scope;
      handler->OnStatusMessage(browser.get(), ToCef(url));
    }
  });
  connect(this, &QWebEnginePage::fullScreenRequested, this,
          [this](QWebEngineFullScreenRequest request) {
            // The framework lets every page enter full screen and leaves the window to the
            // client, which hears of it here.
            request.accept();
            if (!browser_) return;
            CefRefPtr<BrowserImpl> browser(browser_);
            if (CefRefPtr<CefDisplayHandler> handler = browser->DisplayHandler()) {
              Context::CallbackScope scope;
              handler->OnFullscreenModeChange(browser.get(), request.toggleOn());
            }
          });
  connect(this, &QWebEnginePage::renderProcessTerminated, this,
          [this](RenderProcessTerminationStatus status, int /*exitCode*/) {
            const bool forMemory = ended_for_memory_;
            ended_for_memory_ = false;
            probe_sent_ = 0;
            if (!browser_ || status == NormalTerminationStatus) return;
            CefRefPtr<BrowserImpl> browser(browser_);
            if (CefRefPtr<CefRequestHandler> handler = browser->RequestHandler()) {
              Context::CallbackScope scope;
              handler->OnRenderProcessTerminated(browser.get(),
                                                 forMemory ? TS_PROCESS_OOM : ToCef(status));
            }
          });
  const int limitMb = Context::Get().Settings().render_process_memory_limit_mb;
  if (limitMb > 0) {
    memory_limit_bytes_ = static_cast<qint64>(limitMb) * 1024 * 1024;
    auto* watch = new QTimer(this);
    connect(watch, &QTimer::timeout, this, [this] { CheckRendererMemory(); });
    watch->start(kMemoryCheckMs);
  }
  connect(this, &QWebEnginePage::windowCloseRequested, this, [this] {
    if (browser_) browser_->CloseBrowser(false);
  });
}

namespace {

class UnresponsiveCallback : public CefUnresponsiveProcessCallback {
 public:
  explicit UnresponsiveCallback(BrowserPage* page) : page_(page) {}
  void Wait() override { page_.clear(); }
  void Terminate() override {
    QPointer<BrowserPage> page = page_;
    page_.clear();
    if (!page) return;
    if (OnMainThread()) {
      page->EndRenderer();
    } else {
      PostToMain([page] {
        if (page) page->EndRenderer();
      });
    }
  }

 private:
  QPointer<BrowserPage> page_;
  IMPLEMENT_REFCOUNTING(UnresponsiveCallback);
};

// The resident memory of a process, from the kernel's own count; 0 when it is gone.
qint64 ResidentBytes(qint64 pid) {
  std::ifstream statm("/proc/" + std::to_string(pid) + "/statm");
  long long sizePages = 0;
  long long residentPages = 0;
  if (!(statm >> sizePages >> residentPages)) return 0;
  return static_cast<qint64>(residentPages) * sysconf(_SC_PAGESIZE);
}

}  // namespace

void BrowserPage::ProbeRenderer() {
  if (probe_sent_ != 0 || InDialog() || renderProcessPid() <= 0) return;
  const quint64 probe = ++probes_;
  probe_sent_ = probe;
  // In the layer's own world: the page's script neither sees the probe nor can answer for it.
  runJavaScript(QStringLiteral("0"), QWebEngineScript::ApplicationWorld,
                [page = QPointer<BrowserPage>(this), probe](const QVariant&) {
                  if (page && page->probe_sent_ == probe) page->probe_sent_ = 0;
                });
  QTimer::singleShot(kUnresponsiveMs, this, [this, probe] {
    if (probe_sent_ == probe) RendererUnresponsive();
  });
}

void BrowserPage::RendererUnresponsive() {
  probe_sent_ = 0;  // the next key press asks again
  if (!browser_ || InDialog()) return;
  CefRefPtr<BrowserImpl> browser(browser_);
  CefRefPtr<CefRequestHandler> handler = browser->RequestHandler();
  if (!handler) return;
  Context::CallbackScope scope;
  handler->OnRenderProcessUnresponsive(browser.get(), new UnresponsiveCallback(this));
}

void BrowserPage::EndRenderer() {
  // Qt WebEngine offers no call that ends a page's renderer; the browser process may signal it,
  // as the framework's Terminate does underneath. The engine then reports it killed.
  const qint64 pid = renderProcessPid();
  if (pid > 0) ::kill(static_cast<pid_t>(pid), SIGKILL);
}

void BrowserPage::CheckRendererMemory() {
  if (ended_for_memory_) return;
  const qint64 pid = renderProcessPid();
  if (pid <= 0 || ResidentBytes(pid) <= memory_limit_bytes_) return;
  ended_for_memory_ = true;
  EndRenderer();
}

void BrowserPage::NoteRefusedScriptPopup() {
  // Qt WebEngine makes a whole page for every window.open before it asks the client, tens of
  // milliseconds of the main thread each, where the framework asks first and makes nothing for a
  // refusal. A page whose script pop-ups the client keeps refusing, hundreds a second, would so
  // freeze the client. Once the client has refused kRefusedBurst of them within a second, the
  // engine is told not to offer script pop-ups of this page for kQuietMs; window.open then
  // returns null, as it would for a refused pop-up. What the client decides is unchanged.
  if (!refused_clock_.isValid() || refused_clock_.elapsed() > kRefusedWindowMs) {
    refused_clock_.start();
    refused_in_window_ = 0;
  }
  if (++refused_in_window_ < kRefusedBurst || quiet_) return;
  quiet_ = true;
  const bool allowed = settings()->testAttribute(QWebEngineSettings::JavascriptCanOpenWindows);
  settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
  QTimer::singleShot(kQuietMs, this, [this, allowed] {
    settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, allowed);
    quiet_ = false;
    refused_clock_.invalidate();
  });
}

void BrowserPage::ShowHtml(const QString& html, const QUrl& base) {
  own_html_ = html;
  own_base_ = base;
  own_retries_ = 0;
  LoadOwnContent();
}

void BrowserPage::LoadOwnContent() {
  // A newer text replaces one whose navigation has not come yet: one pending at most, so that
  // no later data: navigation of the page itself passes for the layer's own.
  own_content_pending_ = 1;
  setHtml(own_html_, own_base_);
}

bool BrowserPage::RetryOwnContent(const QWebEngineLoadingInfo& info) {
  // The engine sometimes ends the load of a text shown in place of a failed page at once, with
  // no error (code 0), when the failed navigation has not quite settled; shown again a moment
  // later it loads. That failure is the engine's, not the client's, who never saw the data:
  // address: it is not reported.
  if (own_html_.isNull() || info.url().scheme() != QLatin1String("data") ||
      info.status() != QWebEngineLoadingInfo::LoadFailedStatus || info.errorCode() != 0 ||
      own_retries_ >= kOwnContentRetries) {
    return false;
  }
  ++own_retries_;
  QTimer::singleShot(kOwnContentRetryMs, this, [this] {
    if (!own_html_.isNull()) LoadOwnContent();  // unless something else was loaded meanwhile
  });
  return true;
}

QWebEnginePage* BrowserPage::createWindow(WebWindowType /*type*/) { return nullptr; }

void BrowserPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level,
                                           const QString& message, int lineNumber,
                                           const QString& sourceID) {
  if (browser_) {
    CefRefPtr<BrowserImpl> browser(browser_);
    if (CefRefPtr<CefDisplayHandler> handler = browser->DisplayHandler()) {
      Context::CallbackScope scope;
      if (handler->OnConsoleMessage(browser.get(), ToCef(message), ToCef(sourceID), lineNumber)) {
        return;
      }
    }
  }
  QWebEnginePage::javaScriptConsoleMessage(level, message, lineNumber, sourceID);
}

void BrowserPage::OnNavigationRequested(QWebEngineNavigationRequest& request) {
  if (!browser_) return;
  if (own_content_pending_ > 0 && request.isMainFrame() &&
      request.url().scheme() == QLatin1String("data")) {
    --own_content_pending_;
    return;
  }
  if (request.isMainFrame()) own_html_.clear();  // the page goes elsewhere: no text to show again
  CefRefPtr<BrowserImpl> browser(browser_);
  CefRefPtr<CefRequestHandler> handler = browser->RequestHandler();
  if (!handler) return;
  const CefString url = ToCef(request.url());
  CefRefPtr<CefFrame> frame;
  if (request.isMainFrame()) {
    frame = browser->MainFrame().get();
  } else {
    frame = FrameImpl::MakeSub(browser, request.url().toString(QUrl::FullyEncoded)).get();
  }
  const bool redirect = request.navigationType() == QWebEngineNavigationRequest::RedirectNavigation;
  CefRefPtr<CefRequest> cefRequest =
      new RequestImpl(url, CefString("GET"), request.isMainFrame() ? RT_MAIN_FRAME : RT_SUB_FRAME,
                      TransitionOf(request.navigationType()));
  bool cancel = false;
  {
    Context::CallbackScope scope;
    cancel = handler->OnBeforeBrowse(browser.get(), frame, cefRequest, redirect);
  }
  if (cancel) request.reject();
}

void BrowserPage::OnLoadingChanged(const QWebEngineLoadingInfo& info) {
  if (!browser_) return;
  if (RetryOwnContent(info)) return;
  if (info.status() == QWebEngineLoadingInfo::LoadSucceededStatus) own_html_.clear();
  CefRefPtr<BrowserImpl> browser(browser_);
  CefRefPtr<CefLoadHandler> handler = browser->LoadHandler();
  if (!handler) return;
  CefRefPtr<CefFrame> frame = browser->MainFrame().get();
  const bool canGoBack = history()->canGoBack();
  const bool canGoForward = history()->canGoForward();
  Context::CallbackScope scope;
  if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus) {
    handler->OnLoadingStateChange(browser.get(), true, canGoBack, canGoForward);
    handler->OnLoadStart(browser.get(), frame);
    return;
  }
  const LoadOutcome outcome =
      ReadLoadOutcome(info.status(), info.errorDomain(), info.errorCode(), info.errorString());
  if (outcome.loaded) {
    handler->OnLoadEnd(browser.get(), frame, outcome.http_status);
  } else {
    handler->OnLoadError(browser.get(), frame, outcome.error_code, ToCef(outcome.error_name),
                         ToCef(info.url()));
  }
  // A handler may have closed the browser meanwhile; it then hears nothing more.
  if (browser->IsOpen()) {
    handler->OnLoadingStateChange(browser.get(), false, canGoBack, canGoForward);
  }
}

}  // namespace cefqt
