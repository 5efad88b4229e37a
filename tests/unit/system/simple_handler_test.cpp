#include "browser/simple_handler.h"

#include <windows.h>

#include <cef_browser.h>

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "common/messages.h"

namespace {

// The host of a stand-in browser: it knows the browser's window and nothing else.
class StandInHost : public CefBrowserHost {
 public:
  explicit StandInHost(HWND window, HWND opener = nullptr) : m_window(window), m_opener(opener) {}
  CefRefPtr<CefBrowser> GetBrowser() override { return nullptr; }
  CefRefPtr<CefClient> GetClient() override { return nullptr; }
  HWND GetWindowHandle() override { return m_window; }
  HWND GetOpenerWindowHandle() override { return m_opener; }
  void CloseBrowser(bool) override {}
  void SetFocus(bool) override {}
  void SetAudioMuted(bool) override {}
  bool IsAudioMuted() override { return false; }
  void SetZoomLevel(double) override {}
  double GetZoomLevel() override { return 0; }
  void WasResized() override {}
  bool SaveViewAsPng(const CefString&, int*, int*) override { return false; }

 private:
  HWND m_window;
  HWND m_opener;
  IMPLEMENT_REFCOUNTING(StandInHost);
};

// A browser that exists only for the registry: it knows its identity (and, given one, its
// window) and nothing else.
class StandInBrowser : public CefBrowser {
 public:
  explicit StandInBrowser(int id, HWND window = nullptr, HWND opener = nullptr)
      : m_id(id), m_window(window), m_opener(opener) {}
  CefRefPtr<CefBrowserHost> GetHost() override {
    // Each call makes a new host, owned by the returned reference. A browser without a window has
    // no host, so the handler gets null if it asks for one.
    return m_window ? new StandInHost(m_window, m_opener) : nullptr;
  }
  bool IsSame(CefRefPtr<CefBrowser> that) override { return that.get() == this; }
  int GetIdentifier() override { return m_id; }
  CefRefPtr<CefFrame> GetMainFrame() override { return nullptr; }
  CefRefPtr<CefFrame> GetFocusedFrame() override { return nullptr; }
  bool IsLoading() override { return false; }
  void Reload() override {}
  void ReloadIgnoreCache() override {}
  bool IsPopup() override { return false; }

 private:
  int m_id;
  HWND m_window;
  HWND m_opener;
  // Supplies the count that HasOneRef reads below. The object deletes itself when its last
  // reference goes, so it has to be made with new.
  IMPLEMENT_REFCOUNTING(StandInBrowser);
};

// What the handler reported through its three callbacks. The lambdas in MakeClient hold a
// reference to it, so it must stay in place for as long as the client can call them.
struct Recorder {
  // In the threaded test only the engine thread writes this, and the test reads it after the join,
  // so a plain int is enough.
  int quits = 0;
  std::vector<std::wstring> popups;
  std::vector<std::wstring> games;  // the game addresses reported
};

// With the default role a game address is reported and its navigation goes on. The reload test
// passes kHandOver and the login page's address as the home instead.
CefRefPtr<SimpleHandler> MakeClient(
    Recorder& r, SimpleHandler::GameAddresses role = SimpleHandler::GameAddresses::kFollow,
    std::wstring home = std::wstring()) {
  return new SimpleHandler(
      [&r] { ++r.quits; }, [&r](const std::wstring& url) { r.popups.push_back(url); },
      [&r](const std::wstring& url) { r.games.push_back(url); }, role, std::move(home));
}

}  // namespace

// GetBrowser answers with the earliest browser still listed: 1 while both are there, 2 once 1 has
// closed. A quit is asked for when a close leaves the list empty, so the count is still 0 after
// the first close.
TEST(BrowserRegistry, FirstOfTwoThenSecondThenNone) {
  Recorder r;
  CefRefPtr<SimpleHandler> client = MakeClient(r);
  EXPECT_EQ(client->GetBrowser().get(), nullptr);

  CefRefPtr<CefBrowser> first(new StandInBrowser(1));
  CefRefPtr<CefBrowser> second(new StandInBrowser(2));
  client->OnAfterCreated(first);
  client->OnAfterCreated(second);
  EXPECT_EQ(client->GetBrowser()->GetIdentifier(), 1);

  client->OnBeforeClose(first);
  EXPECT_EQ(client->GetBrowser()->GetIdentifier(), 2);
  EXPECT_EQ(r.quits, 0);

  client->OnBeforeClose(second);
  EXPECT_EQ(client->GetBrowser().get(), nullptr);
  EXPECT_EQ(r.quits, 1);  // exactly one quit request for the return to idle
}

// A close for a browser that was never listed removes nothing, so browser 1 stays and no quit is
// asked for. On an empty list the same close does ask, because the test is whether the list is
// empty afterwards, not whether something was removed.
TEST(BrowserRegistry, UnregisteredCloseLeavesTheListAndStillAsksToQuitWhenEmpty) {
  Recorder r;
  CefRefPtr<SimpleHandler> client = MakeClient(r);
  CefRefPtr<CefBrowser> known(new StandInBrowser(1));
  CefRefPtr<CefBrowser> stranger(new StandInBrowser(9));
  client->OnAfterCreated(known);
  client->OnBeforeClose(stranger);
  EXPECT_EQ(client->GetBrowser()->GetIdentifier(), 1);
  EXPECT_EQ(r.quits, 0);

  // A second client with a list of its own but the same Recorder. The count is still 0 here, so
  // the 1 below comes from this client.
  CefRefPtr<SimpleHandler> idle = MakeClient(r);
  idle->OnBeforeClose(stranger);
  EXPECT_EQ(r.quits, 1);
}

TEST(BrowserRegistry, KeepsABrowserAliveWhileListed) {
  Recorder r;
  CefRefPtr<SimpleHandler> client = MakeClient(r);
  // A bare pointer, so that it adds nothing to the reference count. It is valid only while some
  // counted reference, in the end the list's, holds the browser.
  StandInBrowser* raw = new StandInBrowser(5);
  {
    CefRefPtr<CefBrowser> only(raw);
    client->OnAfterCreated(only);
  }
  // Every window's reference is gone; the list's keeps it.
  EXPECT_TRUE(raw->HasOneRef());
  EXPECT_EQ(client->GetBrowser()->GetIdentifier(), 5);
}

// The second thread plays the engine and lists and unlists a browser 20000 times while this one
// keeps asking for the current browser. Each round leaves the list empty, which is why exactly
// 20000 quits are expected.
TEST(BrowserRegistry, ReadsOnOneThreadWhileAnotherChangesTheList) {
  Recorder r;
  CefRefPtr<SimpleHandler> client = MakeClient(r);
  std::atomic<bool> done{false};
  std::thread engine([&] {
    for (int i = 0; i < 20000; ++i) {
      CefRefPtr<CefBrowser> b(new StandInBrowser(i));
      client->OnAfterCreated(b);
      client->OnBeforeClose(b);
    }
    // Set after the last change, so the reader goes on for as long as the list can still change
    // under it.
    done = true;
  });
  int torn = 0;  // a read that saw a half-made change
  while (!done) {
    // The reference taken here keeps the browser alive even if the other thread closes it before
    // its identifier is read. Null is a normal answer between two rounds.
    if (CefRefPtr<CefBrowser> b = client->GetBrowser()) {
      const int id = b->GetIdentifier();
      torn += (id < 0 || id >= 20000);
    }
  }
  engine.join();
  EXPECT_EQ(torn, 0);
  EXPECT_EQ(client->GetBrowser().get(), nullptr);
  EXPECT_EQ(r.quits, 20000);
}

namespace {

// A window titled "Orvenhal" of a class of `proc`'s, and a child of it for a browser's view.
std::pair<HWND, HWND> MakeHostAndView(const wchar_t* className, WNDPROC proc) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = proc;
  wc.lpszClassName = className;
  // A class name that is already registered is refused and keeps its first window procedure, so
  // each test that calls this passes a name of its own.
  RegisterClassExW(&wc);
  // Without WS_VISIBLE the window never shows, yet it has a title and takes messages.
  const HWND host = CreateWindowExW(0, className, L"Orvenhal", WS_POPUP, 0, 0, 100, 100, nullptr,
                                    nullptr, nullptr, nullptr);
  // As a child, the view is destroyed together with the host. It also cannot be created without a
  // parent, so callers need to check only the view.
  const HWND view =
      CreateWindowExW(0, className, L"", WS_CHILD, 0, 0, 50, 50, host, nullptr, nullptr, nullptr);
  return {host, view};
}

}  // namespace

// The title goes to the window that the browser's host reports, here the child view, and the
// parent's title must stay as it was.
TEST(Titles, GoToTheBrowsersOwnWindowAndNoOther) {
  const auto [host, view] = MakeHostAndView(L"TitleTestWnd", DefWindowProcW);
  ASSERT_NE(view, nullptr);
  Recorder r;
  CefRefPtr<SimpleHandler> client = MakeClient(r);
  CefRefPtr<CefBrowser> browser(new StandInBrowser(1, view));
  // Markup, an ampersand and Chinese characters must all arrive unchanged, so the title may be
  // neither escaped nor narrowed on its way.
  const std::wstring title = L"<b>Ein Titel & mehr</b> \u6e38\u620f";
  client->OnTitleChange(browser, CefString(title));
  wchar_t text[128] = {};
  GetWindowTextW(view, text, 128);
  EXPECT_EQ(std::wstring(text), title);
  GetWindowTextW(host, text, 128);
  EXPECT_EQ(std::wstring(text), L"Orvenhal");
  DestroyWindow(host);
}

namespace {

// The window a browser was made in, taking F11 with Ctrl for itself and recording every key it
// was offered.
std::vector<std::pair<WPARAM, LPARAM>> g_offered;
// A result of 1 tells the handler to keep the key from the page. The modifiers are compared as a
// whole, so Ctrl+Shift+F11 is recorded but not taken: its lParam is 6, not the 2 of MOD_CONTROL
// alone.
LRESULT CALLBACK KeyHostProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // The messages sent during window creation pass here too and need the default answers, or
  // CreateWindowExW would fail.
  if (msg != WM_BROWSER_KEY) return DefWindowProcW(hwnd, msg, wParam, lParam);
  g_offered.emplace_back(wParam, lParam);
  return wParam == VK_F11 && lParam == MOD_CONTROL ? 1 : 0;
}

}  // namespace

// Each case checks both sides of one key event: what the window was offered, and whether the
// handler returned true to keep the key from the page. A raw key-down is offered, whereas the
// key-up of the same combination goes straight to the page.
TEST(Keys, TheHostWindowHasThemBeforeThePage) {
  const auto [host, view] = MakeHostAndView(L"KeyHostWnd", KeyHostProc);
  ASSERT_NE(view, nullptr);
  Recorder r;
  CefRefPtr<SimpleHandler> client = MakeClient(r);
  CefRefPtr<CefBrowser> browser(new StandInBrowser(1, view, host));
  struct Case {
    cef_key_event_type_t type;
    int vk;
    // EVENTFLAG_ bits, as the engine gives them; the window gets MOD_ bits instead.
    uint32_t modifiers;
    // Whether the window procedure sees WM_BROWSER_KEY at all. A key that is not offered cannot be
    // kept.
    bool offered;
    bool kept;  // from the page
  };
  const Case cases[] = {
      {KEYEVENT_RAWKEYDOWN, VK_F11, EVENTFLAG_CONTROL_DOWN, true, true},
      {KEYEVENT_RAWKEYDOWN, VK_F11, EVENTFLAG_NONE, true, false},
      {KEYEVENT_RAWKEYDOWN, VK_F11, EVENTFLAG_CONTROL_DOWN | EVENTFLAG_SHIFT_DOWN, true, false},
      {KEYEVENT_RAWKEYDOWN, 'A', EVENTFLAG_ALT_DOWN, true, false},
      {KEYEVENT_KEYUP, VK_F11, EVENTFLAG_CONTROL_DOWN, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "vk " << c.vk << " modifiers " << c.modifiers);
    g_offered.clear();
    CefKeyEvent event;
    event.type = c.type;
    event.windows_key_code = c.vk;
    event.modifiers = c.modifiers;
    bool shortcut = false;
    EXPECT_EQ(client->OnPreKeyEvent(browser, event, nullptr, &shortcut), c.kept);
    // An assertion that ends the test on failure, because the lines below index the first entry.
    ASSERT_EQ(g_offered.size(), c.offered ? 1u : 0u);
    if (!c.offered) continue;
    EXPECT_EQ(g_offered[0].first, static_cast<WPARAM>(c.vk));
    // The two flag sets give the same keys different bits, so the expected lParam is translated
    // key by key. No modifier gives 0.
    const LPARAM mods = ((c.modifiers & EVENTFLAG_SHIFT_DOWN) ? MOD_SHIFT : 0) |
                        ((c.modifiers & EVENTFLAG_CONTROL_DOWN) ? MOD_CONTROL : 0) |
                        ((c.modifiers & EVENTFLAG_ALT_DOWN) ? MOD_ALT : 0);
    EXPECT_EQ(g_offered[0].second, mods);
  }
  // Once the window is gone, the page has every key again.
  DestroyWindow(host);
  // The same combination the window took above. The browser still reports its old window handles,
  // and the handler has to answer false for them rather than swallow the key.
  CefKeyEvent f11;
  f11.windows_key_code = VK_F11;
  f11.modifiers = EVENTFLAG_CONTROL_DOWN;
  bool shortcut = false;
  EXPECT_FALSE(client->OnPreKeyEvent(browser, f11, nullptr, &shortcut));
}

// OnBeforePopup returns true for each address, which cancels the pop-up, and passes the address on
// without judging it: the file: address and the empty one are recorded as well. Browser and frame
// are null here, so the handler must manage without them.
TEST(Popups, AlwaysCancelledAndHandedToTheOpener) {
  Recorder r;
  CefRefPtr<SimpleHandler> client = MakeClient(r);
  CefWindowInfo info;
  CefRefPtr<CefClient> popupClient;
  CefBrowserSettings settings;
  bool noJs = false;
  for (const char* url : {"https://pub.example/", "file:///etc/passwd", ""}) {
    EXPECT_TRUE(client->OnBeforePopup(nullptr, nullptr, CefString(url), CefString(""),
                                      WOD_NEW_FOREGROUND_TAB, true, CefPopupFeatures(), info,
                                      popupClient, settings, &noJs));
  }
  EXPECT_EQ(r.popups.size(), 3u);  // the opener decides what may open
  // No client is supplied for a window that will not be made.
  EXPECT_EQ(popupClient.get(), nullptr);
}

namespace {

class StandInRequest : public CefRequest {
 public:
  explicit StandInRequest(const char* url, TransitionType transition = TT_LINK)
      : m_url(url), m_transition(transition) {}
  CefString GetURL() override { return m_url; }
  CefString GetMethod() override { return CefString("GET"); }
  bool IsReadOnly() override { return true; }
  CefString GetFirstPartyForCookies() override { return CefString(); }
  // Fixed even when a test navigates a sub-frame, so the handler has to tell the two apart by the
  // frame it is given, not by the request.
  ResourceType GetResourceType() override { return RT_MAIN_FRAME; }
  TransitionType GetTransitionType() override { return m_transition; }

 private:
  CefString m_url;
  TransitionType m_transition;
  IMPLEMENT_REFCOUNTING(StandInRequest);
};

}  // namespace

// The game addresses in these cases carry a client parameter, first or later in the query and on
// different paths; the login address has none. Both roles report them, but kHandOver also cancels
// the navigation while kFollow lets it go on.
TEST(GameAddresses, ReportedOnceThenTheLoginPageHandsThemOverTheGameGoesThere) {
  using GA = SimpleHandler::GameAddresses;
  struct Case {
    GA role;
    const char* url;
    bool reported;
    bool cancelled;
  };
  const Case cases[] = {
      {GA::kHandOver, "http://op.example/game?client=2&ticket=1", true, true},
      {GA::kHandOver, "http://op.example/frame?x=1&client=3", true, true},
      {GA::kHandOver, "http://op.example/micro", false, false},
      {GA::kFollow, "http://op.example/game?client=2&ticket=1", true, false},
      {GA::kFollow, "http://op.example/micro", false, false},
  };
  for (const Case& c : cases) {
    Recorder r;
    CefRefPtr<SimpleHandler> client = MakeClient(r, c.role);
    EXPECT_EQ(client->OnBeforeBrowse(nullptr, nullptr, new StandInRequest(c.url), false),
              c.cancelled)
        << c.url;
    // Comparing whole lists catches a second report of the same address as well as a missing one,
    // and shows that the query arrives complete.
    const std::vector<std::wstring> expected =
        c.reported ? std::vector<std::wstring>{CefString(c.url).ToWString()}
                   : std::vector<std::wstring>{};
    EXPECT_EQ(r.games, expected) << c.url;
  }
}

namespace {

// A frame that only knows whether it is the main one.
class StandInFrame : public CefFrame {
 public:
  explicit StandInFrame(bool main) : m_main(main) {}
  void LoadURL(const CefString&) override {}
  void LoadString(const CefString&, const CefString&) override {}
  void Reload() override {}
  bool IsMain() override { return m_main; }
  bool IsValid() override { return true; }
  bool IsFocused() override { return m_main; }
  CefString GetURL() override { return CefString(); }
  CefString GetName() override { return CefString(); }
  int64_t GetIdentifier() override { return m_main ? 1 : 2; }
  CefRefPtr<CefBrowser> GetBrowser() override { return nullptr; }

 private:
  bool m_main;
  IMPLEMENT_REFCOUNTING(StandInFrame);
};

}  // namespace

// The launcher's reload of its login page, step by step: from the reload's own navigation to the
// end of its load, the game addresses the page reaches are its answer to the reload and are
// dropped; before the reload's navigation starts and after its load ends, they are the player's.
TEST(GameAddresses, ReloadOfTheLoginPageDropsOnlyWhatItsOwnLoadReaches) {
  enum class Step {
    kAskReload,  // the launcher sends its page back to kStart
    kNavigate,   // a navigation of `url`
    kLoadEnded,  // the browser stops loading
  };
  // The braced lists below fill the fields in order, so {kNavigate, kGame, true, false, true} is a
  // main-frame navigation, not a redirect, that must be reported. Fields left out mean a
  // main-frame navigation without a redirect and without a report.
  struct Event {
    Step step;
    const char* url = "";
    bool mainFrame = true;
    bool redirect = false;
    bool reported = false;  // for kNavigate: whether the address reached the launcher
  };
  // Not a game address itself, so navigating to it is not reported whether or not a reload is
  // under way.
  constexpr const char* kStart = "http://op.example/micro";
  constexpr const char* kGame = "http://op.example/game?client=2";
  struct Case {
    const char* name;
    std::vector<Event> events;
  };
  // Seen from outside, the handler moves between three states: idle, asked and dropping. A
  // main-frame navigation to kStart that is not a redirect turns asked into dropping, and the end
  // of a load turns dropping into idle. In the last case the load ends while the state is still
  // asked, which changes nothing, so the kStart navigation after it starts the dropping and kGame
  // is not reported.
  const Case cases[] = {
      {"no reload: every game address is reported", {{Step::kNavigate, kGame, true, false, true}}},
      {"asked, its navigation not yet started: still the player's",
       {{Step::kAskReload}, {Step::kNavigate, kGame, true, false, true}}},
      {"within the reload's load: dropped, from frames and redirects too",
       {{Step::kAskReload},
        {Step::kNavigate, kStart},
        {Step::kNavigate, kGame, true, true, false},
        {Step::kNavigate, kGame, false, false, false},
        {Step::kNavigate, kGame, true, false, false}}},
      {"a redirect to the start address does not start the reload",
       {{Step::kAskReload},
        {Step::kNavigate, kStart, true, true},
        {Step::kNavigate, kGame, true, false, true}}},
      {"a frame's navigation to the start address does not start it",
       {{Step::kAskReload},
        {Step::kNavigate, kStart, false},
        {Step::kNavigate, kGame, true, false, true}}},
      {"after the reload's load has ended: the player's again",
       {{Step::kAskReload},
        {Step::kNavigate, kStart},
        {Step::kLoadEnded},
        {Step::kNavigate, kGame, true, false, true}}},
      {"a load that ended before the reload's navigation does not end it",
       {{Step::kAskReload},
        {Step::kLoadEnded},
        {Step::kNavigate, kStart},
        {Step::kNavigate, kGame, true, false, false}}},
  };
  for (const Case& c : cases) {
    Recorder r;
    // A new client for each case, because a reload that was asked for is remembered from one call
    // to the next.
    CefRefPtr<SimpleHandler> client =
        MakeClient(r, SimpleHandler::GameAddresses::kHandOver, CefString(kStart).ToWString());
    CefRefPtr<CefBrowser> browser(new StandInBrowser(1));
    for (size_t i = 0; i < c.events.size(); ++i) {
      const Event& e = c.events[i];
      switch (e.step) {
        case Step::kAskReload:
          client->DropGameAddressesOfReload(CefString(kStart).ToWString());
          break;
        case Step::kLoadEnded:
          // The first flag says that the browser is no longer loading; the other two concern going
          // back and forward.
          client->OnLoadingStateChange(browser, false, false, false);
          break;
        case Step::kNavigate: {
          // The list grows over the whole case, so a step is judged by whether it added to the
          // list, not by what the list holds.
          const size_t before = r.games.size();
          client->OnBeforeBrowse(browser, new StandInFrame(e.mainFrame), new StandInRequest(e.url),
                                 e.redirect);
          EXPECT_EQ(r.games.size() > before, e.reported) << c.name << ", step " << i;
          break;
        }
      }
    }
  }
}
