// CefRequest: a navigation as OnBeforeBrowse sees it, or a resource request as
// OnBeforeResourceLoad sees it. Read-only in both. Made and called on the main thread.
#pragma once

#include "cef_base.h"
#include "cef_string.h"
#include "cef_types.h"

class CefRequest : public virtual CefBase {
 public:
  typedef cef_resource_type_t ResourceType;
  typedef cef_transition_type_t TransitionType;

  // The complete URL, query and fragment included, in its canonical encoded form.
  virtual CefString GetURL() = 0;
  // The HTTP method. Qt WebEngine does not reveal the method of a navigation, so a form
  // submission that used POST still reports "GET" here.
  virtual CefString GetMethod() = 0;
  virtual bool IsReadOnly() = 0;
  // The site the request is made for (the top-level document's), as the engine keeps it; empty
  // when the engine names none (a worker's request).
  virtual CefString GetFirstPartyForCookies() = 0;
  virtual ResourceType GetResourceType() = 0;
  // For navigations; a resource request that is no navigation reports TT_LINK.
  virtual TransitionType GetTransitionType() = 0;
};
