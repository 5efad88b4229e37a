#include "browser/simple_handler.h"

#include <windows.h>

#include <cef_browser.h>

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

namespace {

// The host of a stand-in browser: it knows the browser's window and nothing else.
class StandInHost : public CefBrowserHost {
 public:
  explicit StandInHost(HWND window) : m_window(window) {}
  CefRefPtr<CefBrowser> GetBrowser() override { return nullptr; }
  CefRefPtr<CefClient> GetClient() override { return nullptr; }
  HWND GetWindowHandle() override { return m_window; }
  HWND GetOpenerWindowHandle() override { return nullptr; }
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
  IMPLEMENT_REFCOUNTING(StandInHost);
};

// A browser that exists only for the registry: it knows its identity (and, given one, its
// window) and nothing else.
class StandInBrowser : public CefBrowser {
 public:
  explicit StandInBrowser(int id, HWND window = nullptr) : m_id(id), m_window(window) {}
  CefRefPtr<CefBrowserHost> GetHost() override {
    return m_window ? new StandInHost(m_window) : nullptr;
  }
  bool IsSame(CefRefPtr<CefBrowser> that) override { return that.get() == this; }
  int GetIdentifier() override { return m_id; }
  CefRefPtr<CefFrame> GetMainFrame() override { return nullptr; }
  CefRefPtr<CefFrame> GetFocusedFrame() override { return nullptr; }
  bool IsLoading() override { return false; }
  void Reload() override {}
  void ReloadIgnoreCache() override {}
  bool CanGoBack() override { return false; }
  void GoBack() override {}
  void StopLoad() override {}
  bool IsPopup() override { return false; }
  bool HasDocument() override { return false; }
  bool CanGoForward() override { return false; }
  void GoForward() override {}

 private:
  int m_id;
  HWND m_window;
  IMPLEMENT_REFCOUNTING(StandInBrowser);
};

struct Recorder {
  int quits = 0;
  std::vector<std::wstring> popups;
};

CefRefPtr<SimpleHandler> MakeClient(Recorder& r) {
  return new SimpleHandler([&r] { ++r.quits; },
                           [&r](const std::wstring& url) { r.popups.push_back(url); });
}

}  // namespace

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

TEST(BrowserRegistry, UnregisteredCloseLeavesTheListAndStillAsksToQuitWhenEmpty) {
  Recorder r;
  CefRefPtr<SimpleHandler> client = MakeClient(r);
  CefRefPtr<CefBrowser> known(new StandInBrowser(1));
  CefRefPtr<CefBrowser> stranger(new StandInBrowser(9));
  client->OnAfterCreated(known);
  client->OnBeforeClose(stranger);
  EXPECT_EQ(client->GetBrowser()->GetIdentifier(), 1);
  EXPECT_EQ(r.quits, 0);

  CefRefPtr<SimpleHandler> idle = MakeClient(r);
  idle->OnBeforeClose(stranger);
  EXPECT_EQ(r.quits, 1);
}

TEST(BrowserRegistry, KeepsABrowserAliveWhileListed) {
  Recorder r;
  CefRefPtr<SimpleHandler> client = MakeClient(r);
  StandInBrowser* raw = new StandInBrowser(5);
  {
    CefRefPtr<CefBrowser> only(raw);
    client->OnAfterCreated(only);
  }
  // Every window's reference is gone; the list's keeps it.
  EXPECT_TRUE(raw->HasOneRef());
  EXPECT_EQ(client->GetBrowser()->GetIdentifier(), 5);
}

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
    done = true;
  });
  int torn = 0;  // a read that saw a half-made change
  while (!done) {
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

TEST(Titles, GoToTheBrowsersOwnWindowAndNoOther) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = DefWindowProcW;
  wc.lpszClassName = L"TitleTestWnd";
  RegisterClassExW(&wc);
  const HWND host = CreateWindowExW(0, L"TitleTestWnd", L"Orvenhal", WS_POPUP, 0, 0, 100, 100,
                                    nullptr, nullptr, nullptr, nullptr);
  const HWND view = CreateWindowExW(0, L"TitleTestWnd", L"", WS_CHILD, 0, 0, 50, 50, host, nullptr,
                                    nullptr, nullptr);
  ASSERT_NE(view, nullptr);
  Recorder r;
  CefRefPtr<SimpleHandler> client = MakeClient(r);
  CefRefPtr<CefBrowser> browser(new StandInBrowser(1, view));
  const std::wstring title = L"<b>Ein Titel & mehr</b> \u6e38\u620f";
  client->OnTitleChange(browser, CefString(title));
  wchar_t text[128] = {};
  GetWindowTextW(view, text, 128);
  EXPECT_EQ(std::wstring(text), title);
  GetWindowTextW(host, text, 128);
  EXPECT_EQ(std::wstring(text), L"Orvenhal");
  DestroyWindow(host);
}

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
  ResourceType GetResourceType() override { return RT_MAIN_FRAME; }
  TransitionType GetTransitionType() override { return m_transition; }

 private:
  CefString m_url;
  TransitionType m_transition;
  IMPLEMENT_REFCOUNTING(StandInRequest);
};

}  // namespace

TEST(GameAddresses, TheLoginPageHandsThemOverTheGameGoesThere) {
  using GA = SimpleHandler::GameAddresses;
  struct Case {
    GA role;
    const char* url;
    bool cancelled;
  };
  const Case cases[] = {
      {GA::kHandOver, "http://op.example/game?client=2&ticket=1", true},
      {GA::kHandOver, "http://op.example/frame?x=1&client=3", true},
      {GA::kHandOver, "http://op.example/micro", false},
      {GA::kFollow, "http://op.example/game?client=2&ticket=1", false},
      {GA::kFollow, "http://op.example/micro", false},
  };
  for (const Case& c : cases) {
    CefRefPtr<SimpleHandler> client(new SimpleHandler([] {}, [](const std::wstring&) {}, c.role));
    EXPECT_EQ(client->OnBeforeBrowse(nullptr, nullptr, new StandInRequest(c.url), false),
              c.cancelled)
        << c.url;
  }
}
