#include "site_server.h"

#include <sys/socket.h>

#include <chrono>
#include <fstream>
#include <thread>
#include <iterator>
#include <utility>

#include "site_paths.h"

namespace demo {

namespace {

bool ReadFile(const std::filesystem::path& file, std::string* content) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  content->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

}  // namespace

SiteServer::SiteServer(std::string name, std::filesystem::path root, std::vector<Route> routes)
    : m_name(std::move(name)), m_root(std::move(root)), m_routes(std::move(routes)) {
  m_server.Get(".*",
               [this](const httplib::Request& req, httplib::Response& res) { Serve(req, res); });
  // Pages change while the demo is worked on, and the client reloads the login page after
  // every game: never let a cache answer for the site.
  m_server.set_default_headers(
      {{"Cache-Control", "no-store"}, {"X-Content-Type-Options", "nosniff"}});
  // The library's default is SO_REUSEPORT, with which a second demo site (or anything else that
  // asks for it) shares a port that one already serves, and the requests go to either at random;
  // and for a minute after the site stops, no server without it can have the port. Restarting on
  // the port of a site that has just stopped is all that is wanted.
  m_server.set_socket_options([](socket_t sock) {
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
  });
}

int SiteServer::Bind(const std::string& host, int port) {
  if (port == 0) return m_server.bind_to_any_port(host);
  return m_server.bind_to_port(host, port) ? port : -1;
}

void SiteServer::SetPlaceholders(std::vector<std::pair<std::string, std::string>> placeholders) {
  m_placeholders = std::move(placeholders);
}

bool SiteServer::Run() {
  const bool ok = m_server.listen_after_bind();
  m_finished = true;
  return ok;
}

bool SiteServer::WaitUntilServing() const {
  // The server says nothing when its loop starts; it takes a moment at most.
  while (!m_server.is_running()) {
    if (m_finished) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

void SiteServer::Stop() { m_server.stop(); }

void SiteServer::Serve(const httplib::Request& req, httplib::Response& res) const {
  for (const Route& route : m_routes) {
    if (req.path != route.path) continue;
    if (!route.query_key.empty() && req.get_param_value(route.query_key) != route.query_value)
      continue;
    if (!route.redirect.empty()) {
      res.set_redirect(route.redirect);
      return;
    }
    if (std::optional<std::filesystem::path> file = ResolveSiteFile(m_root, "/" + route.file)) {
      if (SendFile(*file, 200, res)) return;
    }
    break;  // a route whose file is gone is a missing page, not the file of the same name
  }
  if (std::optional<std::filesystem::path> file = ResolveSiteFile(m_root, req.path)) {
    if (SendFile(*file, 200, res)) return;
  }
  SendNotFound(res);
}

bool SiteServer::SendFile(const std::filesystem::path& file, int status,
                          httplib::Response& res) const {
  std::optional<std::string> type = ContentTypeFor(file);
  std::string content;
  if (!type || !ReadFile(file, &content)) return false;
  if (type->starts_with("text/")) {
    for (const auto& [key, value] : m_placeholders) {
      for (size_t at = content.find(key); at != std::string::npos;
           at = content.find(key, at + value.size()))
        content.replace(at, key.size(), value);
    }
  }
  res.status = status;
  res.set_content(std::move(content), type->c_str());
  return true;
}

void SiteServer::SendNotFound(httplib::Response& res) const {
  std::optional<std::filesystem::path> page = ResolveSiteFile(m_root, "/404.html");
  if (!page || !SendFile(*page, 404, res)) {
    res.status = 404;
    res.set_content("404 not found\n", "text/plain; charset=utf-8");
  }
}

}  // namespace demo
