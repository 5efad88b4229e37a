// The program's browser client: one class serves every browser. It records the browsers made
// with it, reports game addresses to the launcher, sends pop-ups to the user's web browser,
// shows an error page for failed loads and mirrors page titles into the browser's own window.
//
// Threads: every callback below comes on the engine's UI thread, which the engine layer makes
// the main thread (each handler's header in platform/cef says so); GetBrowser is called by the
// windows, on the main thread too. The browser list still has a lock of its own, held only while
// the list itself is read or changed and never while calling out, so that the client stays
// correct where the engine's UI thread is a thread apart, as the framework itself allows.
// Always held through CefRefPtr; the engine and the windows hold references on their threads.
#pragma once

#include <cef_client.h>

#include <functional>
#include <mutex>
#include <string>
#include <vector>

class SimpleHandler : public CefClient,
                      public CefDisplayHandler,
                      public CefLifeSpanHandler,
                      public CefLoadHandler,
                      public CefRequestHandler,
                      public CefKeyboardHandler {
 public:
  // How a client asks the engine's loop to end, and how it hands a pop-up's address to the
  // user's browser. The defaults are CefQuitMessageLoop and OpenPopupInUserBrowser; tests give
  // their own.
  using QuitRequest = std::function<void()>;
  using PopupOpener = std::function<void(const std::wstring& url)>;

  SimpleHandler();
  // `homeUrl`: what F5 loads on a page that is no web page (blank, or left blank by a blocked
  // navigation); empty, F5 there does nothing.
  explicit SimpleHandler(std::wstring homeUrl);
  SimpleHandler(QuitRequest quit, PopupOpener openPopup, std::wstring homeUrl = std::wstring());

  // CefClient
  CefRefPtr<CefDisplayHandler> GetDisplayHandler() override { return this; }
  CefRefPtr<CefLifeSpanHandler> GetLifeSpanHandler() override { return this; }
  CefRefPtr<CefLoadHandler> GetLoadHandler() override { return this; }
  CefRefPtr<CefRequestHandler> GetRequestHandler() override { return this; }
  CefRefPtr<CefKeyboardHandler> GetKeyboardHandler() override { return this; }

  // CefKeyboardHandler (engine's UI thread): F5 loads the page's address again, as players expect
  // of any browser window, so that an error page (a site that was down) gives way to the page once
  // it is back.
  bool OnPreKeyEvent(CefRefPtr<CefBrowser> browser, const CefKeyEvent& event,
                     CefEventHandle os_event, bool* is_keyboard_shortcut) override;

  // CefLifeSpanHandler (engine's UI thread). OnAfterCreated and OnBeforeClose change the
  // browser list; OnBeforeClose asks the engine's loop to end once the list is empty.
  bool OnBeforePopup(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                     const CefString& target_url, const CefString& target_frame_name,
                     WindowOpenDisposition target_disposition, bool user_gesture,
                     const CefPopupFeatures& popupFeatures, CefWindowInfo& windowInfo,
                     CefRefPtr<CefClient>& client, CefBrowserSettings& settings,
                     bool* no_javascript_access) override;
  void OnAfterCreated(CefRefPtr<CefBrowser> browser) override;
  bool DoClose(CefRefPtr<CefBrowser> browser) override;
  bool RunModal(CefRefPtr<CefBrowser> browser) override;
  void OnBeforeClose(CefRefPtr<CefBrowser> browser) override;

  // CefRequestHandler (engine's UI thread). OnBeforeBrowse sends WM_ENTER_GAME to the launcher
  // and waits until the launcher has handled it.
  bool OnBeforeBrowse(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                      CefRefPtr<CefRequest> request, bool is_redirect) override;
  // A page whose process died would stay blank or frozen; it shows a page that says so and
  // leads back instead.
  void OnRenderProcessTerminated(CefRefPtr<CefBrowser> browser, TerminationStatus status) override;

  // CefLoadHandler (engine's UI thread)
  void OnLoadError(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame, ErrorCode errorCode,
                   const CefString& errorText, const CefString& failedUrl) override;

  // CefDisplayHandler (engine's UI thread)
  void OnTitleChange(CefRefPtr<CefBrowser> browser, const CefString& title) override;

  // The earliest-created browser that is still open, or null. Any thread.
  CefRefPtr<CefBrowser> GetBrowser();

 private:
  std::mutex m_listLock;
  std::vector<CefRefPtr<CefBrowser>> m_browsers;  // oldest first
  QuitRequest m_quit;
  PopupOpener m_openPopup;
  const std::wstring m_strHome;

  IMPLEMENT_REFCOUNTING(SimpleHandler);
};

// Hands a pop-up's address to the user's web browser: "iexplore" first, the desktop's default
// handler if that cannot be started. Only http(s) addresses are handed on, as one argument and
// never through a shell.
void OpenPopupInUserBrowser(const std::wstring& url);
