// BrowserImpl: one browser of the layer, the CefBrowser and CefBrowserHost in one object, over a
// BrowserView (its window) and a BrowserPage (its page in the process's profile).
//
// Main thread, except reference counting and CloseBrowser. Ownership: the context's registry
// holds a reference while the browser is open; the browser holds its client until OnBeforeClose
// has returned; the view (and with it the page) belongs to the parent widget, or to itself for a
// top-level window, and tells the browser when it is destroyed.
#pragma once

#include <QPointer>
#include <QString>
#include <QUrl>

#include "browser_page.h"
#include "browser_view.h"
#include "cef_browser.h"
#include "cef_request_context.h"
#include "cef_client.h"
#include "frame.h"

class QWebEngineNewWindowRequest;

namespace cefqt {

class BrowserImpl : public CefBrowser, public CefBrowserHost {
 public:
  // Makes the browser's window and page as `window_info` says, without loading anything and
  // without telling the client. Null, with the reason in `error`, when the parent is gone or the
  // window layer refuses the view.
  static CefRefPtr<BrowserImpl> Make(const CefWindowInfo& window_info, CefRefPtr<CefClient> client,
                                     const CefBrowserSettings& settings, bool popup,
                                     QString& error);

  // Registers the browser as open and calls the client's OnAfterCreated.
  void Announce();
  void LoadFirst(const CefString& url);

  bool IsOpen() const { return open_; }
  BrowserPage* Page() const { return page_; }
  CefRefPtr<FrameImpl> MainFrame() const { return main_frame_; }
  const CefBrowserSettings& Settings() const { return settings_; }
  // The context the browser was made with (a pop-up: its opener's); null for the global one.
  CefRefPtr<CefRequestContext> RequestContext() const { return request_context_; }
  void SetRequestContext(CefRefPtr<CefRequestContext> context) { request_context_ = context; }

  CefRefPtr<CefDisplayHandler> DisplayHandler();
  CefRefPtr<CefLifeSpanHandler> LifeSpanHandler();
  CefRefPtr<CefLoadHandler> LoadHandler();
  CefRefPtr<CefRequestHandler> RequestHandler();
  CefRefPtr<CefKeyboardHandler> KeyboardHandler();
  // A key-down in the view, before the page gets it; true when the client kept it.
  bool KeyPressed(const CefKeyEvent& event);

  // Destroys the window now (OnBeforeClose follows at once); no DoClose.
  void CloseNow();
  // The close sequence of CloseBrowser and of a page's window.close(): DoClose, then CloseNow
  // unless the client took the closing over.
  void CloseAsked();
  // From the view's destructor.
  void ViewDestroyed();
  // The page asked for a new window; true when the client cancelled it.
  bool PopupRequested(QWebEngineNewWindowRequest& request);

  // CefBrowser
  CefRefPtr<CefBrowserHost> GetHost() override { return this; }
  bool IsSame(CefRefPtr<CefBrowser> that) override;
  int GetIdentifier() override { return id_; }
  bool IsPopup() override { return popup_; }
  CefRefPtr<CefFrame> GetMainFrame() override;
  CefRefPtr<CefFrame> GetFocusedFrame() override;
  bool IsLoading() override;
  void Reload() override;
  void ReloadIgnoreCache() override;

  // CefBrowserHost
  CefRefPtr<CefBrowser> GetBrowser() override { return this; }
  CefRefPtr<CefClient> GetClient() override { return client_; }
  HWND GetWindowHandle() override { return hwnd_; }
  HWND GetOpenerWindowHandle() override { return parent_hwnd_; }
  void CloseBrowser(bool force_close) override;
  void SetFocus(bool focus) override;
  void SetAudioMuted(bool mute) override;
  bool IsAudioMuted() override;
  bool SaveViewAsPng(const CefString& path, int* width, int* height) override;
  void SetZoomLevel(double zoomLevel) override;
  double GetZoomLevel() override;
  void WasResized() override {}

 private:
  BrowserImpl(CefRefPtr<CefClient> client, const CefBrowserSettings& settings, bool popup);
  ~BrowserImpl() override;

  bool MakeWindow(const CefWindowInfo& window_info, QString& error);
  // True on the main thread with the page alive; reports misuse otherwise.
  bool Usable(const char* operation) const;
  // With CEF_LAYER_TRACE holding "audio", says on standard error what the engine's muted state
  // is after each change asked for, so that a tester can follow it from outside.
  void TraceAudioMuted(bool muted) const;

  const int id_;
  const bool popup_;
  CefRefPtr<CefClient> client_;
  const CefBrowserSettings settings_;
  CefRefPtr<CefRequestContext> request_context_;
  CefRefPtr<FrameImpl> main_frame_;
  QPointer<BrowserView> view_;
  QPointer<BrowserPage> page_;
  HWND hwnd_ = nullptr;
  HWND parent_hwnd_ = nullptr;
  bool open_ = false;       // announced and not yet closed
  bool announced_ = false;  // OnAfterCreated was called, so OnBeforeClose is owed
  // A child view made visible is shown only at its first load (LoadFirst), with the focus the
  // program gave it in between. (A ShowWindow of the program's own on the view before then
  // shows it early; a hide before then would be undone: the program makes neither.)
  bool show_at_first_load_ = false;
  bool focus_at_first_load_ = false;

  IMPLEMENT_REFCOUNTING(BrowserImpl);
};

// A URL as the framework takes it: as given when it parses with a scheme, else read like an
// address typed by a user ("example.com" -> "http://example.com").
QUrl UrlFromCef(const CefString& url);

}  // namespace cefqt
