// orvenhal-demo-site: the game operator's and the publisher's web sites that the client opens by
// default, served from files on 127.0.0.1 only. Prints one line once both listen (scripts and
// tests wait for it) and ends cleanly on SIGTERM or SIGINT.
#include <pthread.h>
#include <unistd.h>
#include <signal.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "options.h"
#include "site_server.h"
#include "sites.h"

namespace {

constexpr const char* kHost = "127.0.0.1";

// The site folder is copied beside the program when it is built, so the program finds its pages
// wherever the build tree lies.
std::string DefaultRoot(const char* argv0) {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) exe = std::filesystem::absolute(argv0, ec);
  return (exe.parent_path() / "site").string();
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "orvenhal-demo-site: %s\n", message.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  demo::Options defaults;
  defaults.operator_port = ORVENHAL_DEMO_OPERATOR_PORT;
  defaults.publisher_port = ORVENHAL_DEMO_PUBLISHER_PORT;
  defaults.root = DefaultRoot(argv[0]);
  const demo::ParseResult parsed =
      demo::ParseOptions(std::vector<std::string>(argv + 1, argv + argc), defaults);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "orvenhal-demo-site: %s\n%s", parsed.error.c_str(), demo::Usage().c_str());
    return 2;
  }
  const demo::Options& options = parsed.options;
  if (options.help) {
    std::fputs(demo::Usage().c_str(), stdout);
    return 0;
  }
  const std::filesystem::path root(options.root);
  for (const char* site : {"operator", "publisher"}) {
    std::error_code ec;
    if (!std::filesystem::is_directory(root / site, ec))
      return Fail("no " + std::string(site) + " site in '" + options.root + "' (folder '" +
                  (root / site).string() + "' is missing)");
  }

  // Every thread started from here on inherits the blocked signals, so they reach only the
  // sigwait below and the servers are stopped in order rather than the process killed midway.
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGTERM);
  sigaddset(&stop_signals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);

  demo::SiteServer operator_site("operator", root / "operator", demo::OperatorRoutes());
  demo::SiteServer publisher_site("publisher", root / "publisher", demo::PublisherRoutes());
  const int operator_port = operator_site.Bind(kHost, options.operator_port);
  if (operator_port < 0)
    return Fail("cannot listen on " + std::string(kHost) + ":" +
                std::to_string(options.operator_port) +
                " for the operator site: " + std::strerror(errno));
  const int publisher_port = publisher_site.Bind(kHost, options.publisher_port);
  if (publisher_port < 0)
    return Fail("cannot listen on " + std::string(kHost) + ":" +
                std::to_string(options.publisher_port) +
                " for the publisher site: " + std::strerror(errno));

  const std::string operator_url =
      "http://" + std::string(kHost) + ":" + std::to_string(operator_port);
  const std::string publisher_url =
      "http://" + std::string(kHost) + ":" + std::to_string(publisher_port);
  for (demo::SiteServer* site : {&operator_site, &publisher_site})
    site->SetPlaceholders({{"@OPERATOR_URL@", operator_url}, {"@PUBLISHER_URL@", publisher_url}});

  std::atomic<bool> failed{false};
  auto serve = [&failed](demo::SiteServer* site) {
    if (!site->Run()) {
      std::fprintf(stderr, "orvenhal-demo-site: the %s site stopped serving\n",
                   site->name().c_str());
      failed = true;
      kill(getpid(), SIGTERM);  // wakes the sigwait so that the other site stops too
    }
  };
  std::thread operator_thread(serve, &operator_site);
  std::thread publisher_thread(serve, &publisher_site);
  if (operator_site.WaitUntilServing() && publisher_site.WaitUntilServing()) {
    std::printf("demo site: operator %s, publisher %s\n", operator_url.c_str(),
                publisher_url.c_str());
    std::fflush(stdout);
  }

  int signal_number = 0;
  sigwait(&stop_signals, &signal_number);
  // A signal may come before a server's loop has started; stopping it then would do nothing and
  // leave the loop to run for ever.
  for (demo::SiteServer* site : {&operator_site, &publisher_site})
    if (site->WaitUntilServing()) site->Stop();
  operator_thread.join();
  publisher_thread.join();
  return failed ? 1 : 0;
}
