// CefRequestContext: a browser's storage context. This layer has one context per process (the
// profile made by CefInitialize); a null context means that one, and no other can be made.
#pragma once

#include "cef_base.h"

class CefRequestContext : public virtual CefBase {
 public:
  virtual bool IsGlobal() = 0;
};
