/*
 * Sorts addresses into public, private and loopback, and decides from that whether a request may
 * go. MayRequest settles the target's scheme first, then compares the space of the initiator with
 * that of the target's host through MayReach. SpaceOfHost turns literal addresses into numbers and
 * matches them against ranges; an IPv6 address that embeds an IPv4 one is judged by the inner
 * address. Text that cannot be parsed yields an empty result or kPublic, not an error. Nothing
 * here keeps state between calls.
 */
#include "browser/request_policy.h"

#include <array>
#include <cstdint>
#include <cwctype>
#include <optional>

namespace {

// The size test comes first, or the subtraction would wrap and substr would throw.
bool EndsWith(std::wstring_view text, std::wstring_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

AddressSpace SpaceOfIpv4(uint32_t a) {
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

// Dotted decimal, four parts, as the engine writes every IPv4 host.
std::optional<uint32_t> ParseIpv4(std::wstring_view text) {
  uint32_t value = 0;
  int parts = 0;
  size_t i = 0;
  while (parts < 4) {
    size_t digits = 0;
    uint32_t part = 0;
    // Stopping at four digits keeps `part` from overflowing, while still letting a value such as
    // 1000 be seen and refused as above 255.
    while (i < text.size() && text[i] >= L'0' && text[i] <= L'9' && digits < 4) {
      part = part * 10 + static_cast<uint32_t>(text[i] - L'0');
      ++i;
      ++digits;
    }
    if (digits == 0 || part > 255) return std::nullopt;
    value = (value << 8) | part;
    ++parts;
    if (parts < 4) {
      if (i >= text.size() || text[i] != L'.') return std::nullopt;
      ++i;
    }
  }
  // Trailing text disqualifies the whole host, so "1.2.3.4.example" is treated as a name.
  if (i != text.size()) return std::nullopt;
  return value;
}

// Groups before "::" collect in `head` and those after it in `tail`, as the length of the gap is
// known only at the end. The result is in network byte order, or nullopt for malformed text.
std::optional<std::array<uint8_t, 16>> ParseIpv6(std::wstring_view text) {
  std::array<uint16_t, 8> head{}, tail{};
  int nHead = 0, nTail = 0;
  bool gap = false;
  size_t i = 0;
  // A leading "::" is taken here because the loop expects each group to start with a digit.
  if (text.substr(0, 2) == L"::") {
    gap = true;
    i = 2;
  }
  while (i < text.size()) {
    // An IPv4 tail ("::ffff:1.2.3.4") ends the address.
    const size_t dot = text.find(L'.', i);
    const size_t colon = text.find(L':', i);
    if (dot != std::wstring_view::npos && (colon == std::wstring_view::npos || dot < colon)) {
      const auto v4 = ParseIpv4(text.substr(i));
      if (!v4) return std::nullopt;
      for (uint16_t group : {static_cast<uint16_t>(*v4 >> 16), static_cast<uint16_t>(*v4)}) {
        if (gap) {
          if (nTail == 8) return std::nullopt;
          tail[nTail++] = group;
        } else {
          if (nHead == 8) return std::nullopt;
          head[nHead++] = group;
        }
      }
      break;
    }
    uint32_t group = 0;
    size_t digits = 0;
    // Four hex digits fill 16 bits; a fifth is left unread and fails the colon test below.
    while (i < text.size() && std::iswxdigit(static_cast<wint_t>(text[i])) && digits < 4) {
      const wchar_t c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(text[i])));
      group = group * 16 + static_cast<uint32_t>(c <= L'9' ? c - L'0' : c - L'a' + 10);
      ++i;
      ++digits;
    }
    if (digits == 0) return std::nullopt;
    if (gap) {
      if (nTail == 8) return std::nullopt;
      tail[nTail++] = static_cast<uint16_t>(group);
    } else {
      if (nHead == 8) return std::nullopt;
      head[nHead++] = static_cast<uint16_t>(group);
    }
    if (i == text.size()) break;
    if (text[i] != L':') return std::nullopt;
    ++i;
    if (i < text.size() && text[i] == L':') {
      // A second "::" would leave the length of both gaps undecided.
      if (gap) return std::nullopt;
      gap = true;
      ++i;
    } else if (i == text.size()) {
      return std::nullopt;
    }
  }
  // With a gap at most seven groups may be written, so that "::" stands for at least one; without
  // a gap all eight are required.
  if (gap ? nHead + nTail > 7 : nHead != 8) return std::nullopt;
  std::array<uint16_t, 8> groups{};
  for (int g = 0; g < nHead; ++g) groups[g] = head[g];
  // The tail is aligned to the end: in "fe80::1" its single group lands at index 7, and the groups
  // between stay zero.
  for (int g = 0; g < nTail; ++g) groups[8 - nTail + g] = tail[g];
  std::array<uint8_t, 16> bytes{};
  for (size_t g = 0; g < 8; ++g) {
    bytes[2 * g] = static_cast<uint8_t>(groups[g] >> 8);
    bytes[2 * g + 1] = static_cast<uint8_t>(groups[g]);
  }
  return bytes;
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
  // The mask drops the lowest bit of the first byte, so both fc and fd match.
  if ((b[0] & 0xfe) == 0xfc) return AddressSpace::kPrivate;                  // fc00::/7
  if (b[0] == 0xfe && (b[1] & 0xc0) == 0x80) return AddressSpace::kPrivate;  // fe80::/10
  if (b[0] == 0xfe && (b[1] & 0xc0) == 0xc0) return AddressSpace::kPrivate;  // fec0::/10
  // NAT64 (64:ff9b::/96) carries an IPv4 address that the gateway reaches for us.
  static constexpr std::array<uint8_t, 12> kNat64 = {0, 0x64, 0xff, 0x9b, 0, 0, 0, 0, 0, 0, 0, 0};
  bool nat64 = true;
  for (size_t i = 0; i < kNat64.size(); ++i) nat64 = nat64 && b[i] == kNat64[i];
  if (nat64) return SpaceOfIpv4(v4(12));
  return AddressSpace::kPublic;
}

bool IsRequestScheme(std::wstring_view scheme) {
  return scheme == L"http" || scheme == L"https" || scheme == L"ws" || scheme == L"wss";
}

bool IsInMemoryScheme(std::wstring_view scheme) {
  return scheme == L"data" || scheme == L"blob" || scheme == L"about";
}

}  // namespace

// Lower-cases the host, then tries a bracketed IPv6 literal, the localhost names, IPv4 and bare
// IPv6 in turn. Whatever matches none of them is public.
AddressSpace SpaceOfHost(std::wstring_view rawHost) {
  std::wstring host;
  for (wchar_t c : rawHost) host += static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
  if (host.size() > 2 && host.front() == L'[' && host.back() == L']') {
    host = host.substr(1, host.size() - 2);
    // A zone ("fe80::1%eth0") is not part of the address.
    const auto v6 = ParseIpv6(std::wstring_view(host).substr(0, host.find(L'%')));
    return v6 ? SpaceOfIpv6(*v6) : AddressSpace::kPublic;
  }
  while (!host.empty() && host.back() == L'.') host.pop_back();
  // The dot in the suffix matters: "a.localhost" matches, "notlocalhost" does not.
  if (host == L"localhost" || EndsWith(host, L".localhost")) return AddressSpace::kLoopback;
  if (const auto v4 = ParseIpv4(host)) return SpaceOfIpv4(*v4);
  if (const auto v6 = ParseIpv6(std::wstring_view(host).substr(0, host.find(L'%')))) {
    return SpaceOfIpv6(*v6);
  }
  return AddressSpace::kPublic;
}

bool MayReach(AddressSpace from, AddressSpace to) {
  // Relies on the order of AddressSpace, least private first. Equal spaces pass; private to
  // loopback compares 2 <= 1 and fails.
  return static_cast<int>(to) <= static_cast<int>(from);
}

std::wstring SchemeOf(std::wstring_view url) {
  const size_t colon = url.find(L':');
  if (colon == std::wstring_view::npos || colon == 0) return std::wstring();
  std::wstring scheme;
  for (wchar_t c : url.substr(0, colon)) {
    // A character no scheme may hold means the colon belongs to something else, as in "/a:b", so
    // there is no scheme.
    if (!std::iswalnum(static_cast<wint_t>(c)) && c != L'+' && c != L'-' && c != L'.') {
      return std::wstring();
    }
    scheme += static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
  }
  return scheme;
}

std::wstring HostOf(std::wstring_view url) {
  const size_t start = url.find(L"://");
  if (start == std::wstring_view::npos) return std::wstring();
  std::wstring_view authority = url.substr(start + 3);
  // The authority is cut off before the search for '@', so an '@' in a path or query cannot change
  // the host.
  authority = authority.substr(0, authority.find_first_of(L"/?#\\"));
  const size_t at = authority.rfind(L'@');
  if (at != std::wstring_view::npos) authority = authority.substr(at + 1);
  if (!authority.empty() && authority.front() == L'[') {
    // Brackets are handled before the port, since the colons inside an IPv6 address would
    // otherwise end the host early.
    const size_t close = authority.find(L']');
    return close == std::wstring_view::npos ? std::wstring()
                                            : std::wstring(authority.substr(0, close + 1));
  }
  return std::wstring(authority.substr(0, authority.find(L':')));
}

bool IsNavigableScheme(std::wstring_view scheme) {
  // ws and wss are missing on purpose of the rule: they can be requested, but a frame cannot be
  // navigated to them.
  return scheme == L"http" || scheme == L"https" || IsInMemoryScheme(scheme);
}

AddressSpace SpaceOfMaker(std::wstring_view url) {
  const std::wstring scheme = SchemeOf(url);
  // Each recursion strips one "blob:" prefix, so it ends; "blob:null" leaves "null", which has no
  // scheme and counts as public.
  if (scheme == L"blob") return SpaceOfMaker(url.substr(5));  // blob:http://host/uuid
  if (!IsRequestScheme(scheme)) return AddressSpace::kPublic;
  const std::wstring host = HostOf(url);
  return host.empty() ? AddressSpace::kPublic : SpaceOfHost(host);
}

bool MayRequest(std::wstring_view target, std::wstring_view initiator, bool browserNavigation) {
  const std::wstring scheme = SchemeOf(target);
  // What the engine serves from memory carries no address of its own.
  if (IsInMemoryScheme(scheme)) return true;
  if (!IsRequestScheme(scheme)) return false;  // file:, qrc:, filesystem:, the engine's own pages
  // Both conditions are needed. An unnamed initiator on any other request goes on to SpaceOfMaker,
  // counts as public and so reaches only public addresses.
  if (initiator.empty() && browserNavigation) return true;
  return MayReach(SpaceOfMaker(initiator), SpaceOfHost(HostOf(target)));
}
