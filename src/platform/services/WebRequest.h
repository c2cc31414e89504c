#pragma once
// WebRequest: a GET of a local path, a file:// URL or an http(s):// URL, run on a platform
// worker. Everything public is main-thread only; the completion notice arrives on the main
// thread through the main-thread queue.
//
// A local file (a path, or a file:// URL without a host or with "localhost") is read
// without curl into a ByteBuffer: a read-only mapping when large, so it is never copied
// into memory. A remote body comes through libcurl, started on the first remote request,
// into one buffer reserved from the content length: one copy of it in memory.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/ByteBuffer.h"

namespace platform {

enum class WebRequestResult { InProgress, Success, ConnectionError, ProtocolError, DataProcessingError };

class WebRequest;
namespace detail {
struct WebTransfer;
struct WebOutcome;
}  // namespace detail

// The running request as its sender sees it. Copies share the same request.
class WebRequestOperation {
 public:
  bool IsDone() const;
  // Calls `handler` once on the main thread when the request has finished, from a drain of
  // the main-thread queue: also when it had finished before, never inside this call. A
  // disposed request calls no handler.
  void AddCompleted(std::function<void()> handler) const;
  WebRequest& Request() const { return *request_; }

 private:
  friend class WebRequest;
  explicit WebRequestOperation(std::shared_ptr<WebRequest> request) : request_(std::move(request)) {}
  std::shared_ptr<WebRequest> request_;
};

class WebRequest : public std::enable_shared_from_this<WebRequest> {
 public:
  // A GET request for `location`: "http://", "https://" or "file://" URLs are used as they
  // are; anything else is a local path, made absolute and turned into an escaped file://
  // URL. Nothing is read until SendWebRequest.
  static std::shared_ptr<WebRequest> Get(std::string location);
  // A GET of the local file `relative` beneath the folder `root`: the name may not leave
  // the root, also not through a link, and a link that would fails the read (see
  // OpenBeneath). Url() is the file:// URL of root/relative.
  static std::shared_ptr<WebRequest> GetBeneath(const std::filesystem::path& root, const std::string& relative);

  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;
  // A running transfer holds its request, so this never runs during one.
  ~WebRequest() = default;

  // Starts the transfer on a worker. Throws InvalidOperation when sent twice or disposed.
  WebRequestOperation SendWebRequest();

  // Before sending: a request header for a remote request ("If-None-Match", a tag).
  // Throws std::invalid_argument for a name or value with a line break or a colon in the
  // name, and InvalidOperation once sent.
  void SetRequestHeader(std::string name, std::string value);
  // Before sending: the most body bytes taken. A longer body (announced or as it arrives,
  // or a local file's size) ends the request as a DataProcessingError saying so. 0: no cap.
  void SetMaxBytes(std::uint64_t bytes);
  // A header of the final response (after redirects), matched without regard to case;
  // empty when it was not sent (and always for a local file).
  std::string_view ResponseHeader(std::string_view name) const;

  const std::string& Url() const noexcept { return url_; }
  bool IsDone() const noexcept { return result_ != WebRequestResult::InProgress; }
  WebRequestResult Result() const noexcept { return result_; }
  // The HTTP status (0 for file:// and for transfers that got no answer).
  long ResponseCode() const noexcept { return responseCode_; }
  // What went wrong (in curl's words for a remote transfer); empty on success.
  const std::string& Error() const noexcept { return error_; }
  // The response body. Throws InvalidOperation once the request was disposed.
  const ByteBuffer& Data() const;
  // Moves the body out (the request keeps an empty one), so it need not be copied.
  ByteBuffer TakeData();

  // Releases the request: the body is freed, a running transfer is stopped, and handlers
  // not yet called never are. Safe to call more than once.
  void Dispose();
  bool IsDisposed() const noexcept { return disposed_; }

  // The file:// URL of a local path, every byte outside [A-Za-z0-9-._~/] percent-escaped.
  static std::string FileUrl(const std::string& path);

 private:
  explicit WebRequest(std::string url);
  void Finish(detail::WebOutcome& outcome);
  void AddCompleted(std::function<void()> handler);

  std::string url_;
  std::optional<std::filesystem::path> root_;
  std::string relative_;
  WebRequestResult result_ = WebRequestResult::InProgress;
  long responseCode_ = 0;
  std::string error_;
  std::vector<std::string> requestHeaders_;
  std::uint64_t maxBytes_ = 0;
  std::vector<std::pair<std::string, std::string>> responseHeaders_;
  ByteBuffer data_;
  std::vector<std::function<void()>> handlers_;
  std::shared_ptr<detail::WebTransfer> transfer_;
  bool sent_ = false;
  bool disposed_ = false;

  friend class WebRequestOperation;
};

// Disposes a request when the scope that holds it ends, however it ends (the `using`
// block of a coroutine that reads a request).
class DisposeOnExit {
 public:
  explicit DisposeOnExit(std::shared_ptr<WebRequest> request) noexcept : request_(std::move(request)) {}
  DisposeOnExit(const DisposeOnExit&) = delete;
  DisposeOnExit& operator=(const DisposeOnExit&) = delete;
  ~DisposeOnExit() {
    if (request_) request_->Dispose();
  }

 private:
  std::shared_ptr<WebRequest> request_;
};

}  // namespace platform
