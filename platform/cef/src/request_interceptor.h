// RequestInterceptor: hands every request of the profile (frames, sub-resources, workers,
// WebSockets, redirects of navigations) to the context handlers of the open browsers, as the
// framework's CefRequestContextHandler / CefResourceRequestHandler, and blocks it when one of
// them answers RV_CANCEL. Runs where Qt WebEngine calls it (the main thread in Qt 6).
#pragma once

#include <QWebEngineUrlRequestInterceptor>

namespace cefqt {

class RequestInterceptor : public QWebEngineUrlRequestInterceptor {
 public:
  using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
  void interceptRequest(QWebEngineUrlRequestInfo& info) override;
};

}  // namespace cefqt
