// One web site of the demo: the files of a folder served over HTTP on a loopback address, with
// a few pretty addresses ("/micro", "/media.php?s=...") mapped to files and a 404 page for the
// rest. Owns its HTTP server. Bind and Run are called once, Run from a thread of its own (it
// blocks while serving); WaitUntilServing and Stop from any other thread. Stop only takes
// effect on a server that serves, so the owner waits for that before it may stop it.
#pragma once

#include <httplib.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace demo {

// A pretty address: `path`, optionally only when the query holds `query_key`=`query_value`,
// answers with `file` (relative to the site root) or, when `redirect` is set, sends the browser
// there instead.
struct Route {
  std::string path;
  std::string query_key;
  std::string query_value;
  std::string file;
  std::string redirect;
};

class SiteServer {
 public:
  SiteServer(std::string name, std::filesystem::path root, std::vector<Route> routes);
  SiteServer(const SiteServer&) = delete;
  SiteServer& operator=(const SiteServer&) = delete;

  // Binds to host:port (port 0: any free port). Returns the port bound, or -1.
  int Bind(const std::string& host, int port);
  // Texts replaced in every page and script served, e.g. "@PUBLISHER_URL@" by the publisher's
  // address: the sites link to each other, and their ports are only known once both are bound.
  // Set before Run; read-only while serving.
  void SetPlaceholders(std::vector<std::pair<std::string, std::string>> placeholders);
  // Serves until Stop. False when serving failed.
  bool Run();
  // Returns once Run serves (true) or has given up (false).
  bool WaitUntilServing() const;
  void Stop();

  const std::string& name() const { return m_name; }

 private:
  void Serve(const httplib::Request& req, httplib::Response& res) const;
  bool SendFile(const std::filesystem::path& file, int status, httplib::Response& res) const;
  void SendNotFound(httplib::Response& res) const;

  std::string m_name;
  std::filesystem::path m_root;
  std::vector<Route> m_routes;
  std::vector<std::pair<std::string, std::string>> m_placeholders;
  httplib::Server m_server;
  std::atomic<bool> m_finished{false};
};

}  // namespace demo
