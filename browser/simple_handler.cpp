#include "browser/simple_handler.h"

#include <windows.h>

#include <cef_app.h>

#include <cstdio>
#include <cstdlib>

#include "common/external_url.h"
#include "common/globals.h"
#include "browser/error_page.h"
#include "browser/game_address.h"
#include "browser/popup_policy.h"
#include "browser/stopped_page.h"
#include "common/messages.h"

SimpleHandler::SimpleHandler(QuitRequest quit, PopupOpener openPopup, GameReport reportGame,
                             GameAddresses gameAddresses, std::wstring homeUrl)
    : m_quit(std::move(quit)),
      m_openPopup(std::move(openPopup)),
      m_reportGame(std::move(reportGame)),
      m_gameAddresses(gameAddresses),
      m_strHome(std::move(homeUrl)) {}

void SimpleHandler::DropGameAddressesOfReload(const std::wstring& startUrl) {
  m_reload = Reload::kAsked;
  m_reloadUrl = startUrl;
}

bool SimpleHandler::OnBeforePopup(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame>,
                                  const CefString& target_url, const CefString&,
                                  WindowOpenDisposition, bool user_gesture, const CefPopupFeatures&,
                                  CefWindowInfo&, CefRefPtr<CefClient>&, CefBrowserSettings&,
                                  bool*) {
  if (!user_gesture) {
    PopupStorm& storm = m_storms
                            .try_emplace(browser->GetIdentifier(), kPopupStormCount,
                                         kPopupStormWindowMs, kPopupCalmMs)
                            .first->second;
    if (storm.Refuse(GetTickCount64())) return true;
  }
  // No pop-up ever opens inside the program; its page goes to the user's browser instead.
  m_openPopup(target_url.ToWString());
  return true;
}

void SimpleHandler::OnAfterCreated(CefRefPtr<CefBrowser> browser) {
  {
    std::lock_guard<std::mutex> lock(m_listLock);
    m_browsers.push_back(browser);
  }
  // The window that asked for the browser may want to set it up (the game's mute) before the
  // page plays anything.
  if (CefRefPtr<CefBrowserHost> host = browser->GetHost()) {
    if (const HWND opener = host->GetOpenerWindowHandle()) {
      PostMessageW(opener, WM_BROWSER_CREATED, 0, 0);
    }
  }
}

bool SimpleHandler::DoClose(CefRefPtr<CefBrowser> browser) {
  // The program never closes a browser itself (its windows take their browsers with them), so
  // this is a page's window.close(). A window of the program is never left without its page:
  // the page is loaded again, as F5 does, and the browser stays.
  LoadAgain(browser);
  return true;
}

void SimpleHandler::OnBeforeClose(CefRefPtr<CefBrowser> browser) {
  bool empty = false;
  {
    std::lock_guard<std::mutex> lock(m_listLock);
    for (auto it = m_browsers.begin(); it != m_browsers.end(); ++it) {
      if ((*it)->IsSame(browser)) {
        m_browsers.erase(it);
        break;
      }
    }
    empty = m_browsers.empty();
  }
  m_navigation.erase(browser->GetIdentifier());
  m_dialogs.erase(browser->GetIdentifier());
  m_storms.erase(browser->GetIdentifier());
  m_reloadAskedAt.erase(browser->GetIdentifier());
  m_endedForReload.erase(browser->GetIdentifier());
  // Outside the lock: the quit request may call back into the engine.
  if (empty) m_quit();
}

CefRefPtr<CefBrowser> SimpleHandler::GetBrowser() {
  std::lock_guard<std::mutex> lock(m_listLock);
  if (m_browsers.empty()) return nullptr;
  return m_browsers.front();
}

bool SimpleHandler::OnBeforeBrowse(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                                   CefRefPtr<CefRequest> request, bool is_redirect) {
  const std::wstring url = request->GetURL().ToWString();
  const bool mainFrame = frame != nullptr && frame->IsMain();
  const std::wstring frameUrl = frame != nullptr ? frame->GetURL().ToWString() : std::wstring();
  const bool programsOwn = (request->GetTransitionType() & TT_SOURCE_MASK) == TT_EXPLICIT;
  NavigationGuard& guard = m_navigation[browser ? browser->GetIdentifier() : 0];
  // Refused before anything else hears of it: a page that cannot go to an address must not be
  // able to have the program act on it either (open the game window on it, say).
  if (!guard.Allow({url, frameUrl, mainFrame, programsOwn, is_redirect})) return true;
  if (mainFrame && !is_redirect && browser) DialogsOf(browser).PageLeft();
  if (m_reload == Reload::kAsked && !is_redirect && frame != nullptr && frame->IsMain() &&
      url == m_reloadUrl) {
    m_reload = Reload::kLoading;
  }
  if (!IsGameAddress(url)) return false;
  // The game window will request this address itself, as the program's own load: only one that
  // the page reaching it could have requested is handed over.
  if (!programsOwn && !guard.MayHandOver(url)) return true;
  const bool handOver = m_gameAddresses == GameAddresses::kHandOver;
  if (handOver && m_reload == Reload::kLoading) return true;
  m_reportGame(url);
  return handOver;
}

void SimpleHandler::OnLoadingStateChange(CefRefPtr<CefBrowser> browser, bool isLoading, bool,
                                         bool) {
  if (!isLoading && m_endedForReload.erase(browser->GetIdentifier()) != 0) LoadAgain(browser);
  if (m_reload == Reload::kLoading && !isLoading && !browser->IsLoading()) {
    m_reload = Reload::kNone;
  }
}

bool SimpleHandler::OnRenderProcessUnresponsive(
    CefRefPtr<CefBrowser> browser, CefRefPtr<CefUnresponsiveProcessCallback> callback) {
  // Left alone unless the player asked to leave the page: a game may be busy for a moment.
  const auto asked = m_reloadAskedAt.find(browser->GetIdentifier());
  if (asked == m_reloadAskedAt.end() || GetTickCount64() - asked->second > kReloadOfHungPageMs) {
    return false;
  }
  m_reloadAskedAt.erase(asked);
  m_endedForReload.insert(browser->GetIdentifier());
  callback->Terminate();
  return true;
}

void SimpleHandler::OnRenderProcessTerminated(CefRefPtr<CefBrowser> browser, TerminationStatus) {
  // F5's own load, which the stuck renderer never took, fails after this; the page loads again
  // once it has (OnLoadError), or that failure would put the error page over the new load.
  if (m_endedForReload.count(browser->GetIdentifier()) != 0) return;
  CefRefPtr<CefFrame> frame = browser->GetMainFrame();
  if (frame == nullptr) return;
  const CefString url = frame->GetURL();
  frame->LoadString(CefString(ComposeStoppedPage(url.ToWString())), url);
}

void SimpleHandler::OnLoadError(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                                ErrorCode errorCode, const CefString& errorText,
                                const CefString& failedUrl) {
  if (m_endedForReload.erase(browser->GetIdentifier()) != 0) {
    LoadAgain(browser);
    return;
  }
  if (errorCode == ERR_ABORTED) return;
  const std::string page =
      ComposeErrorPage(failedUrl.ToWString(), errorText.ToWString(), errorCode);
  frame->LoadString(CefString(page), failedUrl);
}

bool SimpleHandler::OnPreKeyEvent(CefRefPtr<CefBrowser> browser, const CefKeyEvent& event,
                                  CefEventHandle, bool*) {
  if (event.type != KEYEVENT_RAWKEYDOWN) return false;
  // The window around the page has its keys first (the game window's full-screen key), as the
  // page has the keyboard whenever that window is active.
  if (OfferKeyToHost(browser, event)) return true;
  if (event.windows_key_code != VK_F5 || event.modifiers != 0) return false;
  m_reloadAskedAt[browser->GetIdentifier()] = GetTickCount64();
  LoadAgain(browser);
  return true;
}

void SimpleHandler::LoadAgain(const CefRefPtr<CefBrowser>& browser) {
  // The address, not a reload: an error page or a stopped page stands in for the page at that
  // address, and reloading them would only show them again.
  CefRefPtr<CefFrame> frame = browser->GetMainFrame();
  if (frame == nullptr) return;
  const CefString url = frame->GetURL();
  const NavigationGuard& guard = m_navigation[browser->GetIdentifier()];
  if (guard.MayReload(url.ToWString())) {
    frame->LoadURL(url);
  } else if (!m_strHome.empty()) {
    // A blank page, one a blocked navigation left, or an error page at an address the program
    // did not go to itself: there is nothing to load again, and the player wants the way back in.
    frame->LoadURL(CefString(m_strHome));
  } else if (!guard.OwnAddress().empty()) {
    frame->LoadURL(CefString(guard.OwnAddress()));
  }
}

bool SimpleHandler::OfferKeyToHost(const CefRefPtr<CefBrowser>& browser, const CefKeyEvent& event) {
  CefRefPtr<CefBrowserHost> host = browser->GetHost();
  const HWND window = host ? host->GetOpenerWindowHandle() : nullptr;
  if (window == nullptr) return false;
  UINT modifiers = 0;
  if (event.modifiers & EVENTFLAG_SHIFT_DOWN) modifiers |= MOD_SHIFT;
  if (event.modifiers & EVENTFLAG_CONTROL_DOWN) modifiers |= MOD_CONTROL;
  if (event.modifiers & EVENTFLAG_ALT_DOWN) modifiers |= MOD_ALT;
  return SendMessageW(window, WM_BROWSER_KEY, static_cast<WPARAM>(event.windows_key_code),
                      static_cast<LPARAM>(modifiers)) != 0;
}

void SimpleHandler::OnTitleChange(CefRefPtr<CefBrowser> browser, const CefString& title) {
  // The title goes to the browser's own window, not to the caption of the window hosting it.
  const HWND view = browser->GetHost()->GetWindowHandle();
  SetWindowTextW(view, title.ToWString().c_str());
}

DialogsInARow& SimpleHandler::DialogsOf(const CefRefPtr<CefBrowser>& browser) {
  return m_dialogs.try_emplace(browser->GetIdentifier(), kDialogsInARow, kDialogGapMs)
      .first->second;
}

bool SimpleHandler::OnJSDialog(CefRefPtr<CefBrowser> browser, const CefString&, JSDialogType,
                               const CefString&, const CefString&, CefRefPtr<CefJSDialogCallback>,
                               bool& suppress_message) {
  suppress_message = DialogsOf(browser).Refuse(GetTickCount64());
  return false;
}

void SimpleHandler::OnDialogClosed(CefRefPtr<CefBrowser> browser) {
  DialogsOf(browser).Closed(GetTickCount64());
}

bool SimpleHandler::OnBeforeUnloadDialog(CefRefPtr<CefBrowser>, const CefString&, bool,
                                         CefRefPtr<CefJSDialogCallback> callback) {
  if (m_gameAddresses != GameAddresses::kHandOver) return false;
  callback->Continue(true, CefString());
  return true;
}

bool SimpleHandler::OnConsoleMessage(CefRefPtr<CefBrowser>, const CefString& message,
                                     const CefString& source, int line) {
  static const bool wanted = std::getenv("ORVENHAL_PAGE_CONSOLE") != nullptr;
  if (!wanted) return true;
  std::string text = source.ToString() + ":" + std::to_string(line) + ": " + message.ToString();
  std::string shown;
  for (unsigned char c : text) {
    if (shown.size() >= kConsoleLineChars) {
      shown += "...";
      break;
    }
    if (c < 0x20 || c == 0x7f) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
      shown += escaped;
    } else {
      shown += static_cast<char>(c);
    }
  }
  std::fprintf(stderr, "page console: %s\n", shown.c_str());
  return true;
}

void OpenPopupInUserBrowser(const std::wstring& url) {
  if (!IsWebAddress(url)) return;
  {
    // One budget for every page of the program: each hand-off starts a program.
    static std::mutex budgetLock;
    static HandOffBudget budget(kPopupBurst, kPopupRefillMs);
    std::lock_guard<std::mutex> lock(budgetLock);
    if (!budget.Take(GetTickCount64())) return;
  }
  OpenExternalUrl(url.c_str());
}

void ReportGameAddressToLauncher(const std::wstring& url) {
  // Blocking: the URL text lives only until the launcher has handled the message.
  SendMessageW(g_hLoginWnd, WM_ENTER_GAME, 0, reinterpret_cast<LPARAM>(url.c_str()));
}
