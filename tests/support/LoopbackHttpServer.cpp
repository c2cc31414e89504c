/*
 * Serves fixed bodies over HTTP on the loopback address from one background thread, so that tests
 * can make real requests without a network. The constructor opens the listener and starts Serve,
 * which accepts one connection at a time and passes it to Answer. Serve ends at its request or
 * time limit, or when the destructor sets stop_; the destructor joins the thread before closing
 * the listener.
 */
#include "support/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <system_error>

namespace testsupport {
namespace {

// Bounds how long an idle Serve takes to notice stop_ or its deadline.
constexpr int kPollMillis = 50;
// Applies to each wait for more bytes, not to the whole request.
constexpr int kReadMillis = 2000;

bool SendAll(int fd, const std::string& data) {
  std::size_t sent = 0;
  while (sent < data.size()) {
    // send may take only part of the data, so the loop goes on from what was sent. MSG_NOSIGNAL
    // makes a closed peer an error here instead of a SIGPIPE that would end the test program.
    ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    sent += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

LoopbackHttpServer::LoopbackHttpServer(std::map<std::string, std::string> routes, Limits limits)
    : routes_(std::move(routes)), limits_(limits) {
  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listener_ < 0) throw std::system_error(errno, std::generic_category(), "loopback server: socket");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system pick a free port, which getsockname reads back for Url.
  address.sin_port = 0;
  socklen_t length = sizeof(address);
  if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || ::listen(listener_, 16) != 0 ||
      ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    // Saved first, because close may overwrite errno. The listener is closed here since no
    // destructor runs after a throwing constructor.
    int error = errno;
    ::close(listener_);
    throw std::system_error(error, std::generic_category(), "loopback server: bind");
  }
  port_ = ntohs(address.sin_port);
  // Started last, when the socket already listens; a client that connects before the first accept
  // waits in the queue.
  thread_ = std::thread([this] { Serve(); });
}

LoopbackHttpServer::LoopbackHttpServer(std::map<std::string, std::string> routes)
    : LoopbackHttpServer(std::move(routes), Limits{}) {}

LoopbackHttpServer::~LoopbackHttpServer() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  ::close(listener_);
}

std::string LoopbackHttpServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void LoopbackHttpServer::Serve() {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(limits_.maxSeconds);
  while (!stop_ && served_ < limits_.maxRequests && std::chrono::steady_clock::now() < deadline) {
    pollfd waiting{listener_, POLLIN, 0};
    if (::poll(&waiting, 1, kPollMillis) <= 0) continue;
    int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) continue;
    Answer(connection);
    ::close(connection);
    // Counts a connection even if Answer gave up on it without a reply.
    ++served_;
  }
}

void LoopbackHttpServer::Answer(int connection) {
  std::string request;
  char buffer[4096];
  while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
    pollfd readable{connection, POLLIN, 0};
    if (::poll(&readable, 1, kReadMillis) <= 0) return;
    ssize_t n = ::recv(connection, buffer, sizeof(buffer), 0);
    if (n <= 0) return;
    request.append(buffer, static_cast<std::size_t>(n));
  }
  // "GET /path HTTP/1.1"
  std::string path;
  // In "GET /a.bin HTTP/1.1" the path starts at 4 and the next space is at 10, so 6 characters are
  // taken: "/a.bin".
  if (request.rfind("GET ", 0) == 0) path = request.substr(4, request.find(' ', 4) - 4);
  auto found = routes_.find(path);
  const bool ok = found != routes_.end();
  const std::string body = ok ? found->second : std::string("not found\n");
  auto claimed = limits_.claimedLengths.find(path);
  // A claimed length is sent as it stands, even if it disagrees with the body, so a test can
  // present a wrong Content-Length.
  const std::string length = claimed != limits_.claimedLengths.end() ? claimed->second : std::to_string(body.size());
  std::string head = std::string("HTTP/1.1 ") + (ok ? "200 OK" : "404 Not Found") +
                     "\r\nContent-Type: application/octet-stream\r\nContent-Length: " + length +
                     "\r\nConnection: close\r\n\r\n";
  if (SendAll(connection, head)) SendAll(connection, body);
}

}  // namespace testsupport
