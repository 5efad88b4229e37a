/*
 * Settles each request by returning either the shared cancelling handler or null, which leaves the
 * request to the engine. A web subframe first updates the record for its top-level host, then
 * MayRequest judges the request. A WebSocket must also pass against that record, which is read and
 * written under its own lock.
 */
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
  const std::wstring target = request->GetURL().ToWString();
  const std::wstring site = HostOf(request->GetFirstPartyForCookies().ToWString());
  const std::wstring scheme = SchemeOf(target);
  // Noted before the verdict, so a frame counts even when its own request is refused below.
  if (request->GetResourceType() == RT_SUB_FRAME && (scheme == L"http" || scheme == L"https")) {
    const AddressSpace frame = SpaceOfHost(HostOf(target));
    std::lock_guard<std::mutex> lock(m_framesLock);
    auto [it, added] = m_framesUnder.emplace(site, frame);
    // An entry only moves towards kPublic: after a public frame, a later private one changes
    // nothing.
    if (!added && static_cast<int>(frame) < static_cast<int>(it->second)) it->second = frame;
  }
  if (!MayRequest(target, request_initiator.ToWString(), browserNavigation)) return m_refuse;
  if (scheme == L"ws" || scheme == L"wss") {
    std::lock_guard<std::mutex> lock(m_framesLock);
    auto it = m_framesUnder.find(site);
    if (it != m_framesUnder.end() && !MayReach(it->second, SpaceOfHost(HostOf(target)))) {
      return m_refuse;
    }
  }
  return nullptr;
}
