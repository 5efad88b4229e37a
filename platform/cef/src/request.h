// RequestImpl: the read-only CefRequest that OnBeforeBrowse receives. Any thread.
#pragma once

#include "cef_request.h"

namespace cefqt {

class RequestImpl : public CefRequest {
 public:
  RequestImpl(const CefString& url, const CefString& method) : url_(url), method_(method) {}

  CefString GetURL() override { return url_; }
  CefString GetMethod() override { return method_; }
  bool IsReadOnly() override { return true; }

 private:
  const CefString url_;
  const CefString method_;

  IMPLEMENT_REFCOUNTING(RequestImpl);
};

}  // namespace cefqt
