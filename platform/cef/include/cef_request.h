// CefRequest: the request of a navigation, as OnBeforeBrowse sees it. Read-only there.
// Made and called on the main thread.
#pragma once

#include "cef_base.h"
#include "cef_string.h"

class CefRequest : public virtual CefBase {
 public:
  // The complete URL, query and fragment included, in its canonical encoded form.
  virtual CefString GetURL() = 0;
  // The HTTP method. Qt WebEngine does not reveal the method of a navigation, so a form
  // submission that used POST still reports "GET" here.
  virtual CefString GetMethod() = 0;
  virtual bool IsReadOnly() = 0;
};
