// Which address a page may reach from which: the guard's rule, case by case. The engine hands
// the guard canonical URLs (IPv4 in dotted decimal, IPv6 in brackets, names in lower case), so
// the cases are written that way.
#include <gtest/gtest.h>

#include <QUrl>

#include "request_guard.h"

namespace {

using cefqt::AddressSpace;
using cefqt::MayLoad;
using cefqt::SpaceOfHost;

TEST(RequestGuard, AddressSpaces) {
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
      {"::", AddressSpace::kLoopback},
      {"::ffff:127.0.0.1", AddressSpace::kLoopback},
      {"::ffff:7f00:1", AddressSpace::kLoopback},
      {"10.0.0.1", AddressSpace::kPrivate},
      {"172.16.0.1", AddressSpace::kPrivate},
      {"172.31.255.255", AddressSpace::kPrivate},
      {"192.168.1.1", AddressSpace::kPrivate},
      {"169.254.169.254", AddressSpace::kPrivate},  // link-local (cloud metadata)
      {"100.64.0.1", AddressSpace::kPrivate},       // carrier-grade NAT
      {"fd00::1", AddressSpace::kPrivate},
      {"fe80::1", AddressSpace::kPrivate},
      {"fe80::1%eth0", AddressSpace::kPrivate},
      {"::ffff:192.168.0.1", AddressSpace::kPrivate},
      {"64:ff9b::c0a8:1", AddressSpace::kPrivate},  // NAT64 of 192.168.0.1
      {"172.15.255.255", AddressSpace::kPublic},
      {"172.32.0.1", AddressSpace::kPublic},
      {"100.128.0.1", AddressSpace::kPublic},
      {"8.8.8.8", AddressSpace::kPublic},
      {"2001:db8::1", AddressSpace::kPublic},
      {"::ffff:8.8.8.8", AddressSpace::kPublic},
      {"game.example.com", AddressSpace::kPublic},
      {"localhost.example.com", AddressSpace::kPublic},
      {"router.lan", AddressSpace::kPublic},  // a name is not looked up (see the README)
      {"", AddressSpace::kPublic},
  };
  for (const Case& c : cases) EXPECT_EQ(SpaceOfHost(c.host), c.space) << c.host;
}

TEST(RequestGuard, WhoMayReachWhat) {
  struct Case {
    const char* target;
    const char* requester;
    bool allowed;
  } cases[] = {
      // A public page: the web only.
      {"https://cdn.example.net/x.js", "https://game.example.com/", true},
      {"http://127.0.0.1:8080/", "https://game.example.com/", false},
      {"http://localhost/", "https://game.example.com/", false},
      {"http://[::1]:631/", "https://game.example.com/", false},
      {"http://0.0.0.0:9222/json", "https://game.example.com/", false},
      {"http://192.168.1.1/cgi-bin/", "https://game.example.com/", false},
      {"http://10.0.0.5/", "http://game.example.com/", false},
      {"http://169.254.169.254/latest/meta-data/", "https://game.example.com/", false},
      {"ws://127.0.0.1:6463/", "https://game.example.com/", false},
      {"wss://[fd00::2]/", "https://game.example.com/", false},
      // A page on the private network: the web and that network, not this machine.
      {"http://192.168.1.7/api", "http://192.168.1.2/", true},
      {"https://game.example.com/", "http://10.1.2.3/", true},
      {"http://127.0.0.1/", "http://10.1.2.3/", false},
      // A page on this machine (the demo site, the tests): everything.
      {"http://127.0.0.1:8730/report", "http://127.0.0.1:8730/micro", true},
      {"http://192.168.1.1/", "http://127.0.0.1:8730/", true},
      {"https://game.example.com/", "http://localhost:8730/", true},
      // What the program loads itself has no page behind it.
      {"http://127.0.0.1:8730/micro", "", true},
      {"http://192.168.1.1/", "", true},
      // Memory-backed documents carry no address; local schemes never load.
      {"data:text/html,<p>x", "https://game.example.com/", true},
      {"blob:https://game.example.com/1-2", "https://game.example.com/", true},
      {"about:blank", "https://game.example.com/", true},
      {"file:///etc/passwd", "http://127.0.0.1:8730/", false},
      {"file:///etc/passwd", "", false},
      {"file:///home/", "http://127.0.0.1:8730/", false},
      {"qrc:/win32/icons/app.png", "http://127.0.0.1:8730/", false},
      {"filesystem:http://127.0.0.1:8730/temporary/x", "http://127.0.0.1:8730/", false},
      {"chrome://gpu/", "", false},
      {"view-source:http://127.0.0.1:8730/", "http://127.0.0.1:8730/", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MayLoad(QUrl(QString::fromUtf8(c.target)), QUrl(QString::fromUtf8(c.requester))),
              c.allowed)
        << c.target << " from " << c.requester;
  }
}

TEST(RequestGuard, NavigableSchemes) {
  for (const char* scheme : {"http", "https", "data", "blob", "about"}) {
    EXPECT_TRUE(cefqt::IsNavigableScheme(scheme)) << scheme;
  }
  for (const char* scheme : {"file", "qrc", "view-source", "chrome", "devtools", "filesystem",
                             "ftp", "mailto", "javascript", "orvenhal-test", ""}) {
    EXPECT_FALSE(cefqt::IsNavigableScheme(scheme)) << scheme;
  }
}

}  // namespace
