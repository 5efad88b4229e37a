// The process's one request context, over the profile that CefInitialize made.
#include <QWebEngineProfile>
#include <cstdio>

#include "cef_request_context.h"
#include "context.h"

namespace cefqt {
namespace {

class GlobalRequestContext : public CefRequestContext {
 public:
  bool IsGlobal() override { return true; }

  bool ClearHttpCache() override {
    if (!OnMainThread()) {
      std::fprintf(stderr, "cef: ClearHttpCache must be called on the main thread; ignored\n");
      return false;
    }
    QWebEngineProfile* profile = Context::Get().Profile();
    if (!Context::Get().Running() || profile == nullptr) {
      std::fprintf(stderr, "cef: ClearHttpCache before CefInitialize or after CefShutdown\n");
      return false;
    }
    profile->clearHttpCache();
    return true;
  }

 private:
  IMPLEMENT_REFCOUNTING(GlobalRequestContext);
};

}  // namespace
}  // namespace cefqt

CefRefPtr<CefRequestContext> CefRequestContext::GetGlobalContext() {
  // One object for the process's life; it holds no state of its own.
  static CefRefPtr<CefRequestContext> context = new cefqt::GlobalRequestContext();
  return context;
}
