// RequestGuard: what pages may load, whatever the switches the engine runs with. With web
// security off (the program asks for it) a page could read the player's files through file:
// frames and read answers from the player's own machine and network. The guard keeps both out:
// only web schemes load, and a page never reaches an address more private than the one it was
// served from, the rule browsers apply to private networks.
//
// The rule functions are pure and may be called on any thread; the interceptor runs where Qt
// WebEngine calls it (the main thread in Qt 6).
#pragma once

#include <QWebEngineUrlRequestInterceptor>

#include <string>

class QUrl;

namespace cefqt {

// How private an address is, least private first.
enum class AddressSpace { kPublic, kPrivate, kLoopback };

// The space of a URL's host as the engine writes it (canonical: IPv4 in dotted decimal, IPv6
// without brackets, names in lower case). Literal addresses go by their ranges; "localhost"
// and names below it are loopback, as the engine resolves them so. Any other name counts as
// public: it is not looked up, so a name that resolves to a private address is not caught.
AddressSpace SpaceOfHost(const std::string& host);

// True when a document served from `from` may make a request to `to`: never to a more private
// space (public -> private or loopback, private -> loopback).
bool MayReach(AddressSpace from, AddressSpace to);

// Schemes a page may navigate a frame to: the web's own, and the engine's in-memory documents
// (data:, blob:, about:). Local ones (file:, qrc:, view-source:, the engine's internal pages)
// and external protocols are refused.
bool IsNavigableScheme(const std::string& scheme);

// The verdict on one request: `requester` is the document that makes it (empty when the
// program itself asked for the load, which is always allowed).
bool MayLoad(const QUrl& target, const QUrl& requester);

// The engine names only the top-level page as the maker of a WebSocket, not the frame inside
// it that asked. So every web frame a page loads is noted here (any thread), and a WebSocket
// counts as coming from the least private of the page and the frames noted under pages of the
// same host: an advert's frame inside a page on this machine cannot use the page's standing.
void NoteFrame(const QUrl& page, const QUrl& frame);

// The interceptor that applies MayLoad to every request of a profile: frames, subresources,
// workers, WebSockets and redirects alike.
class RequestGuard : public QWebEngineUrlRequestInterceptor {
 public:
  using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
  void interceptRequest(QWebEngineUrlRequestInfo& info) override;
};

}  // namespace cefqt
