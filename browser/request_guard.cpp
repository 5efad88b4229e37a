#include "browser/request_guard.h"

#include "browser/request_policy.h"

namespace {

class Refuse : public CefResourceRequestHandler {
 public:
  ReturnValue OnBeforeResourceLoad(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>,
                                   CefRefPtr<CefRequest>, CefRefPtr<CefCallback>) override {
    return RV_CANCEL;
  }

 private:
  IMPLEMENT_REFCOUNTING(Refuse);
};

}  // namespace

RequestGuard::RequestGuard() : m_refuse(new Refuse()) {}

CefRefPtr<CefResourceRequestHandler> RequestGuard::GetResourceRequestHandler(
    CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>, CefRefPtr<CefRequest> request, bool is_navigation,
    bool, const CefString& request_initiator, bool&) {
  // A main-frame navigation with no initiator is the browser's own (the program's load, a reload,
  // back or forward); its address was judged when OnBeforeBrowse heard of it.
  const bool browserNavigation = is_navigation && request->GetResourceType() == RT_MAIN_FRAME;
  if (MayRequest(request->GetURL().ToWString(), request_initiator.ToWString(), browserNavigation)) {
    return nullptr;
  }
  return m_refuse;
}
