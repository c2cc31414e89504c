#include "platform/services/WebRequest.h"

#include <curl/curl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <filesystem>
#include <mutex>
#include <utility>

#include "BuildSettings.h"
#include "platform/base/Errors.h"
#include "platform/base/Log.h"
#include "platform/async/MainThread.h"

namespace platform {

namespace detail {

// Shared between the request (main thread) and the worker that runs its transfer.
struct WebTransfer {
  std::string url;
  std::atomic<bool> abort{false};
};

// What the worker found; handed to the main thread in one piece.
struct WebOutcome {
  WebRequestResult result = WebRequestResult::ConnectionError;
  long responseCode = 0;
  std::string error;
  std::vector<std::uint8_t> data;
};

}  // namespace detail

namespace {

using detail::WebOutcome;

constexpr long kBufferBytes = 512L * 1024;
// MADV_POPULATE_WRITE (Linux 5.14); older kernels refuse it and the pages fault in as usual.
constexpr int kPopulateWrite = 23;
constexpr long kConnectTimeoutSeconds = 30;
// A transfer that moves nothing for this long is given up, so a worker is never held forever.
constexpr long kStallSeconds = 60;

// On the main thread: the TLS library's state then belongs to a thread that it cleans up
// after at exit, and no transfer can start before the library is ready.
void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Sink {
  CURL* curl = nullptr;
  WebOutcome* outcome = nullptr;
  const std::atomic<bool>* abort = nullptr;
  bool trustedLength = false;  // a local file's size, not a server's claim
  bool reserved = false;
};

// Faulting in a large body page by page costs more than reading it. Huge pages, and
// for a local file (whose size is real) mapping the pages in at once, cut that down.
// Both are advice: the buffer works the same when the kernel declines.
void PrepareLargeBuffer(std::vector<std::uint8_t>& data, bool populate) {
  constexpr std::size_t kLarge = 8u << 20;
  if (data.capacity() < kLarge) return;
  const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  const auto begin = (reinterpret_cast<std::uintptr_t>(data.data()) + page - 1) & ~(page - 1);
  const auto end = (reinterpret_cast<std::uintptr_t>(data.data()) + data.capacity()) & ~(page - 1);
  if (end <= begin) return;
  void* start = reinterpret_cast<void*>(begin);
  ::madvise(start, end - begin, MADV_HUGEPAGE);
  if (populate) ::madvise(start, end - begin, kPopulateWrite);
}

std::size_t WriteBody(char* bytes, std::size_t size, std::size_t count, void* user) noexcept {
  auto& sink = *static_cast<Sink*>(user);
  const std::size_t length = size * count;
  if (sink.abort->load(std::memory_order_relaxed)) return 0;
  try {
    auto& data = sink.outcome->data;
    if (!sink.reserved) {
      sink.reserved = true;
      curl_off_t expected = -1;
      if (curl_easy_getinfo(sink.curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &expected) == CURLE_OK && expected > 0) {
        data.reserve(static_cast<std::size_t>(expected));
        PrepareLargeBuffer(data, sink.trustedLength);
      }
    }
    // Same element type on both sides, so the copy is one memmove.
    const auto* first = reinterpret_cast<const std::uint8_t*>(bytes);
    data.insert(data.end(), first, first + length);
  } catch (...) {
    // Out of memory: curl ends the transfer with a write error.
    return 0;
  }
  return length;
}

int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) noexcept {
  return static_cast<Sink*>(user)->abort->load(std::memory_order_relaxed) ? 1 : 0;
}

WebRequestResult Classify(CURLcode code) {
  switch (code) {
    case CURLE_OK:
      return WebRequestResult::Success;
    case CURLE_HTTP_RETURNED_ERROR:
      return WebRequestResult::ProtocolError;
    case CURLE_WRITE_ERROR:
    case CURLE_OUT_OF_MEMORY:
    case CURLE_BAD_CONTENT_ENCODING:
    case CURLE_FILESIZE_EXCEEDED:
      return WebRequestResult::DataProcessingError;
    default:
      return WebRequestResult::ConnectionError;
  }
}

bool IsFileUrl(const std::string& url) { return url.size() >= 7 && curl_strnequal(url.c_str(), "file://", 7) != 0; }

// curl reads a folder as an empty file; a folder is no file to read.
bool IsFolderUrl(const std::string& url) {
  if (!IsFileUrl(url)) return false;
  CURLU* parsed = curl_url();
  bool folder = false;
  char* path = nullptr;
  if (parsed && curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
      curl_url_get(parsed, CURLUPART_PATH, &path, CURLU_URLDECODE) == CURLUE_OK) {
    std::error_code ignored;
    folder = std::filesystem::is_directory(path, ignored);
  }
  curl_free(path);
  curl_url_cleanup(parsed);
  return folder;
}

WebOutcome RunTransfer(const std::string& url, const std::atomic<bool>& abort) {
  WebOutcome outcome;
  if (IsFolderUrl(url)) {
    outcome.error = curl_easy_strerror(CURLE_FILE_COULDNT_READ_FILE);
    return outcome;
  }
  CURL* curl = curl_easy_init();
  if (!curl) {
    outcome.error = curl_easy_strerror(CURLE_FAILED_INIT);
    return outcome;
  }
  char errorText[CURL_ERROR_SIZE] = {};
  Sink sink{curl, &outcome, &abort, IsFileUrl(url)};
  static const std::string agent = std::string("modshelf/") + buildsettings::kVersion;
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 10L);
  // A redirect may never turn a download into a read of a local file.
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https,file");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_USERAGENT, agent.c_str());
  curl_easy_setopt(curl, CURLOPT_BUFFERSIZE, kBufferBytes);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, kStallSeconds);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, Progress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &sink);

  CURLcode code = curl_easy_perform(curl);
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &outcome.responseCode);
  outcome.result = Classify(code);
  if (code == CURLE_OK && outcome.responseCode >= 400) {
    // Authentication answers can slip past the fail-on-error switch.
    outcome.result = WebRequestResult::ProtocolError;
    outcome.error = "The requested URL returned error: " + std::to_string(outcome.responseCode);
  } else if (code != CURLE_OK) {
    outcome.error = errorText[0] ? errorText : curl_easy_strerror(code);
  }
  if (outcome.result != WebRequestResult::Success) std::vector<std::uint8_t>().swap(outcome.data);
  curl_easy_cleanup(curl);
  return outcome;
}

bool HasScheme(const std::string& location) {
  std::size_t i = 0;
  if (location.empty() || !std::isalpha(static_cast<unsigned char>(location[0]))) return false;
  while (i < location.size() && (std::isalnum(static_cast<unsigned char>(location[i])) || location[i] == '+' ||
                                 location[i] == '-' || location[i] == '.'))
    ++i;
  return location.compare(i, 3, "://") == 0;
}

}  // namespace

bool WebRequestOperation::IsDone() const { return request_->IsDone(); }

void WebRequestOperation::AddCompleted(std::function<void()> handler) const {
  request_->AddCompleted(std::move(handler));
}

WebRequest::WebRequest(std::string url) : url_(std::move(url)) {}

std::shared_ptr<WebRequest> WebRequest::Get(std::string location) {
  InitCurlOnce();
  std::string url = HasScheme(location) ? std::move(location) : FileUrl(location);
  return std::shared_ptr<WebRequest>(new WebRequest(std::move(url)));
}

std::string WebRequest::FileUrl(const std::string& path) {
  std::string absolute = path.empty() ? path : std::filesystem::absolute(path).string();
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string url = "file://";
  for (char c : absolute) {
    auto u = static_cast<unsigned char>(c);
    if (std::isalnum(u) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/') {
      url += c;
    } else {
      url += '%';
      url += kHex[u >> 4];
      url += kHex[u & 0x0F];
    }
  }
  return url;
}

WebRequestOperation WebRequest::SendWebRequest() {
  if (disposed_) throw InvalidOperation("the web request for " + url_ + " has been disposed");
  if (sent_) throw InvalidOperation("the web request for " + url_ + " has already been sent");
  sent_ = true;
  transfer_ = std::make_shared<detail::WebTransfer>();
  transfer_->url = url_;
  mainthread::RunOnWorker([self = shared_from_this(), transfer = transfer_]() mutable {
    auto outcome = std::make_shared<WebOutcome>(RunTransfer(transfer->url, transfer->abort));
    mainthread::Post([self = std::move(self), outcome] { self->Finish(*outcome); });
  });
  return WebRequestOperation(shared_from_this());
}

void WebRequest::Finish(WebOutcome& outcome) {
  transfer_.reset();
  if (disposed_) return;
  result_ = outcome.result;
  responseCode_ = outcome.responseCode;
  error_ = std::move(outcome.error);
  data_ = std::move(outcome.data);
  auto handlers = std::exchange(handlers_, {});
  for (auto& handler : handlers) {
    try {
      handler();
    } catch (...) {
      log::UnhandledCurrent();
    }
  }
}

void WebRequest::AddCompleted(std::function<void()> handler) {
  if (disposed_ || !handler) return;
  if (!IsDone()) {
    handlers_.push_back(std::move(handler));
    return;
  }
  mainthread::Post([self = shared_from_this(), handler = std::move(handler)] {
    if (!self->disposed_) handler();
  });
}

const std::vector<std::uint8_t>& WebRequest::Data() const {
  if (disposed_) throw InvalidOperation("the web request for " + url_ + " has been disposed");
  return data_;
}

std::vector<std::uint8_t> WebRequest::TakeData() {
  if (disposed_) throw InvalidOperation("the web request for " + url_ + " has been disposed");
  return std::exchange(data_, {});
}

void WebRequest::Dispose() {
  if (disposed_) return;
  disposed_ = true;
  if (transfer_) transfer_->abort = true;
  std::vector<std::uint8_t>().swap(data_);
  handlers_.clear();
}

}  // namespace platform
