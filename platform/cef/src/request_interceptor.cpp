/*
 * Turns each request Qt WebEngine reports into the framework's request object and asks the context
 * handlers of the open browsers about it. The helpers translate Qt's resource type, navigation
 * type and origin first, since the handlers see only framework types. Handlers are then asked one
 * after another, and the first RV_CANCEL blocks the request and ends the round. With no browser
 * open, or none with a handler, the request passes untouched.
 */
#include "request_interceptor.h"

#include <QUrl>
#include <QWebEngineUrlRequestInfo>
#include <cstdio>
#include <vector>

#include "browser.h"
#include "cef_request_context_handler.h"
#include "context.h"
#include "request.h"

namespace cefqt {

namespace {

CefString ToCef(const QString& text) { return CefString(text.toStdU16String()); }

// Qt's resource types carry the framework's numbers up to the navigation preloads; a WebSocket
// has none of its own there.
cef_resource_type_t ResourceTypeOf(QWebEngineUrlRequestInfo::ResourceType type) {
  // The cast is right only while both enums share their numbers, so a value outside this range
  // becomes a plain sub-resource instead of an unrelated framework type.
  if (type >= QWebEngineUrlRequestInfo::ResourceTypeMainFrame &&
      type <= QWebEngineUrlRequestInfo::ResourceTypeNavigationPreloadSubFrame) {
    return static_cast<cef_resource_type_t>(type);
  }
  return RT_SUB_RESOURCE;
}

cef_transition_type_t TransitionOf(QWebEngineUrlRequestInfo::NavigationType type) {
  switch (type) {
    case QWebEngineUrlRequestInfo::NavigationTypeTyped:
      return TT_EXPLICIT;
    case QWebEngineUrlRequestInfo::NavigationTypeFormSubmitted:
      return TT_FORM_SUBMIT;
    case QWebEngineUrlRequestInfo::NavigationTypeBackForward:
      // The flag is combined with a core type, so a handler has to mask the qualifier bits off
      // before comparing with TT_LINK.
      return static_cast<cef_transition_type_t>(TT_LINK | TT_FORWARD_BACK_FLAG);
    case QWebEngineUrlRequestInfo::NavigationTypeReload:
      return TT_RELOAD;
    case QWebEngineUrlRequestInfo::NavigationTypeRedirect:
      return static_cast<cef_transition_type_t>(TT_LINK | TT_SERVER_REDIRECT_FLAG);
    default:
      return TT_LINK;
  }
}

// The origin as the framework writes it: "scheme://host[:port]", empty for none (Qt gives an
// empty URL for an opaque origin).
QString OriginText(const QUrl& origin) {
  if (origin.isEmpty() || origin.host().isEmpty()) return QString();
  return origin
      .adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo)
      .toString(QUrl::FullyEncoded);
}

// What OnBeforeResourceLoad receives: this layer never lets a request wait for an answer.
class NoWaitCallback : public CefCallback {
 public:
  // Calling either method later changes nothing: the verdict is the value OnBeforeResourceLoad
  // returns.
  void Continue() override {}
  void Cancel() override {}

 private:
  IMPLEMENT_REFCOUNTING(NoWaitCallback);
};

}  // namespace

void RequestInterceptor::interceptRequest(QWebEngineUrlRequestInfo& info) {
  std::vector<CefRefPtr<CefRequestContextHandler>> handlers;
  for (const CefRefPtr<BrowserImpl>& browser : Context::Get().OpenBrowsers()) {
    CefRefPtr<CefRequestContext> context = browser->RequestContext();
    CefRefPtr<CefRequestContextHandler> handler = context ? context->GetHandler() : nullptr;
    if (!handler) continue;
    bool known = false;
    // Browsers can share a handler, so it is compared by pointer and asked once per request, not
    // once per browser.
    for (const auto& h : handlers) known = known || h.get() == handler.get();
    if (!known) handlers.push_back(handler);
  }
  if (handlers.empty()) return;

  const cef_resource_type_t type = ResourceTypeOf(info.resourceType());
  // Navigation preloads keep their own type and do not count as navigations here.
  const bool navigation = type == RT_MAIN_FRAME || type == RT_SUB_FRAME;
  CefRefPtr<CefRequest> request =
      new RequestImpl(ToCef(info.requestUrl().toString(QUrl::FullyEncoded)),
                      ToCef(QString::fromLatin1(info.requestMethod())), type,
                      navigation ? TransitionOf(info.navigationType()) : TT_LINK,
                      ToCef(info.firstPartyUrl().toString(QUrl::FullyEncoded)));
  const CefString initiator = ToCef(OriginText(info.initiator()));
  // Read once, at the first request that gets this far; changing the variable afterwards has no
  // effect.
  static const bool tracing = qgetenv("CEF_LAYER_TRACE").contains("requests");
  if (tracing) {
    std::fprintf(stderr, "cef: request %s type %d from '%s' first party %s\n",
                 qPrintable(info.requestUrl().toString()), static_cast<int>(info.resourceType()),
                 qPrintable(OriginText(info.initiator())),
                 qPrintable(info.firstPartyUrl().toString()));
  }
  CefRefPtr<CefCallback> callback = new NoWaitCallback();
  for (const auto& handler : handlers) {
    bool disableDefault = false;
    Context::CallbackScope scope;
    // Browser and frame are null, so a handler must decide from the request and the initiator
    // alone.
    CefRefPtr<CefResourceRequestHandler> resource = handler->GetResourceRequestHandler(
        nullptr, nullptr, request, navigation, false, initiator, disableDefault);
    if (resource &&
        resource->OnBeforeResourceLoad(nullptr, nullptr, request, callback) == RV_CANCEL) {
      info.block(true);
      return;
    }
  }
}

}  // namespace cefqt
