// The demo site as the client and the browser meet it: the real program on loopback, asked over
// HTTP. Ports are chosen by the system (port 0), so tests never clash with a running demo.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>
#include <regex>
#include <string>

#include "site_process.h"

namespace {

using namespace std::chrono_literals;

// A start that hangs runs into the first limit: WaitForLine then returns an empty line and SetUp
// fails. A stop that hangs runs into the second: WaitForExit returns -1, which equals no status
// expected here.
constexpr auto kStartTimeout = 20s;
constexpr auto kExitTimeout = 10s;

// Connects to address:port; true when something accepts.
bool Accepts(const char* address, int port) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_port = htons(static_cast<uint16_t>(port));
  inet_pton(AF_INET, address, &sa.sin_addr);
  // The kernel completes a loopback connection for a listening socket before the program calls
  // accept, so true means that something listens, not that it answers. With no listener the
  // connection is refused at once.
  const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) == 0;
  close(fd);
  return ok;
}

// SetUp runs before each test, so each test has a site process of its own and may stop it without
// disturbing the others.
class DemoSite : public ::testing::Test {
 protected:
  void SetUp() override {
    site_ = std::make_unique<SiteProcess>(std::vector<std::string>{
        DEMO_SITE_EXECUTABLE, "--operator-port", "0", "--publisher-port", "0"});
    const std::string line = site_->WaitForLine(kStartTimeout);
    std::smatch m;
    // The whole line must match, so the empty line of a failed start is refused too. A fatal
    // failure in SetUp makes GoogleTest skip the test body, so no test runs with the ports still
    // at 0.
    ASSERT_TRUE(std::regex_match(line, m,
                                 std::regex(R"(demo site: operator http://127\.0\.0\.1:(\d+), )"
                                            R"(publisher http://127\.0\.0\.1:(\d+))")))
        << "start-up line: '" << line << "', errors: " << site_->ErrorOutput();
    operator_port_ = std::stoi(m[1]);
    publisher_port_ = std::stoi(m[2]);
  }

  // Each call makes a new client and so a new connection. The result is false only when no
  // response arrived; a 404 is still a response. The client does not follow redirects by default,
  // which lets a test see the 302 itself.
  httplib::Result Get(int port, const std::string& target) {
    httplib::Client client("127.0.0.1", port);
    client.set_connection_timeout(5);
    client.set_read_timeout(5);
    return client.Get(target.c_str());
  }

  std::unique_ptr<SiteProcess> site_;
  int operator_port_ = 0;
  int publisher_port_ = 0;
};

struct PageCase {
  bool publisher;
  std::string target;
  int status;
  std::string type;      // Content-Type must start with it
  std::string contains;  // the body must hold it
};

// The same target can have opposite answers: /micro is a page on the operator's port and a 404 on
// the publisher's, which shows that the two sites do not share their pages.
TEST_F(DemoSite, ServesEachSitesPagesAndRefusesTheRest) {
  const PageCase cases[] = {
      // the operator: login page, game, their files
      {false, "/micro", 200, "text/html; charset=utf-8", "action=\"/game\""},
      {false, "/micro", 200, "text/html", "name=\"client\" value=\"2\""},
      {false, "/game?client=2&server=2&account=hero", 200, "text/html", "src=\"game.js\""},
      {false, "/game.js", 200, "text/javascript", "requestAnimationFrame"},
      {false, "/theme.css", 200, "text/css", "--gold"},
      {false, "/nothing-here", 404, "text/html", "404"},
      {false, "/media.php?s=/Pay/index.html", 404, "text/html", "404"},
      // paths that try to leave the site folder, plain and percent-encoded
      {false, "/../publisher/index.html", 404, "text/html", "404"},
      {false, "/%2e%2e/publisher/index.html", 404, "text/html", "404"},
      {false, "/..%2fpublisher%2findex.html", 404, "text/html", "404"},
      {false, "/%2e%2e%5cpublisher%5cindex.html", 404, "text/html", "404"},
      {false, "/micro.html%00.png", 404, "text/html", "404"},
      // the publisher: home page and recharge page
      {true, "/", 200, "text/html", "官方网站"},
      {true, "/media.php?s=/Pay/index.html", 200, "text/html", "充值"},
      {true, "/media.php?s=/Pay/other.html", 404, "text/html", "404"},
      {true, "/media.php", 404, "text/html", "404"},
      {true, "/micro", 404, "text/html", "404"},
  };
  for (const PageCase& c : cases) {
    SCOPED_TRACE((c.publisher ? "publisher " : "operator ") + c.target);
    httplib::Result r = Get(c.publisher ? publisher_port_ : operator_port_, c.target);
    // Without a response there is nothing behind r-> in the checks below, so this one must be
    // fatal.
    ASSERT_TRUE(r) << httplib::to_string(r.error());
    EXPECT_EQ(r->status, c.status);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test:
    // "text/html" accepts "text/html; charset=utf-8".
    EXPECT_EQ(r->get_header_value("Content-Type").rfind(c.type, 0), 0u)
        << r->get_header_value("Content-Type");
    EXPECT_NE(r->body.find(c.contains), std::string::npos) << r->body.substr(0, 300);
  }
}

TEST_F(DemoSite, TheOperatorsRootLeadsToTheLoginPage) {
  httplib::Result r = Get(operator_port_, "/");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 302);
  EXPECT_EQ(r->get_header_value("Location"), "/micro");
}

TEST_F(DemoSite, PagesLinkToTheOtherSiteWhereverItListens) {
  // The publisher's port differs from run to run, so the expected link is built from the port this
  // site reported at its start.
  const std::string publisher = "http://127.0.0.1:" + std::to_string(publisher_port_);
  const std::pair<std::string, std::string> cases[] = {
      {"/micro", "href=\"" + publisher + "/\" target=\"_blank\""},
      {"/game?client=2&server=1&account=a", "data-publisher=\"" + publisher + "\""},
  };
  for (const auto& [target, link] : cases) {
    SCOPED_TRACE(target);
    httplib::Result r = Get(operator_port_, target);
    ASSERT_TRUE(r);
    EXPECT_NE(r->body.find(link), std::string::npos);
    // One filled-in link would satisfy the check above even if another placeholder were left
    // elsewhere on the page, hence this second look.
    EXPECT_EQ(r->body.find("@PUBLISHER_URL@"), std::string::npos);
  }
}

TEST_F(DemoSite, ListensOnTheLoopbackAddressOnly) {
  // These two come first for a reason: if the site were not listening at all, the refusals below
  // would prove nothing.
  EXPECT_TRUE(Accepts("127.0.0.1", operator_port_));
  EXPECT_TRUE(Accepts("127.0.0.1", publisher_port_));
  // Another loopback address reaches the same machine; a server bound to any address would
  // answer there too.
  EXPECT_FALSE(Accepts("127.0.0.2", operator_port_));
  EXPECT_FALSE(Accepts("127.0.0.2", publisher_port_));
}

TEST_F(DemoSite, ASecondSiteCannotHaveItsPorts) {
  // Only the operator port clashes with the running site. The publisher port is left to the
  // system, so the expected message can name just one culprit.
  SiteProcess second({DEMO_SITE_EXECUTABLE, "--operator-port", std::to_string(operator_port_),
                      "--publisher-port", "0"});
  EXPECT_EQ(second.WaitForExit(kExitTimeout), 1);
  EXPECT_NE(second.ErrorOutput().find("cannot listen on 127.0.0.1:" +
                                      std::to_string(operator_port_) + " for the operator site"),
            std::string::npos)
      << second.ErrorOutput();
}

TEST_F(DemoSite, ItsPortsAreFreeForAnyServerOnceItStops) {
  // Answered requests leave their connections in TIME_WAIT on the site's port for a minute.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(Get(operator_port_, "/micro"));
  // The exit must be awaited before the bind below, because a socket still listening would hold
  // the port in spite of SO_REUSEADDR.
  site_->Signal(SIGTERM);
  ASSERT_EQ(site_->WaitForExit(kExitTimeout), 0) << site_->ErrorOutput();
  // A server that asks only for SO_REUSEADDR, as most do (Python's http.server among them).
  const int sock = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  int yes = 1;
  // On Linux this option gets past connections in TIME_WAIT only if their sockets had it set too,
  // so the bind also tests how the site opened its own listening socket.
  setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_port = htons(static_cast<uint16_t>(operator_port_));
  inet_pton(AF_INET, "127.0.0.1", &sa.sin_addr);
  EXPECT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&sa), sizeof sa), 0) << std::strerror(errno);
  close(sock);
}

// The parameter is the number of the signal that stops the site; start-up and port discovery come
// from DemoSite.
class DemoSiteStop : public DemoSite, public ::testing::WithParamInterface<int> {};

TEST_P(DemoSiteStop, EndsCleanlyAndFreesItsPorts) {
  ASSERT_TRUE(Get(operator_port_, "/micro"));
  site_->Signal(GetParam());
  // Status 0 shows that the program handled the signal. Killed by it, the program would give 128 +
  // 15 = 143 for SIGTERM or 128 + 2 = 130 for SIGINT.
  EXPECT_EQ(site_->WaitForExit(kExitTimeout), 0) << site_->ErrorOutput();
  EXPECT_FALSE(Accepts("127.0.0.1", operator_port_));
  EXPECT_FALSE(Accepts("127.0.0.1", publisher_port_));
}

// The lambda gives the two runs readable names, ending in /Term and /Int instead of an index.
INSTANTIATE_TEST_SUITE_P(Signals, DemoSiteStop, ::testing::Values(SIGTERM, SIGINT),
                         [](const auto& info) { return info.param == SIGTERM ? "Term" : "Int"; });

// The arguments leave out the program's own path, which the test puts in front. The error is a
// part of the expected text, not the whole of it.
struct BadStart {
  std::vector<std::string> args;
  int status;
  std::string error;
};

TEST(DemoSiteStart, BadStartsEndAtOnceWithAClearMessage) {
  // A port that is taken: bound and listening here, so the site cannot have it.
  const int busy = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // The port stays 0 here, so bind picks a free one and getsockname reads back which it was.
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  inet_pton(AF_INET, "127.0.0.1", &sa.sin_addr);
  ASSERT_EQ(bind(busy, reinterpret_cast<sockaddr*>(&sa), sizeof sa), 0);
  ASSERT_EQ(listen(busy, 1), 0);
  socklen_t len = sizeof sa;
  getsockname(busy, reinterpret_cast<sockaddr*>(&sa), &len);
  const std::string busy_port = std::to_string(ntohs(sa.sin_port));

  // Status 2 marks a command line that cannot be understood, status 1 one that is well formed but
  // cannot be carried out, for want of the folder or the port.
  const BadStart cases[] = {
      {{"--operator-port", "http"}, 2, "'http' is not a port"},
      {{"--bogus"}, 2, "unknown option '--bogus'"},
      {{"--root", "/nonexistent/orvenhal-site"}, 1, "no operator site in '/nonexistent/"},
      {{"--operator-port", busy_port, "--publisher-port", "0"},
       1,
       "cannot listen on 127.0.0.1:" + busy_port + " for the operator site"},
  };
  for (const BadStart& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    std::vector<std::string> args{DEMO_SITE_EXECUTABLE};
    args.insert(args.end(), c.args.begin(), c.args.end());
    SiteProcess site(args);
    EXPECT_EQ(site.WaitForExit(kExitTimeout), c.status);
    EXPECT_NE(site.ErrorOutput().find(c.error), std::string::npos) << site.ErrorOutput();
  }
  // The socket must stay open until the last case has run, since closing it would free the port
  // that case needs taken.
  close(busy);
}

}  // namespace
