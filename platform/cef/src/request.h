// RequestImpl: the read-only CefRequest that OnBeforeBrowse and OnBeforeResourceLoad receive.
// Any thread.
#pragma once

#include "cef_request.h"

namespace cefqt {

// Fixes a request's values at construction and answers each getter from them, so reads from
// several threads need no lock.
class RequestImpl : public CefRequest {
 public:
  // A caller that leaves out first_party gets an empty string back from GetFirstPartyForCookies.
  RequestImpl(const CefString& url, const CefString& method, ResourceType type,
              TransitionType transition, const CefString& first_party = CefString())
      : url_(url),
        method_(method),
        type_(type),
        transition_(transition),
        first_party_(first_party) {}

  CefString GetURL() override { return url_; }
  CefString GetMethod() override { return method_; }
  bool IsReadOnly() override { return true; }
  CefString GetFirstPartyForCookies() override { return first_party_; }
  ResourceType GetResourceType() override { return type_; }
  TransitionType GetTransitionType() override { return transition_; }

 private:
  // Const, so a new field must be set in the constructor's initialiser list.
  const CefString url_;
  const CefString method_;
  const ResourceType type_;
  const TransitionType transition_;
  const CefString first_party_;

  // Lifetime follows the reference count: hold instances in a CefRefPtr, never delete them
  // directly.
  IMPLEMENT_REFCOUNTING(RequestImpl);
};

}  // namespace cefqt
