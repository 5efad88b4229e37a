// Stopping WebTransport where Qt WebEngine will not switch it off.
//
// Qt WebEngine 6.8 (and perhaps releases between it and 6.4) replaces the
// --disable-blink-features switch with a list of its own, so a page keeps WebTransport whatever
// the application asked for. Its sessions, like HTTP/3's, run over connected UDP sockets made by
// the network service, which Qt runs in the browser process: the layer stops them where they
// start, at connect(), as a network that lets no UDP through would. The page then sees every
// session fail to open.
#pragma once

#include <cstdint>

namespace cefqt {

// True when a connect() of a socket of `type` (SOCK_STREAM, SOCK_DGRAM) in `family` (AF_INET,
// ...) to `port` may go ahead while sessions are stopped: anything but UDP over IP, and name
// lookups (port 53), which Chromium's own resolver makes over UDP.
bool MayConnect(int family, int type, std::uint16_t port);

// From now on, UDP connects that MayConnect refuses fail with EACCES. False when the executable
// does not export its connect() (see the layer's link options), so that the engine's calls never
// reach it; nothing is stopped then.
bool StopUdpSessions();

}  // namespace cefqt
