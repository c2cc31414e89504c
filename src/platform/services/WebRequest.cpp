#include "platform/services/WebRequest.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "platform/base/Errors.h"
#include "platform/base/Log.h"
#include "platform/async/MainThread.h"
#include "platform/services/CurlEasy.h"

namespace platform {

namespace detail {

// Shared between the request (main thread) and the worker that runs its transfer.
struct WebTransfer {
  std::string url;
  // A read beneath a root: the folder, and the name inside it.
  std::optional<std::filesystem::path> root;
  std::filesystem::path relative;
  std::vector<std::string> headers;  // "Name: value"
  std::uint64_t maxBytes = 0;
  std::atomic<bool> abort{false};
};

// What the worker found; handed to the main thread in one piece.
struct WebOutcome {
  WebRequestResult result = WebRequestResult::ConnectionError;
  long responseCode = 0;
  std::string error;
  std::vector<std::pair<std::string, std::string>> headers;  // of the last response
  std::vector<std::uint8_t> data;  // a remote body as it arrives
  ByteBuffer body;                 // what the request hands out
};

}  // namespace detail

namespace {

using detail::WebOutcome;

struct Sink {
  const CurlEasy* curl = nullptr;
  WebOutcome* outcome = nullptr;
  const std::atomic<bool>* abort = nullptr;
  std::uint64_t maxBytes = 0;
  bool reserved = false;
};

std::string TooLarge(std::uint64_t cap) {
  return "the body is larger than its cap of " + std::to_string(cap) + " bytes";
}

// Faulting in a large body page by page costs more than reading it; huge pages cut that
// down. Advice only: the buffer works the same when the kernel declines.
void PrepareLargeBuffer(std::vector<std::uint8_t>& data) {
  constexpr std::size_t kLarge = 8u << 20;
  if (data.capacity() < kLarge) return;
  const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  const auto begin = (reinterpret_cast<std::uintptr_t>(data.data()) + page - 1) & ~(page - 1);
  const auto end = (reinterpret_cast<std::uintptr_t>(data.data()) + data.capacity()) & ~(page - 1);
  if (end <= begin) return;
  void* start = reinterpret_cast<void*>(begin);
  ::madvise(start, end - begin, MADV_HUGEPAGE);
}

// No one buffer holds more than the address space allows or the machine's memory.
std::uintmax_t MostBytesHeld(const std::vector<std::uint8_t>& data) {
  std::uintmax_t most = data.max_size();
  const long pages = ::sysconf(_SC_PHYS_PAGES);
  const long pageSize = ::sysconf(_SC_PAGESIZE);
  if (pages > 0 && pageSize > 0)
    most = std::min(most, static_cast<std::uintmax_t>(pages) * static_cast<std::uintmax_t>(pageSize));
  return most;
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
      if (sink.curl->Get<CURLINFO_CONTENT_LENGTH_DOWNLOAD_T>(&expected) == CURLE_OK && expected > 0) {
        if (sink.maxBytes && static_cast<std::uint64_t>(expected) > sink.maxBytes) {
          sink.outcome->error = TooLarge(sink.maxBytes);
          return 0;
        }
        // Compared before the cast: a 32-bit size_t would wrap a huge claim into a small one.
        bool held = static_cast<std::uintmax_t>(expected) <= MostBytesHeld(data);
        try {
          if (held) data.reserve(static_cast<std::size_t>(expected));
        } catch (const std::exception&) {
          held = false;
        }
        if (!held) {
          sink.outcome->error = "a body of " + std::to_string(expected) + " bytes does not fit in memory";
          return 0;
        }
        PrepareLargeBuffer(data);
      }
    }
    if (sink.maxBytes && data.size() + length > sink.maxBytes) {
      sink.outcome->error = TooLarge(sink.maxBytes);
      return 0;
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

// Keeps the headers of the last response: a redirect's own start again at its status line.
std::size_t ReadHeader(char* bytes, std::size_t size, std::size_t count, void* user) noexcept {
  auto& headers = static_cast<Sink*>(user)->outcome->headers;
  const std::size_t length = size * count;
  try {
    std::string_view line(bytes, length);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    if (line.starts_with("HTTP/")) {
      headers.clear();
    } else if (const auto colon = line.find(':'); colon != std::string_view::npos && headers.size() < 100) {
      std::string_view value = line.substr(colon + 1);
      while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
      headers.emplace_back(std::string(line.substr(0, colon)), std::string(value.substr(0, 8192)));
    }
  } catch (...) {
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

bool StartsWithNoCase(const std::string& text, const char* prefix) {
  const std::size_t length = std::strlen(prefix);
  if (text.size() < length) return false;
  for (std::size_t i = 0; i < length; ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

bool IsFileUrl(const std::string& url) { return StartsWithNoCase(url, "file://"); }

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The local path of a file:// URL (on this machine: no host, or "localhost"), unescaped;
// none for a URL that names another host, escapes a zero byte or is malformed.
std::optional<std::string> FileUrlPath(const std::string& url) {
  std::string rest = url.substr(7);
  if (StartsWithNoCase(rest, "localhost/")) rest.erase(0, 9);
  if (rest.empty() || rest[0] != '/') return std::nullopt;
  rest = rest.substr(0, rest.find_first_of("?#"));
  std::string path;
  for (std::size_t i = 0; i < rest.size(); ++i) {
    if (rest[i] != '%') {
      path += rest[i];
      continue;
    }
    const int high = i + 2 < rest.size() ? HexValue(rest[i + 1]) : -1;
    const int low = i + 2 < rest.size() ? HexValue(rest[i + 2]) : -1;
    if (high < 0 || low < 0 || (high == 0 && low == 0)) return std::nullopt;
    path += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return path;
}

// A local file is read without curl: mapped when large (nothing copied, nothing
// pre-faulted), read into memory of its exact size when small. It is opened without
// blocking and must be a regular file: a folder, FIFO or device is no file to read. With a
// root, the name is opened beneath it and may not leave it through a link.
WebOutcome ReadLocalFile(const detail::WebTransfer& transfer) {
  WebOutcome outcome;
  std::optional<std::string> path = FileUrlPath(transfer.url);
  if (!path) {
    outcome.error = "Malformed file:// URL (a local path is needed): " + transfer.url;
    return outcome;
  }
  if (transfer.abort.load(std::memory_order_relaxed)) {
    outcome.error = "The read of " + *path + " was stopped";
    return outcome;
  }
  try {
    outcome.body = transfer.root ? ByteBuffer::ReadFileBeneath(*transfer.root, transfer.relative)
                                 : ByteBuffer::ReadFile(*path);
    // A large local file is mapped, not read, so the cap costs nothing when checked here.
    if (transfer.maxBytes && outcome.body.size() > transfer.maxBytes) {
      outcome.body = {};
      outcome.result = WebRequestResult::DataProcessingError;
      outcome.error = *path + ": " + TooLarge(transfer.maxBytes);
      return outcome;
    }
    outcome.result = WebRequestResult::Success;
  } catch (const std::system_error& error) {
    outcome.result = error.code() == std::errc::not_enough_memory ? WebRequestResult::DataProcessingError
                                                                   : WebRequestResult::ConnectionError;
    if (error.code() == std::errc::is_a_directory)
      outcome.error = "Couldn't read a file:// file";
    else if (error.code() == std::errc::no_such_file_or_directory)
      outcome.error = "Couldn't open file " + *path + " (" + std::strerror(ENOENT) + ")";
    else
      outcome.error = error.what();
  } catch (const std::bad_alloc&) {
    outcome.result = WebRequestResult::DataProcessingError;
    outcome.error = "Out of memory reading " + *path;
  }
  return outcome;
}

// Sets every option of the transfer; throws CurlError naming the first one curl refuses.
void Configure(CurlEasy& curl, const std::string& url, char* errorText, Sink& sink, curl_slist* headers) {
  curl.SetGetOptions(url.c_str(), errorText);
  curl.Set<CURLOPT_WRITEFUNCTION>(WriteBody);
  curl.Set<CURLOPT_WRITEDATA>(static_cast<void*>(&sink));
  curl.Set<CURLOPT_NOPROGRESS>(0L);
  curl.Set<CURLOPT_XFERINFOFUNCTION>(Progress);
  curl.Set<CURLOPT_XFERINFODATA>(static_cast<void*>(&sink));
  curl.Set<CURLOPT_HEADERFUNCTION>(ReadHeader);
  curl.Set<CURLOPT_HEADERDATA>(static_cast<void*>(&sink));
  if (headers) curl.Set<CURLOPT_HTTPHEADER>(headers);
}

// The request's own headers, freed with the transfer.
struct HeaderList {
  curl_slist* list = nullptr;
  HeaderList(const HeaderList&) = delete;
  HeaderList& operator=(const HeaderList&) = delete;
  explicit HeaderList(const std::vector<std::string>& headers) {
    for (const std::string& header : headers) {
      curl_slist* longer = curl_slist_append(list, header.c_str());
      if (!longer) throw CurlError("a request header could not be added");
      list = longer;
    }
  }
  ~HeaderList() { curl_slist_free_all(list); }
};

WebOutcome RunTransfer(const detail::WebTransfer& transfer) {
  const std::string& url = transfer.url;
  const std::atomic<bool>& abort = transfer.abort;
  WebOutcome outcome;
  char errorText[CURL_ERROR_SIZE] = {};
  Sink sink{nullptr, &outcome, &abort, transfer.maxBytes};
  CURLcode code = CURLE_OK;
  try {
    CurlEasy curl;
    sink.curl = &curl;
    HeaderList headers(transfer.headers);
    Configure(curl, url, errorText, sink, headers.list);
    code = curl.Perform();
    if (curl.Get<CURLINFO_RESPONSE_CODE>(&outcome.responseCode) != CURLE_OK) outcome.responseCode = 0;
  } catch (const CurlError& error) {
    outcome.error = error.what();
    return outcome;
  }
  outcome.result = Classify(code);
  if (code == CURLE_OK && outcome.responseCode >= 400) {
    // Authentication answers can slip past the fail-on-error switch.
    outcome.result = WebRequestResult::ProtocolError;
    outcome.error = "The requested URL returned error: " + std::to_string(outcome.responseCode);
  } else if (code != CURLE_OK && outcome.error.empty()) {
    outcome.error = errorText[0] ? errorText : curl_easy_strerror(code);
  }
  if (outcome.result != WebRequestResult::Success) std::vector<std::uint8_t>().swap(outcome.data);
  outcome.body = ByteBuffer(std::move(outcome.data));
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
  std::string url = HasScheme(location) ? std::move(location) : FileUrl(location);
  // Only a remote request needs curl, so a run that reads local files never starts it.
  if (!IsFileUrl(url)) CurlEasy::Start();
  return std::shared_ptr<WebRequest>(new WebRequest(std::move(url)));
}

std::shared_ptr<WebRequest> WebRequest::GetBeneath(const std::filesystem::path& root, const std::string& relative) {
  auto request = std::shared_ptr<WebRequest>(new WebRequest(FileUrl((root / relative).string())));
  request->root_ = root;
  request->relative_ = relative;
  return request;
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
  transfer_->root = root_;
  transfer_->relative = relative_;
  transfer_->headers = requestHeaders_;
  transfer_->maxBytes = maxBytes_;
  mainthread::RunOnWorker([self = shared_from_this(), transfer = transfer_]() mutable {
    auto outcome = std::make_shared<WebOutcome>(IsFileUrl(transfer->url) ? ReadLocalFile(*transfer)
                                                                           : RunTransfer(*transfer));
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
  responseHeaders_ = std::move(outcome.headers);
  data_ = std::move(outcome.body);
  auto handlers = std::exchange(handlers_, {});
  for (auto& handler : handlers) {
    try {
      handler();
    } catch (...) {
      log::UnhandledCurrent();
    }
  }
}

void WebRequest::SetRequestHeader(std::string name, std::string value) {
  if (sent_) throw InvalidOperation("the web request for " + url_ + " has already been sent");
  if (name.empty() || name.find_first_of(":\r\n") != name.npos || value.find_first_of("\r\n") != value.npos)
    throw std::invalid_argument("not a request header: \"" + name + "\"");
  requestHeaders_.push_back(name + ": " + value);
}

void WebRequest::SetMaxBytes(std::uint64_t bytes) {
  if (sent_) throw InvalidOperation("the web request for " + url_ + " has already been sent");
  maxBytes_ = bytes;
}

std::string_view WebRequest::ResponseHeader(std::string_view name) const {
  for (const auto& [key, value] : responseHeaders_)
    if (key.size() == name.size() &&
        std::equal(key.begin(), key.end(), name.begin(), [](char a, char b) {
          return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        }))
      return value;
  return {};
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

const ByteBuffer& WebRequest::Data() const {
  if (disposed_) throw InvalidOperation("the web request for " + url_ + " has been disposed");
  return data_;
}

ByteBuffer WebRequest::TakeData() {
  if (disposed_) throw InvalidOperation("the web request for " + url_ + " has been disposed");
  return std::exchange(data_, {});
}

void WebRequest::Dispose() {
  if (disposed_) return;
  disposed_ = true;
  if (transfer_) transfer_->abort = true;
  data_.Reset();
  handlers_.clear();
}

}  // namespace platform
