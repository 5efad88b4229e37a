#include "udp_sessions.h"

#include <dlfcn.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <atomic>
#include <cerrno>

namespace cefqt {

namespace {

constexpr std::uint16_t kNamePort = 53;

std::atomic<bool> g_stopped{false};

using ConnectFunction = int (*)(int, const sockaddr*, socklen_t);

ConnectFunction NextConnect() {
  // The C library's, or a sanitizer's in front of it.
  static const ConnectFunction next =
      reinterpret_cast<ConnectFunction>(dlsym(RTLD_NEXT, "connect"));
  return next;
}

// The destination port of an IP address, or -1 for other families and short addresses.
int PortOf(const sockaddr* address, socklen_t length) {
  if (length < sizeof(sa_family_t)) return -1;
  if (address->sa_family == AF_INET && length >= sizeof(sockaddr_in)) {
    return ntohs(reinterpret_cast<const sockaddr_in*>(address)->sin_port);
  }
  if (address->sa_family == AF_INET6 && length >= sizeof(sockaddr_in6)) {
    return ntohs(reinterpret_cast<const sockaddr_in6*>(address)->sin6_port);
  }
  return -1;
}

}  // namespace

bool MayConnect(int family, int type, std::uint16_t port) {
  if (family != AF_INET && family != AF_INET6) return true;
  return type != SOCK_DGRAM || port == kNamePort;
}

bool StopUdpSessions() {
  NextConnect();  // looked up now, not on the network service's thread
  if (dlsym(RTLD_DEFAULT, "connect") != reinterpret_cast<void*>(&::connect)) return false;
  g_stopped.store(true);
  return true;
}

}  // namespace cefqt

// Every connect() of the process comes here once StopUdpSessions exported it; until then, and for
// everything MayConnect allows, it is the C library's.
extern "C" int connect(int fd, const sockaddr* address, socklen_t length) {
  if (cefqt::g_stopped.load(std::memory_order_relaxed) && address != nullptr) {
    const int port = cefqt::PortOf(address, length);
    int type = 0;
    socklen_t typeLength = sizeof(type);
    if (port >= 0 && getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &typeLength) == 0 &&
        !cefqt::MayConnect(address->sa_family, type, static_cast<std::uint16_t>(port))) {
      errno = EACCES;
      return -1;
    }
  }
  const cefqt::ConnectFunction next = cefqt::NextConnect();
  if (next == nullptr) {
    errno = ENOSYS;
    return -1;
  }
  return next(fd, address, length);
}
