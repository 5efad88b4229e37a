// CefFrame: a frame of a browser's page. The main frame is one object for the browser's life;
// a sub-frame object describes the frame that one navigation targets (Qt WebEngine 6.4 has no
// frame tree API, so sub-frames are found again by their address when they are acted on).
// Main thread only.
#pragma once

#include <cstdint>

#include "cef_base.h"
#include "cef_string.h"

class CefBrowser;

class CefFrame : public virtual CefBase {
 public:
  // Start loading `url` in this frame. Asynchronous.
  virtual void LoadURL(const CefString& url) = 0;
  // Show `string_val` (HTML) in this frame, with `url` as its address where the engine allows
  // (in the main frame it does; a sub-frame shows the text as its srcdoc).
  virtual void LoadString(const CefString& string_val, const CefString& url) = 0;
  virtual void Reload() = 0;

  virtual bool IsMain() = 0;
  // True while the frame's browser is open.
  virtual bool IsValid() = 0;
  virtual bool IsFocused() = 0;
  virtual CefString GetURL() = 0;
  virtual CefString GetName() = 0;
  virtual int64_t GetIdentifier() = 0;
  // The frame's browser, or null once that browser has been destroyed.
  virtual CefRefPtr<CefBrowser> GetBrowser() = 0;
};
