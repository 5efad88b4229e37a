// The program's request rules, case by case: which address space a host is in, what a request
// may reach by its initiator and kind, and what a browser's navigations may name. The engine
// hands the rules canonical URLs (IPv4 in dotted decimal, IPv6 in brackets, names in lower case),
// so the cases are written that way.
#include <gtest/gtest.h>

#include <string>

#include "browser/navigation_guard.h"
#include "browser/request_guard.h"
#include "browser/request_policy.h"

namespace {

std::wstring W(const char* text) {
  return std::wstring(text, text + std::char_traits<char>::length(text));
}

TEST(RequestPolicy, AddressSpaces) {
  struct Case {
    const char* host;
    AddressSpace space;
  } cases[] = {
      {"127.0.0.1", AddressSpace::kLoopback},
      {"127.255.0.9", AddressSpace::kLoopback},
      {"0.0.0.0", AddressSpace::kLoopback},  // reaches this machine on Linux
      {"localhost", AddressSpace::kLoopback},
      {"LOCALHOST.", AddressSpace::kLoopback},
      {"game.localhost", AddressSpace::kLoopback},
      {"::1", AddressSpace::kLoopback},
      {"[::1]", AddressSpace::kLoopback},
      {"[::]", AddressSpace::kLoopback},
      {"[::ffff:127.0.0.1]", AddressSpace::kLoopback},
      {"[::ffff:7f00:1]", AddressSpace::kLoopback},
      {"10.0.0.1", AddressSpace::kPrivate},
      {"172.16.0.1", AddressSpace::kPrivate},
      {"172.31.255.255", AddressSpace::kPrivate},
      {"192.168.1.1", AddressSpace::kPrivate},
      {"169.254.169.254", AddressSpace::kPrivate},  // link-local (cloud metadata)
      {"100.64.0.1", AddressSpace::kPrivate},       // carrier-grade NAT
      {"[fd00::1]", AddressSpace::kPrivate},
      {"[fe80::1]", AddressSpace::kPrivate},
      {"fe80::1%eth0", AddressSpace::kPrivate},
      {"[::ffff:192.168.0.1]", AddressSpace::kPrivate},
      {"[64:ff9b::c0a8:1]", AddressSpace::kPrivate},  // NAT64 of 192.168.0.1
      {"172.15.255.255", AddressSpace::kPublic},
      {"172.32.0.1", AddressSpace::kPublic},
      {"100.128.0.1", AddressSpace::kPublic},
      {"8.8.8.8", AddressSpace::kPublic},
      {"[2001:db8::1]", AddressSpace::kPublic},
      {"[::ffff:8.8.8.8]", AddressSpace::kPublic},
      {"game.example.com", AddressSpace::kPublic},
      {"localhost.example.com", AddressSpace::kPublic},
      {"127.0.0.1.example.com", AddressSpace::kPublic},
      {"router.lan", AddressSpace::kPublic},  // a name is not looked up (see the README)
      {"[not::an::address]", AddressSpace::kPublic},
      {"", AddressSpace::kPublic},
  };
  for (const Case& c : cases) EXPECT_EQ(SpaceOfHost(W(c.host)), c.space) << c.host;
}

// A request as the framework hands it to the guard.
class Request : public CefRequest {
 public:
  Request(const char* url, ResourceType type, const char* firstParty = "")
      : m_url(url), m_type(type), m_firstParty(firstParty) {}
  CefString GetURL() override { return m_url; }
  CefString GetMethod() override { return CefString("GET"); }
  bool IsReadOnly() override { return true; }
  CefString GetFirstPartyForCookies() override { return m_firstParty; }
  ResourceType GetResourceType() override { return m_type; }
  TransitionType GetTransitionType() override { return TT_LINK; }

 private:
  CefString m_url;
  ResourceType m_type;
  CefString m_firstParty;
  IMPLEMENT_REFCOUNTING(Request);
};

TEST(RequestGuard, DecidesByTheRealInitiatorAndTheKindOfRequest) {
  constexpr const char* kPublic = "https://game.example.com";
  constexpr const char* kLan = "http://10.1.2.3";
  constexpr const char* kHere = "http://127.0.0.1:8730";
  constexpr const char* kNone = "";  // the engine names no maker (opaque origin, some workers)
  struct Case {
    const char* initiator;
    cef_resource_type_t type;
    const char* target;
    bool allowed;
  } cases[] = {
      // A public page, its frames and workers: the web only, in every spelling of this machine.
      {kPublic, RT_SCRIPT, "https://cdn.example.net/x.js", true},
      {kPublic, RT_XHR, "http://127.0.0.1:8080/", false},
      {kPublic, RT_XHR, "http://localhost/", false},
      {kPublic, RT_IMAGE, "http://[::1]:631/", false},
      {kPublic, RT_XHR, "http://0.0.0.0:9222/json", false},
      {kPublic, RT_SUB_FRAME, "http://192.168.1.1/cgi-bin/", false},
      {kPublic, RT_MAIN_FRAME, "http://10.0.0.5/", false},
      {kPublic, RT_XHR, "http://169.254.169.254/latest/meta-data/", false},
      {kPublic, RT_SUB_RESOURCE, "ws://127.0.0.1:6463/", false},  // a WebSocket
      {kPublic, RT_SUB_RESOURCE, "wss://[fd00::2]/", false},
      {kPublic, RT_SHARED_WORKER, "http://127.0.0.1:8730/w.js", false},
      {kPublic, RT_SERVICE_WORKER, "https://game.example.com/sw.js", true},
      // A page on the private network: the web and that network, not this machine.
      {kLan, RT_XHR, "http://192.168.1.7/api", true},
      {kLan, RT_MAIN_FRAME, "https://game.example.com/", true},
      {kLan, RT_SUB_RESOURCE, "ws://127.0.0.1/", false},
      // A page on this machine (the demo site, the tests): everything.
      {kHere, RT_XHR, "http://127.0.0.1:8730/report", true},
      {kHere, RT_SUB_FRAME, "http://192.168.1.1/", true},
      {kHere, RT_SUB_RESOURCE, "ws://localhost:8730/", true},
      // No maker named: the least private that could have made it, a public page. Only the
      // browser's own main-frame load (the program's, a reload) has no maker by right.
      {kNone, RT_SUB_RESOURCE, "ws://127.0.0.1:8730/", false},  // a worker's WebSocket
      {kNone, RT_XHR, "http://127.0.0.1:8730/secret", false},   // a data: or sandboxed frame
      {kNone, RT_SUB_FRAME, "http://127.0.0.1:8730/", false},
      {kNone, RT_FAVICON, "http://127.0.0.1:8730/favicon.ico", false},
      {kNone, RT_XHR, "https://cdn.example.net/", true},
      {kNone, RT_MAIN_FRAME, "http://127.0.0.1:8730/micro", true},
      {kNone, RT_MAIN_FRAME, "http://192.168.1.1/", true},
      // Memory-backed documents carry no address; local schemes never load.
      {kPublic, RT_SUB_FRAME, "data:text/html,<p>x", true},
      {kPublic, RT_SUB_FRAME, "blob:https://game.example.com/1-2", true},
      {kPublic, RT_SUB_FRAME, "about:blank", true},
      {kHere, RT_SUB_FRAME, "file:///etc/passwd", false},
      {kNone, RT_MAIN_FRAME, "file:///etc/passwd", false},
      {kHere, RT_XHR, "file:///home/", false},
      {kHere, RT_IMAGE, "qrc:/win32/icons/app.png", false},
      {kHere, RT_XHR, "filesystem:http://127.0.0.1:8730/temporary/x", false},
      {kNone, RT_MAIN_FRAME, "chrome://gpu/", false},
      {kHere, RT_SUB_FRAME, "view-source:http://127.0.0.1:8730/", false},
  };
  for (const Case& c : cases) {
    CefRefPtr<RequestGuard> guard(new RequestGuard());  // each case on a fresh guard
    const bool navigation = c.type == RT_MAIN_FRAME || c.type == RT_SUB_FRAME;
    bool disableDefault = false;
    CefRefPtr<CefRequest> request(new Request(c.target, c.type, c.initiator));
    CefRefPtr<CefResourceRequestHandler> handler = guard->GetResourceRequestHandler(
        nullptr, nullptr, request, navigation, false, CefString(c.initiator), disableDefault);
    const bool allowed =
        !handler || handler->OnBeforeResourceLoad(nullptr, nullptr, request, nullptr) != RV_CANCEL;
    EXPECT_EQ(allowed, c.allowed) << c.target << " from '" << c.initiator << "', type " << c.type;
  }
}

// Allowed or not, in order, on one guard: a WebSocket of a page served here, after a public frame
// was requested under a page of that site.
bool AskGuard(RequestGuard& guard, const char* initiator, cef_resource_type_t type,
              const char* target, const char* site) {
  CefRefPtr<CefRequest> request(new Request(target, type, site));
  bool disableDefault = false;
  CefRefPtr<CefResourceRequestHandler> handler = guard.GetResourceRequestHandler(
      nullptr, nullptr, request, type == RT_SUB_FRAME, false, CefString(initiator), disableDefault);
  return !handler || handler->OnBeforeResourceLoad(nullptr, nullptr, request, nullptr) != RV_CANCEL;
}

TEST(RequestGuard, AWebSocketUnderAPageCountsAsItsLeastPrivateFrame) {
  // The engine names the top-level page as the maker of every WebSocket of the page, so once
  // an advert frame was requested under a page of this machine's site, that site's WebSockets
  // to this machine count as the advert's; another site's do not.
  CefRefPtr<RequestGuard> guard(new RequestGuard());
  constexpr const char* kHere = "http://127.0.0.1:8730";
  constexpr const char* kSite = "http://127.0.0.1:8730/micro";
  EXPECT_TRUE(AskGuard(*guard, kHere, RT_SUB_RESOURCE, "ws://127.0.0.1:8730/s", kSite));
  EXPECT_TRUE(AskGuard(*guard, kHere, RT_SUB_FRAME, "https://ads.example.net/a", kSite));
  EXPECT_FALSE(AskGuard(*guard, kHere, RT_SUB_RESOURCE, "ws://127.0.0.1:8730/s", kSite));
  EXPECT_TRUE(AskGuard(*guard, kHere, RT_SUB_RESOURCE, "wss://ads.example.net/s", kSite));
  EXPECT_TRUE(AskGuard(*guard, "http://localhost:9000", RT_SUB_RESOURCE, "ws://localhost:9000/",
                       "http://localhost:9000/"));
}

TEST(NavigationGuard, SchemesRedirectsAndWhatAPageMayHandOver) {
  // Steps in one browser, in order: what the guard allows, and then whether a game address on
  // this machine and one on the web may be handed over and whether F5 may load the machine's.
  struct Step {
    const char* target;
    const char* frameUrl;
    bool main, own, redirect;
    bool allowed;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    bool handOverHere, handOverWeb, reloadHere;
  };
  constexpr const char* kLogin = "http://127.0.0.1:8730/micro";
  const Case cases[] = {
      {"the program's own page on this machine",
       {{kLogin, "", true, true, false, true}},
       true,
       true,
       true},
      {"its frame on this machine",
       {{kLogin, "", true, true, false, true},
        {"http://127.0.0.1:8730/frame", kLogin, false, false, false, true}},
       true,
       true,
       true},
      {"a public advert frame inside it",
       {{kLogin, "", true, true, false, true},
        {"https://ads.example.net/a", kLogin, false, false, false, true}},
       false,
       true,
       true},
      {"a data: frame inside it counts as its maker",
       {{kLogin, "", true, true, false, true},
        {"data:text/html,x", kLogin, false, false, false, true}},
       true,
       true,
       true},
      {"a public page",
       {{"https://op.example.com/micro", "", true, true, false, true}},
       false,
       true,
       false},
      {"a public game address that redirects to this machine",
       {{"https://op.example.com/game?client=2", "", true, true, false, true},
        {"http://127.0.0.1:8730/x", "https://op.example.com/game?client=2", true, false, true,
         false}},
       false,
       true,
       false},
      {"a redirect on this machine",
       {{kLogin, "", true, true, false, true},
        {"http://127.0.0.1:8730/next", kLogin, true, false, true, true}},
       true,
       true,
       true},
      {"a blob: document of a public page",
       {{"https://op.example.com/", "", true, true, false, true},
        {"blob:https://op.example.com/1-2", "https://op.example.com/", true, false, false, true}},
       false,
       true,
       false},
      {"local and foreign schemes",
       {{kLogin, "", true, true, false, true},
        {"file:///etc/passwd", kLogin, false, false, false, false},
        {"view-source:http://127.0.0.1:8730/", kLogin, true, false, false, false},
        {"javascript:alert(1)", kLogin, true, false, false, false},
        {"orvenhal-test://x", kLogin, true, false, false, false},
        {"about:blank", kLogin, false, false, false, true}},
       true,
       true,
       true},
  };
  for (const Case& c : cases) {
    NavigationGuard guard;
    for (const Step& s : c.steps) {
      const std::wstring target = W(s.target), frame = W(s.frameUrl);
      EXPECT_EQ(guard.Allow({target, frame, s.main, s.own, s.redirect}), s.allowed)
          << c.name << ": " << s.target;
    }
    EXPECT_EQ(guard.MayHandOver(L"http://127.0.0.1:8730/game?client=2"), c.handOverHere) << c.name;
    EXPECT_EQ(guard.MayHandOver(L"https://op.example.com/game?client=2"), c.handOverWeb) << c.name;
    EXPECT_EQ(guard.MayReload(L"http://127.0.0.1:8730/x"), c.reloadHere) << c.name;
  }
}

}  // namespace
