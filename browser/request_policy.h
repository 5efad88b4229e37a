// What a page may reach: the program's rules on addresses and schemes, judged by the origins the
// engine reports (a request's initiator, a frame's address as it navigates), never by an address
// script can change. Pure functions; any thread.
#pragma once

#include <string>
#include <string_view>

// How private an address is, least private first.
enum class AddressSpace { kPublic, kPrivate, kLoopback };

// The space of a URL's host as the engine writes it (canonical: IPv4 in dotted decimal, IPv6 in
// brackets, names in lower case). Literal addresses go by their ranges; "localhost" and names
// below it are loopback, as the engine resolves them so. Any other name counts as public: it is
// not looked up, so a name that resolves to a private address is not caught.
AddressSpace SpaceOfHost(std::wstring_view host);

// True when a document in space `from` may make a request to `to`: never to a more private
// space (public -> private or loopback, private -> loopback), the rule browsers apply to
// private networks.
bool MayReach(AddressSpace from, AddressSpace to);

// The lower-case scheme of `url` ("http"), empty when it has none.
std::wstring SchemeOf(std::wstring_view url);
// The host of a hierarchical URL or origin ("http://[::1]:80/x" -> "[::1]"), empty when none.
std::wstring HostOf(std::wstring_view url);

// Schemes a frame may be navigated to: the web's own, and the engine's in-memory documents
// (data:, blob:, about:). Local ones (file:, qrc:, view-source:, the engine's internal pages)
// and external protocols are refused.
bool IsNavigableScheme(std::wstring_view scheme);

// The space a document at `url` (or an origin) speaks for: its host's for http(s) and ws(s), the
// inner origin's for blob:, and public for anything that names no place of its own (data:, an
// opaque origin, nothing at all): a maker the engine does not name counts as the least private
// one that could have made the request.
AddressSpace SpaceOfMaker(std::wstring_view url);

// The verdict on one resource request to `target`, made by the document or worker of origin
// `initiator` (empty when the engine names none). `browserNavigation`: a main-frame navigation
// with no initiator, which is the browser's own (the program's load, a reload, back or forward),
// judged when it was asked for (see NavigationJudge).
bool MayRequest(std::wstring_view target, std::wstring_view initiator, bool browserNavigation);
