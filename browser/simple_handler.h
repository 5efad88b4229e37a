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

#include "browser/dialog_policy.h"
#include "browser/navigation_guard.h"
#include "browser/popup_policy.h"

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

class SimpleHandler : public CefClient,
                      public CefDisplayHandler,
                      public CefLifeSpanHandler,
                      public CefLoadHandler,
                      public CefRequestHandler,
                      public CefKeyboardHandler,
                      public CefJSDialogHandler {
 public:
  // What a client does once its last browser has closed (the launcher's: CefQuitMessageLoop, the
  // end of the program; the game's: nothing, the launcher carries on), how it hands a pop-up's
  // address to the user's browser (OpenPopupInUserBrowser), and whom it tells of a game address
  // (ReportGameAddressToLauncher). Each returns before the navigation goes on; the game address
  // text is valid only during the call.
  using QuitRequest = std::function<void()>;
  using PopupOpener = std::function<void(const std::wstring& url)>;
  using GameReport = std::function<void(const std::wstring& url)>;

  // What this client's browsers do with a game address once they have reported it.
  enum class GameAddresses {
    kFollow,    // go there: the game window's browser, whose request is the game's
    kHandOver,  // stay: the launcher's login page; the game window makes the one request, so
                // an operator's one-time login ticket is not spent by the hidden launcher
  };

  // `homeUrl`: what F5 loads on a page that is no web page (blank, or left blank by a blocked
  // navigation); empty, F5 there does nothing.
  SimpleHandler(QuitRequest quit, PopupOpener openPopup, GameReport reportGame,
                GameAddresses gameAddresses = GameAddresses::kFollow,
                std::wstring homeUrl = std::wstring());

  // Called by the launcher as it sends its page back to `startUrl` for a game. A login page that
  // forwards a logged-in player to the game at once (script, frame, HTTP redirect) reaches a
  // game address again within that load; that is the page answering our reload, not the player
  // asking for a game, so from that load's start to its end its game addresses are dropped
  // unreported.
  void DropGameAddressesOfReload(const std::wstring& startUrl);

  // CefClient
  CefRefPtr<CefDisplayHandler> GetDisplayHandler() override { return this; }
  CefRefPtr<CefLifeSpanHandler> GetLifeSpanHandler() override { return this; }
  CefRefPtr<CefLoadHandler> GetLoadHandler() override { return this; }
  CefRefPtr<CefRequestHandler> GetRequestHandler() override { return this; }
  CefRefPtr<CefKeyboardHandler> GetKeyboardHandler() override { return this; }
  CefRefPtr<CefJSDialogHandler> GetJSDialogHandler() override { return this; }

  // CefJSDialogHandler (engine's UI thread): the engine's own dialog, titled with the asking
  // frame's origin, until DialogsInARow says the page has shown enough.
  bool OnJSDialog(CefRefPtr<CefBrowser> browser, const CefString& origin_url,
                  JSDialogType dialog_type, const CefString& message_text,
                  const CefString& default_prompt_text, CefRefPtr<CefJSDialogCallback> callback,
                  bool& suppress_message) override;
  void OnDialogClosed(CefRefPtr<CefBrowser> browser) override;
  // The launcher's login page is the program's to send back, hidden behind the game window: it
  // never asks whether it may be left. The game window's page asks as the engine does.
  bool OnBeforeUnloadDialog(CefRefPtr<CefBrowser> browser, const CefString& message_text,
                            bool is_reload, CefRefPtr<CefJSDialogCallback> callback) override;

  // CefKeyboardHandler (engine's UI thread): each key is offered first to the window the browser
  // was made in (WM_BROWSER_KEY); F5 loads the page's address again, as players expect of any
  // browser window, so that an error page (a site that was down) gives way to the page once it is
  // back.
  bool OnPreKeyEvent(CefRefPtr<CefBrowser> browser, const CefKeyEvent& event,
                     CefEventHandle os_event, bool* is_keyboard_shortcut) override;

  // CefLifeSpanHandler (engine's UI thread). OnAfterCreated and OnBeforeClose change the
  // browser list; OnBeforeClose asks the engine's loop to end once the list is empty.
  // Every pop-up is cancelled; its address goes to the user's browser unless the page is in a
  // storm of script pop-ups.
  bool OnBeforePopup(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                     const CefString& target_url, const CefString& target_frame_name,
                     WindowOpenDisposition target_disposition, bool user_gesture,
                     const CefPopupFeatures& popupFeatures, CefWindowInfo& windowInfo,
                     CefRefPtr<CefClient>& client, CefBrowserSettings& settings,
                     bool* no_javascript_access) override;
  void OnAfterCreated(CefRefPtr<CefBrowser> browser) override;
  // A page's window.close(): the page is loaded again (as F5 does) and the browser kept.
  bool DoClose(CefRefPtr<CefBrowser> browser) override;
  void OnBeforeClose(CefRefPtr<CefBrowser> browser) override;

  // CefRequestHandler (engine's UI thread). OnBeforeBrowse refuses what NavigationGuard
  // refuses; a game address its page could reach is reported (GameReport), and the navigation
  // waits until the report has been handled.
  bool OnBeforeBrowse(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                      CefRefPtr<CefRequest> request, bool is_redirect) override;
  // A page whose process died would stay blank or frozen; it shows a page that says so and
  // leads back instead.
  void OnRenderProcessTerminated(CefRefPtr<CefBrowser> browser, TerminationStatus status) override;

  // CefLoadHandler (engine's UI thread)
  void OnLoadingStateChange(CefRefPtr<CefBrowser> browser, bool isLoading, bool canGoBack,
                            bool canGoForward) override;
  void OnLoadError(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame, ErrorCode errorCode,
                   const CefString& errorText, const CefString& failedUrl) override;

  // CefDisplayHandler (engine's UI thread)
  void OnTitleChange(CefRefPtr<CefBrowser> browser, const CefString& title) override;
  // A page's console goes nowhere: its text is the page's, raw bytes and any length. With
  // ORVENHAL_PAGE_CONSOLE set (debugging an operator's page) it goes to standard error, one line
  // each, control characters escaped and cut at kConsoleLineChars.
  bool OnConsoleMessage(CefRefPtr<CefBrowser> browser, const CefString& message,
                        const CefString& source, int line) override;
  static constexpr size_t kConsoleLineChars = 2000;

  // The earliest-created browser that is still open, or null. Any thread.
  CefRefPtr<CefBrowser> GetBrowser();

 private:
  // True when the window the browser was made in took the key for itself.
  static bool OfferKeyToHost(const CefRefPtr<CefBrowser>& browser, const CefKeyEvent& event);
  // F5's load: the page's address when NavigationGuard allows it, else the home or the program's
  // own last address.
  void LoadAgain(const CefRefPtr<CefBrowser>& browser);

  std::mutex m_listLock;
  std::vector<CefRefPtr<CefBrowser>> m_browsers;  // oldest first
  QuitRequest m_quit;
  PopupOpener m_openPopup;
  GameReport m_reportGame;
  GameAddresses m_gameAddresses;
  const std::wstring m_strHome;
  // The launcher's reload and how far it has come: its start is its own navigation to the start
  // address; a load that ends before that is one the reload cut short. Touched on the engine's
  // thread, or by the launcher while that thread waits for its report.
  enum class Reload { kNone, kAsked, kLoading };
  Reload m_reload = Reload::kNone;
  std::wstring m_reloadUrl;
  // Per browser (by identifier), on the engine's thread: what its navigations may name, and its
  // pages' pop-up storms.
  std::map<int, NavigationGuard> m_navigation;
  std::map<int, PopupStorm> m_storms;
  std::map<int, DialogsInARow> m_dialogs;
  DialogsInARow& DialogsOf(const CefRefPtr<CefBrowser>& browser);

  IMPLEMENT_REFCOUNTING(SimpleHandler);
};

// Hands a pop-up's address to the user's web browser (the desktop's opener). Only http(s)
// addresses are handed on, as one argument and never through a shell, and no more than the
// program's budget allows.
void OpenPopupInUserBrowser(const std::wstring& url);

// Sends WM_ENTER_GAME with the address to the launcher (g_hLoginWnd) and waits until it has
// handled it.
void ReportGameAddressToLauncher(const std::wstring& url);
