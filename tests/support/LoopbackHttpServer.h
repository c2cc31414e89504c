#pragma once
// LoopbackHttpServer: a tiny HTTP/1.1 server on 127.0.0.1 (a free port) for tests. It
// answers GET requests for its fixed routes with 200 and the body, anything else with
// 404, one request per connection. It stops by itself after a number of requests or
// seconds, and when destroyed.
#include <atomic>
#include <map>
#include <string>
#include <thread>

namespace testsupport {

class LoopbackHttpServer {
 public:
  struct Limits {
    int maxRequests = 64;
    double maxSeconds = 60;
    // Paths whose answer claims this Content-Length instead of the body's real size.
    std::map<std::string, std::string> claimedLengths = {};
  };

  // Starts serving `routes` (path such as "/big.bin" to body). Throws std::system_error
  // when no socket can be opened.
  LoopbackHttpServer(std::map<std::string, std::string> routes, Limits limits);
  explicit LoopbackHttpServer(std::map<std::string, std::string> routes);
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;
  ~LoopbackHttpServer();

  int Port() const noexcept { return port_; }
  // "http://127.0.0.1:<port><path>".
  std::string Url(const std::string& path) const;
  int RequestsServed() const noexcept { return served_.load(); }

 private:
  void Serve();
  void Answer(int connection);

  std::map<std::string, std::string> routes_;
  Limits limits_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> served_{0};
  std::thread thread_;
};

}  // namespace testsupport
