// A real HTTP server on 127.0.0.1 (an ephemeral port) for the engine tests: serves the fixture
// pages from tests/cef/pages, answers a few dynamic routes, and records every request it gets so
// that tests can read what pages reported and what the engine sent.
//
// Routes: /pages/<file>; /redirect?to=<path> (302); /status/<code> (the status page with that
// code); /cookie (sets a persistent cookie when the request has none); /report?... (what pages
// report, 204); /secret.txt (text without any CORS header); /cached.css (a style sheet the
// browser may keep for an hour). Requests are handled on the
// server's own threads; the record is read from the test thread under a lock.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace cef_test {

struct RecordedRequest {
  std::string method;
  std::string path;                           // without the query
  std::string target;                         // path and query as sent
  std::map<std::string, std::string> params;  // decoded query parameters
  std::map<std::string, std::string> headers;
};

class TestServer {
 public:
  explicit TestServer(std::string pages_dir);
  ~TestServer();
  TestServer(const TestServer&) = delete;
  TestServer& operator=(const TestServer&) = delete;

  int port() const { return port_; }
  // "http://127.0.0.1:<port>" followed by `path`.
  std::string Url(const std::string& path) const;

  // Requests in the order they came, from the `since`-th on (a count taken earlier).
  std::vector<RecordedRequest> Requests(size_t since = 0) const;
  size_t RequestCount() const;
  // Requests to /report whose parameters include every key=value of `match`.
  std::vector<RecordedRequest> Reports(const std::map<std::string, std::string>& match,
                                       size_t since = 0) const;
  // Requests whose path is `path`.
  std::vector<RecordedRequest> RequestsFor(const std::string& path, size_t since = 0) const;

  // Called (on a server thread) after each request has been recorded; tests use it to wake the
  // main thread's wait.
  void SetOnRequest(std::function<void()> callback);

 private:
  void Record(const RecordedRequest& request);

  std::string pages_dir_;
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;
  mutable std::mutex lock_;
  std::vector<RecordedRequest> requests_;
  std::function<void()> on_request_;
};

// A loopback port that nothing listens on: bound, then closed again.
int ClosedLoopbackPort();

}  // namespace cef_test
