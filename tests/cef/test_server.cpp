/*
 * Runs an httplib server on a background thread and keeps a log of its requests for the tests. The
 * constructor installs the logger and the routes, binds, and starts the thread last, so Url() is
 * usable as soon as it returns. For each request httplib calls the logger, which passes a copy to
 * Record(); that stores it under lock_ and then calls the test's callback. The query methods take
 * the same lock and return copies, which the test thread can read while more requests arrive. The
 * destructor stops the loop before it joins the thread.
 */
#include "test_server.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace cef_test {

namespace {

// A file that can't be opened and an empty file both give an empty string; `found` is what tells
// them apart.
std::string ReadFile(const std::string& path, bool& found) {
  std::ifstream in(path, std::ios::binary);
  found = static_cast<bool>(in);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The match is case-sensitive, and any other ending, ".css" included, is sent as plain text.
std::string ContentType(const std::string& path) {
  if (path.ends_with(".html")) return "text/html; charset=utf-8";
  if (path.ends_with(".js")) return "text/javascript; charset=utf-8";
  return "text/plain; charset=utf-8";
}

}  // namespace

TestServer::TestServer(std::string pages_dir)
    : pages_dir_(std::move(pages_dir)), server_(std::make_unique<httplib::Server>()) {
  server_->set_logger([this](const httplib::Request& request, const httplib::Response&) {
    RecordedRequest record;
    record.method = request.method;
    record.path = request.path;
    record.target = request.target;
    // The record keeps one value per name, the last one: ?a=1&a=2 is stored as a=2.
    for (const auto& [key, value] : request.params) record.params[key] = value;
    // Unlike httplib's own lookup, this map is case-sensitive, so tests must spell a header name
    // as it was sent.
    for (const auto& [key, value] : request.headers) record.headers[key] = value;
    Record(record);
  });
  server_->Get(R"(/pages/([A-Za-z0-9_.-]+))",
               [this](const httplib::Request& request, httplib::Response& response) {
                 bool found = false;
                 const std::string file = request.matches[1];
                 const std::string body = ReadFile(pages_dir_ + "/" + file, found);
                 if (!found) {
                   response.status = 404;
                   response.set_content("no fixture page " + file, "text/plain");
                   return;
                 }
                 response.set_content(body, ContentType(file).c_str());
               });
  server_->Get("/redirect", [](const httplib::Request& request, httplib::Response& response) {
    // The parameter arrives decoded. An & within the target must be sent as %26, or it ends the
    // value.
    response.set_redirect(request.get_param_value("to"), 302);
  });
  server_->Get(R"(/status/(\d+))",
               [this](const httplib::Request& request, httplib::Response& response) {
                 bool found = false;
                 response.set_content(ReadFile(pages_dir_ + "/status.html", found), "text/html");
                 response.status = std::stoi(request.matches[1]);
               });
  server_->Get("/cookie", [this](const httplib::Request& request, httplib::Response& response) {
    // A request that already carries the cookie gets no new Set-Cookie, so its expiry is not
    // extended.
    if (request.get_header_value("Cookie").find("orvenhal_probe=") == std::string::npos) {
      // Persistent: an expiry makes it a cookie that a kept profile must bring back.
      response.set_header("Set-Cookie", "orvenhal_probe=kept; Max-Age=86400; Path=/");
    }
    bool found = false;
    response.set_content(ReadFile(pages_dir_ + "/cookie.html", found), "text/html");
  });
  // Pages must put their data in the parameters, as the record has no field for a body.
  auto report = [](const httplib::Request&, httplib::Response& response) { response.status = 204; };
  server_->Get("/report", report);
  server_->Post("/report", report);
  server_->Get("/cached.css", [](const httplib::Request&, httplib::Response& response) {
    // Kept by the browser for an hour: only an emptied cache fetches it again.
    response.set_header("Cache-Control", "max-age=3600");
    response.set_content("body { color: rgb(1, 2, 3); }", "text/css");
  });
  server_->Get("/secret.txt", [](const httplib::Request&, httplib::Response& response) {
    response.set_content("secret-from-other-origin", "text/plain");
  });
  port_ = server_->bind_to_any_port("127.0.0.1");
  // Thrown before the thread starts: destroying a std::thread that is still joinable would end the
  // process.
  if (port_ <= 0) throw std::runtime_error("the test server cannot bind to 127.0.0.1");
  // Bound and listening already: connections wait in the backlog until the loop accepts them.
  thread_ = std::thread([this] { server_->listen_after_bind(); });
}

TestServer::~TestServer() {
  // stop() makes listen_after_bind() return; without it join() would wait forever.
  server_->stop();
  thread_.join();
}

std::string TestServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void TestServer::Record(const RecordedRequest& request) {
  std::function<void()> callback;
  {
    std::lock_guard<std::mutex> lock(lock_);
    requests_.push_back(request);
    // Copied under the lock but called after its release, since a callback that calls Requests()
    // or SetOnRequest() would otherwise deadlock on lock_.
    callback = on_request_;
  }
  if (callback) callback();
}

// Record() may have copied the old callback just before the swap, so that one can still run once
// after this returns; what it captures must live long enough.
void TestServer::SetOnRequest(std::function<void()> callback) {
  std::lock_guard<std::mutex> lock(lock_);
  on_request_ = std::move(callback);
}

std::vector<RecordedRequest> TestServer::Requests(size_t since) const {
  std::lock_guard<std::mutex> lock(lock_);
  // Also keeps begin() + since within the vector. With 5 requests, since 3 gives the fourth and
  // fifth, and since 5 gives none.
  if (since >= requests_.size()) return {};
  return std::vector<RecordedRequest>(requests_.begin() + static_cast<std::ptrdiff_t>(since),
                                      requests_.end());
}

size_t TestServer::RequestCount() const {
  std::lock_guard<std::mutex> lock(lock_);
  return requests_.size();
}

// Parameters not named in `match` are ignored, so an empty `match` returns every /report request
// from `since` on.
std::vector<RecordedRequest> TestServer::Reports(const std::map<std::string, std::string>& match,
                                                 size_t since) const {
  std::vector<RecordedRequest> found;
  for (const RecordedRequest& request : Requests(since)) {
    if (request.path != "/report") continue;
    bool all = true;
    for (const auto& [key, value] : match) {
      auto it = request.params.find(key);
      // The end() check must come before it->second, which is not evaluated for a missing key.
      all = all && it != request.params.end() && it->second == value;
    }
    if (all) found.push_back(request);
  }
  return found;
}

std::vector<RecordedRequest> TestServer::RequestsFor(const std::string& path, size_t since) const {
  std::vector<RecordedRequest> found;
  for (const RecordedRequest& request : Requests(since)) {
    if (request.path == path) found.push_back(request);
  }
  return found;
}

int ClosedLoopbackPort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) throw std::runtime_error("socket() failed");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the kernel choose a free port; getsockname() then reads which one it was.
  address.sin_port = 0;
  socklen_t length = sizeof(address);
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    close(fd);
    throw std::runtime_error("cannot bind a loopback port");
  }
  // Never listened on and closed: connecting to it is refused.
  close(fd);
  return ntohs(address.sin_port);
}

}  // namespace cef_test
