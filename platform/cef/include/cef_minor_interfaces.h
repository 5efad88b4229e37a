// Interfaces that appear in the application's callbacks but that this layer never calls or
// hands out over Qt WebEngine: custom scheme registration, resource bundles and printing.
// Present so that an application can name them and return null from its getters.
#pragma once

#include "cef_base.h"
#include "cef_string.h"

class CefSchemeRegistrar : public virtual CefBase {
 public:
  virtual bool AddCustomScheme(const CefString& scheme_name, bool is_standard, bool is_local,
                               bool is_display_isolated) = 0;
};

class CefResourceBundleHandler : public virtual CefBase {};
class CefPrintHandler : public virtual CefBase {};
