// CefProcessMessage: a message between the browser and a render process. Qt WebEngine offers no
// channel into its render processes, so this layer never delivers one; the type exists so that
// clients can declare CefClient::OnProcessMessageReceived.
#pragma once

#include "cef_base.h"
#include "cef_string.h"
#include "cef_values.h"

class CefProcessMessage : public virtual CefBase {
 public:
  virtual CefString GetName() = 0;
  virtual CefRefPtr<CefListValue> GetArgumentList() = 0;
};
