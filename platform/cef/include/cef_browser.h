// CefBrowser and CefBrowserHost: one browser (a page with its window) and its host side.
//
// CreateBrowser may be called on any thread; the browser is made on the main thread. Every
// other operation is for the main thread, except AddRef/Release and CloseBrowser. Browsers are
// reference counted: the layer holds one reference while the browser is open, the client's
// registry and callers may hold more; the object outlives its window, and its operations do
// nothing once the window is gone.
#pragma once

#include <windows.h>

#include <vector>

#include "cef_base.h"
#include "cef_frame.h"
#include "cef_request_context.h"
#include "cef_settings.h"
#include "cef_string.h"
#include "cef_window_info.h"

class CefBrowserHost;
class CefClient;

class CefBrowser : public virtual CefBase {
 public:
  virtual CefRefPtr<CefBrowserHost> GetHost() = 0;
  // True when `that` is this same browser.
  virtual bool IsSame(CefRefPtr<CefBrowser> that) = 0;
  // Unique in the process, counted from 1; never reused.
  virtual int GetIdentifier() = 0;
  virtual bool IsPopup() = 0;

  virtual CefRefPtr<CefFrame> GetMainFrame() = 0;
  // The main frame: Qt WebEngine does not say which frame has the focus.
  virtual CefRefPtr<CefFrame> GetFocusedFrame() = 0;

  virtual bool IsLoading() = 0;
  virtual void Reload() = 0;
  virtual void ReloadIgnoreCache() = 0;
};

class CefBrowserHost : public virtual CefBase {
 public:
  // Starts making a browser and returns at once, true when the request was taken. The browser
  // window appears on the main thread's next turn: the client's OnAfterCreated is called when it
  // exists, and only then does `url` start loading. `request_context` must be null (the
  // process's one profile). False, with a message on standard error, for a call before
  // CefInitialize or after CefShutdown, a parent that is not a live window, or windowless
  // rendering.
  static bool CreateBrowser(const CefWindowInfo& windowInfo, CefRefPtr<CefClient> client,
                            const CefString& url, const CefBrowserSettings& settings,
                            CefRefPtr<CefRequestContext> request_context);

  virtual CefRefPtr<CefBrowser> GetBrowser() = 0;
  virtual CefRefPtr<CefClient> GetClient() = 0;
  // The browser's own window: a child of the parent given at creation. Stays the same value
  // after the window is destroyed (the handle is then simply invalid). Null for a browser in a
  // top-level window of its own, which the window layer has no handle for.
  virtual HWND GetWindowHandle() = 0;
  // The window the browser was created in (CefWindowInfo::parent_window), or null.
  virtual HWND GetOpenerWindowHandle() = 0;

  // Asks the client's DoClose first (on the main thread's next turn); unless it returns true,
  // the browser's window is destroyed and OnBeforeClose follows. Any thread. Pages' unload
  // handlers are not run, so force_close makes no difference.
  virtual void CloseBrowser(bool force_close) = 0;

  virtual void SetFocus(bool focus) = 0;
  // Mutes or unmutes every sound of the page (the boss key hides the game, sound included).
  virtual void SetAudioMuted(bool mute) = 0;
  virtual bool IsAudioMuted() = 0;
  // Saves what the browser's view shows, at the screen's full resolution, as a PNG file at
  // `path`. An existing file is never replaced: the call fails instead. True when the whole
  // file was written; `width` and `height` (either may be null) then hold its size in pixels.
  virtual bool SaveViewAsPng(const CefString& path, int* width, int* height) = 0;
  // Zoom level 0 is 100 %; each step is a factor of 1.2, as in the framework.
  virtual void SetZoomLevel(double zoomLevel) = 0;
  virtual double GetZoomLevel() = 0;
  // The window was resized by its owner; Qt follows on its own, so this does nothing.
  virtual void WasResized() = 0;
};

// The client's interfaces take browsers and frames; having both headers in one include is what
// programs written against the framework expect.
#include "cef_client.h"
