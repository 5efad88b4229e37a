// Stopping UDP sessions at connect(): which connects go ahead, and that the process's own
// connect() really is the one stopping them once asked.
#include "udp_sessions.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include <gtest/gtest.h>

namespace {

using cefqt::MayConnect;

TEST(UdpSessions, OnlyUdpOverIpIsStoppedAndNameLookupsGoOn) {
  struct Case {
    int family, type;
    std::uint16_t port;
    bool allowed;
  } const cases[] = {
      {AF_INET, SOCK_DGRAM, 443, false}, {AF_INET6, SOCK_DGRAM, 4433, false},
      {AF_INET, SOCK_DGRAM, 53, true},   {AF_INET6, SOCK_DGRAM, 53, true},
      {AF_INET, SOCK_STREAM, 443, true}, {AF_INET6, SOCK_STREAM, 80, true},
      {AF_UNIX, SOCK_DGRAM, 0, true},    {AF_UNSPEC, SOCK_DGRAM, 443, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MayConnect(c.family, c.type, c.port), c.allowed)
        << c.family << " " << c.type << " " << c.port;
  }
}

int ConnectTo(int type, std::uint16_t port) {
  const int fd = socket(AF_INET, type, 0);
  EXPECT_GE(fd, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const int result = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
  const int error = errno;
  close(fd);
  return result == 0 ? 0 : error;
}

TEST(UdpSessions, OnceStoppedAUdpConnectFailsAndTheRestGoOn) {
  // Before: a UDP connect sends nothing and succeeds.
  EXPECT_EQ(ConnectTo(SOCK_DGRAM, 4433), 0);
  ASSERT_TRUE(cefqt::StopUdpSessions());
  EXPECT_EQ(ConnectTo(SOCK_DGRAM, 4433), EACCES);
  EXPECT_EQ(ConnectTo(SOCK_DGRAM, 53), 0);
  // A TCP connect reaches the C library: to a listening socket it succeeds.
  const int listener = socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
  ASSERT_EQ(listen(listener, 1), 0);
  socklen_t length = sizeof(address);
  ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
  EXPECT_EQ(ConnectTo(SOCK_STREAM, ntohs(address.sin_port)), 0);
  close(listener);
}

}  // namespace
