#include "request_guard.h"

#include <arpa/inet.h>

#include <QUrl>
#include <QWebEngineUrlRequestInfo>
#include <array>
#include <cstdint>
#include <map>
#include <mutex>

namespace cefqt {

namespace {

bool EndsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() &&
         text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

AddressSpace SpaceOfIpv4(uint32_t a) {  // host byte order
  auto in = [a](uint32_t net, int bits) { return (a >> (32 - bits)) == (net >> (32 - bits)); };
  // 0.0.0.0/8 reaches this machine on Linux, as 127/8 does.
  if (in(0x7f000000, 8) || in(0x00000000, 8)) return AddressSpace::kLoopback;
  if (in(0x0a000000, 8) || in(0xac100000, 12) || in(0xc0a80000, 16) ||  // private ranges
      in(0xa9fe0000, 16) ||                                             // link-local
      in(0x64400000, 10)) {                                             // carrier-grade NAT
    return AddressSpace::kPrivate;
  }
  return AddressSpace::kPublic;
}

AddressSpace SpaceOfIpv6(const std::array<uint8_t, 16>& b) {
  bool zeroTo10 = true;
  for (int i = 0; i < 10; ++i) zeroTo10 = zeroTo10 && b[i] == 0;
  auto v4 = [&b](int at) {
    return (uint32_t{b[at]} << 24) | (uint32_t{b[at + 1]} << 16) | (uint32_t{b[at + 2]} << 8) |
           uint32_t{b[at + 3]};
  };
  if (zeroTo10 && b[10] == 0xff && b[11] == 0xff) return SpaceOfIpv4(v4(12));  // ::ffff:a.b.c.d
  if (zeroTo10 && b[10] == 0 && b[11] == 0) {
    // ::1, the unspecified :: (which reaches this machine) and the old IPv4-compatible form.
    bool zeroTo15 = true;
    for (int i = 10; i < 15; ++i) zeroTo15 = zeroTo15 && b[i] == 0;
    if (zeroTo15 && b[15] <= 1) return AddressSpace::kLoopback;
    return SpaceOfIpv4(v4(12));
  }
  if ((b[0] & 0xfe) == 0xfc) return AddressSpace::kPrivate;                  // fc00::/7
  if (b[0] == 0xfe && (b[1] & 0xc0) == 0x80) return AddressSpace::kPrivate;  // fe80::/10
  if (b[0] == 0xfe && (b[1] & 0xc0) == 0xc0) return AddressSpace::kPrivate;  // fec0::/10
  // NAT64 (64:ff9b::/96) carries an IPv4 address that the gateway reaches for us.
  static constexpr std::array<uint8_t, 12> kNat64 = {0, 0x64, 0xff, 0x9b, 0, 0, 0, 0, 0, 0, 0, 0};
  if (std::equal(kNat64.begin(), kNat64.end(), b.begin())) return SpaceOfIpv4(v4(12));
  return AddressSpace::kPublic;
}

bool IsWebScheme(const QString& scheme) {
  return scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
         scheme == QLatin1String("ws") || scheme == QLatin1String("wss");
}

}  // namespace

AddressSpace SpaceOfHost(const std::string& rawHost) {
  std::string host;
  for (char c : rawHost) host += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
    host = host.substr(1, host.size() - 2);
  }
  while (!host.empty() && host.back() == '.') host.pop_back();
  if (host == "localhost" || EndsWith(host, ".localhost")) return AddressSpace::kLoopback;
  in_addr v4 = {};
  if (inet_pton(AF_INET, host.c_str(), &v4) == 1) return SpaceOfIpv4(ntohl(v4.s_addr));
  std::array<uint8_t, 16> v6 = {};
  // A zone ("fe80::1%eth0") is not part of the address.
  const std::string bare = host.substr(0, host.find('%'));
  if (inet_pton(AF_INET6, bare.c_str(), v6.data()) == 1) return SpaceOfIpv6(v6);
  return AddressSpace::kPublic;
}

bool MayReach(AddressSpace from, AddressSpace to) {
  return static_cast<int>(to) <= static_cast<int>(from);
}

bool IsNavigableScheme(const std::string& scheme) {
  return scheme == "http" || scheme == "https" || scheme == "data" || scheme == "blob" ||
         scheme == "about";
}

bool MayLoad(const QUrl& target, const QUrl& requester) {
  const QString scheme = target.scheme().toLower();
  // What the engine serves from memory carries no address of its own.
  if (scheme == QLatin1String("data") || scheme == QLatin1String("blob") ||
      scheme == QLatin1String("about")) {
    return true;
  }
  if (!IsWebScheme(scheme)) return false;  // file:, qrc:, filesystem:, the engine's own pages
  if (requester.isEmpty() || !IsWebScheme(requester.scheme().toLower())) return true;
  return MayReach(SpaceOfHost(requester.host().toStdString()),
                  SpaceOfHost(target.host().toStdString()));
}

namespace {

std::mutex g_framesLock;
// Top-level host -> the least private space of a web frame seen under a page of that host.
std::map<std::string, AddressSpace>& FramesUnder() {
  static auto* frames = new std::map<std::string, AddressSpace>;
  return *frames;
}

}  // namespace

void NoteFrame(const QUrl& page, const QUrl& frame) {
  if (!IsWebScheme(page.scheme().toLower()) || !IsWebScheme(frame.scheme().toLower())) return;
  const AddressSpace space = SpaceOfHost(frame.host().toStdString());
  std::lock_guard<std::mutex> lock(g_framesLock);
  auto [it, added] = FramesUnder().emplace(page.host().toStdString(), space);
  if (!added && static_cast<int>(space) < static_cast<int>(it->second)) it->second = space;
}

void RequestGuard::interceptRequest(QWebEngineUrlRequestInfo& info) {
  // The document that asks; the engine leaves the initiator empty for an opaque origin (a data:
  // frame, a sandboxed one), which then answers for the top-level page it is part of.
  QUrl requester = info.initiator();
  if (requester.isEmpty() || !IsWebScheme(requester.scheme().toLower())) {
    requester = info.firstPartyUrl();
  }
  if (info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeWebSocket &&
      IsWebScheme(requester.scheme().toLower())) {
    AddressSpace from = SpaceOfHost(requester.host().toStdString());
    {
      std::lock_guard<std::mutex> lock(g_framesLock);
      auto it = FramesUnder().find(info.firstPartyUrl().host().toStdString());
      if (it != FramesUnder().end() && static_cast<int>(it->second) < static_cast<int>(from)) {
        from = it->second;
      }
    }
    if (!MayReach(from, SpaceOfHost(info.requestUrl().host().toStdString()))) info.block(true);
    return;
  }
  if (!MayLoad(info.requestUrl(), requester)) info.block(true);
}

}  // namespace cefqt
