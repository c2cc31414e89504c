#include "platform/services/Download.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <optional>
#include <span>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/async/MainThread.h"
#include "platform/base/Log.h"
#include "platform/services/CurlEasy.h"
#include "platform/services/File.h"
#include "platform/services/Signature.h"

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

bool IsHttpUrl(const std::string& url) {
  auto starts = [&url](std::string_view scheme) {
    if (url.size() < scheme.size()) return false;
    for (std::size_t i = 0; i < scheme.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
    return true;
  };
  return starts("http://") || starts("https://");
}

// Connections that broke off, or never came, are worth another try; an answer is not.
bool IsWorthRetrying(CURLcode code) {
  switch (code) {
    case CURLE_PARTIAL_FILE:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_COULDNT_CONNECT:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
    case CURLE_RANGE_ERROR:
      return true;
    default:
      return false;
  }
}

class CurlMulti {
 public:
  CurlMulti() : multi_(curl_multi_init()) {
    if (!multi_) throw CurlError("libcurl gives no multi handle");
  }
  ~CurlMulti() { curl_multi_cleanup(multi_); }
  CurlMulti(const CurlMulti&) = delete;
  CurlMulti& operator=(const CurlMulti&) = delete;
  CURLM* Handle() const noexcept { return multi_; }

 private:
  CURLM* multi_;
};

}  // namespace

// Touched by one step at a time on a worker, and by the main thread only between steps;
// the flags and the count are read by the main thread at any time.
struct Download::Transfer {
  DownloadTarget target;
  std::string name;  // the target, for messages
  std::atomic<bool> cancel{false};
  std::atomic<std::uint64_t> received{0};

  std::optional<FileReplacement> file;
  Sha256Stream hash;
  std::optional<CurlMulti> multi;
  std::optional<CurlEasy> curl;
  char errorText[CURL_ERROR_SIZE] = {};
  int attempts = 0;
  bool restartFromZero = false;

  // Why the body's own callback stopped the transfer.
  std::optional<DownloadError> refusal;
  std::exception_ptr storageFailure;

  // The outcome once the last step ran: nothing (success) or the failure.
  bool finished = false;
  std::exception_ptr failure;

  static std::size_t WriteBody(char* bytes, std::size_t size, std::size_t count, void* user) noexcept {
    auto& transfer = *static_cast<Transfer*>(user);
    const std::size_t length = size * count;
    if (transfer.cancel.load(std::memory_order_relaxed)) return 0;
    try {
      const std::uint64_t have = transfer.file->Size();
      if (have + length > transfer.target.size) {
        transfer.refusal.emplace(DownloadFailure::Damaged,
                                 transfer.name + ": the server sends more than the " +
                                     std::to_string(transfer.target.size) + " bytes the catalogue gives");
        return 0;
      }
      const std::span<const std::uint8_t> piece(reinterpret_cast<const std::uint8_t*>(bytes), length);
      transfer.file->Append(piece);
      transfer.hash.Update(piece);
      transfer.received.store(have + length, std::memory_order_relaxed);
    } catch (...) {
      transfer.storageFailure = std::current_exception();
      return 0;
    }
    return length;
  }

  void Fail(std::exception_ptr error) {
    EndConnection();
    file.reset();  // the temporary goes now, before anyone hears of the failure
    finished = true;
    failure = std::move(error);
  }

  void EndConnection() {
    if (curl && multi) curl_multi_remove_handle(multi->Handle(), curl->Handle());
    curl.reset();
  }

  void Connect() {
    if (restartFromZero) {
      file->Restart();
      hash.Reset();
      received = 0;
      restartFromZero = false;
    }
    ++attempts;
    errorText[0] = '\0';
    curl.emplace();
    curl->SetGetOptions(target.url.c_str(), errorText);
    curl->Set<CURLOPT_WRITEFUNCTION>(&Transfer::WriteBody);
    curl->Set<CURLOPT_WRITEDATA>(static_cast<void*>(this));
    // A body announced longer than declared is refused before any of it is read.
    curl->Set<CURLOPT_MAXFILESIZE_LARGE>(static_cast<curl_off_t>(target.size));
    if (file->Size() > 0) {
      curl->Set<CURLOPT_RESUME_FROM_LARGE>(static_cast<curl_off_t>(file->Size()));
      log::Info("Download: " + name + ": resuming at byte " + std::to_string(file->Size()) + " (connection " +
                std::to_string(attempts) + " of " + std::to_string(kMaxAttempts) + ")");
    }
    if (!multi) multi.emplace();
    if (CURLMcode code = curl_multi_add_handle(multi->Handle(), curl->Handle()); code != CURLM_OK)
      throw CurlError(std::string("libcurl refused the transfer: ") + curl_multi_strerror(code));
  }

  // Every byte is in and the size and hash are the declared ones: the file takes its place.
  void Complete() {
    EndConnection();
    const std::uint64_t have = file->Size();
    if (have != target.size)
      return Fail(std::make_exception_ptr(DownloadError(
          DownloadFailure::Damaged, name + ": the server sent " + std::to_string(have) + " bytes; the catalogue gives " +
                                        std::to_string(target.size))));
    const std::string actual = hash.Hex();
    if (actual != target.sha256)
      return Fail(std::make_exception_ptr(DownloadError(
          DownloadFailure::Damaged, name + ": its SHA-256 is " + actual + "; the catalogue gives " + target.sha256)));
    file->Commit();
    file.reset();
    finished = true;
  }

  // One connection ended with `code`.
  void Ended(CURLcode code) {
    if (cancel) return Fail(std::make_exception_ptr(DownloadError(DownloadFailure::Cancelled, name + ": cancelled")));
    if (storageFailure) return Fail(storageFailure);
    if (refusal) return Fail(std::make_exception_ptr(*refusal));
    if (code == CURLE_OK) return Complete();
    const std::string why = errorText[0] ? errorText : curl_easy_strerror(code);
    if (code == CURLE_FILESIZE_EXCEEDED)
      return Fail(std::make_exception_ptr(DownloadError(
          DownloadFailure::Damaged,
          name + ": the server announces more than the " + std::to_string(target.size) + " bytes the catalogue gives")));
    if (!IsWorthRetrying(code) || attempts >= kMaxAttempts)
      return Fail(std::make_exception_ptr(DownloadError(DownloadFailure::Connection, name + ": " + why)));
    // A server that ignores the range sends the whole file again.
    if (code == CURLE_RANGE_ERROR) restartFromZero = true;
    log::Warning("Download: " + name + ": " + why + "; trying again");
    EndConnection();
    // A short pause, longer each time, that a cancel ends at once.
    const auto until = Clock::now() + std::chrono::milliseconds(100 * attempts);
    while (Clock::now() < until && !cancel) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }

  // Runs the transfer for about kStepSeconds, or until it has finished.
  void Step() {
    try {
      if (cancel)
        return Fail(std::make_exception_ptr(DownloadError(DownloadFailure::Cancelled, name + ": cancelled")));
      if (!file) file.emplace(target.root, target.relative);
      // Everything came before the connection broke: nothing is left to ask for.
      if (!curl && attempts > 0 && file->Size() == target.size) return Complete();
      if (!curl) Connect();
      const auto deadline = Clock::now() + std::chrono::duration<double>(kStepSeconds);
      for (;;) {
        int running = 0;
        if (CURLMcode code = curl_multi_perform(multi->Handle(), &running); code != CURLM_OK)
          throw CurlError(std::string("libcurl failed: ") + curl_multi_strerror(code));
        if (running == 0) {
          int left = 0;
          CURLcode result = CURLE_OK;
          while (CURLMsg* message = curl_multi_info_read(multi->Handle(), &left))
            if (message->msg == CURLMSG_DONE) result = message->data.result;
          return Ended(result);
        }
        const auto now = Clock::now();
        if (now >= deadline || cancel) return;
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count();
        curl_multi_poll(multi->Handle(), nullptr, 0, static_cast<int>(std::max<long long>(1, wait)), nullptr);
      }
    } catch (const CurlError& error) {
      Fail(std::make_exception_ptr(DownloadError(DownloadFailure::Connection, name + ": " + error.what())));
    } catch (...) {
      Fail(std::current_exception());
    }
  }
};

Download::Download(DownloadTarget target) : transfer_(std::make_shared<Transfer>()) {
  transfer_->name = (target.root / target.relative).string();
  total_ = target.size;
  transfer_->target = std::move(target);
}

std::shared_ptr<Download> Download::Start(DownloadTarget target) {
  if (!IsHttpUrl(target.url)) throw std::invalid_argument("A download needs an http or https URL, not \"" + target.url + "\"");
  if (!IsSha256Hex(target.sha256))
    throw std::invalid_argument("A download needs the file's SHA-256 as 64 lower-case hex digits, not \"" + target.sha256 + "\"");
  if (const std::string& error = CurlEasy::Start(); !error.empty()) throw CurlError(error);
  auto download = std::shared_ptr<Download>(new Download(std::move(target)));
  log::Info("Download: " + download->transfer_->name + " from " + download->transfer_->target.url + " (" +
            std::to_string(download->total_) + " bytes)");
  download->RunStep();
  return download;
}

Download::~Download() {
  // A step still on a worker holds the transfer; it stops at its next callback.
  if (transfer_) transfer_->cancel = true;
}

void Download::Cancel() {
  if (!finished_) transfer_->cancel = true;
}

// The worker holds the transfer only: the download itself is let go on the main thread,
// where its waiters resume. A download let go meanwhile has cancelled the transfer, which
// then ends at its next step, and that step's result finds no one.
void Download::RunStep() {
  mainthread::RunOnWorker([weak = weak_from_this(), transfer = transfer_] {
    transfer->Step();
    mainthread::Post([weak] {
      if (auto self = weak.lock()) self->AfterStep();
    });
  });
}

void Download::AfterStep() {
  const std::uint64_t received = transfer_->received;
  if (received != received_) {
    received_ = received;
    const int tenth = total_ ? static_cast<int>(received_ * 10 / total_) : 10;
    if (tenth > loggedTenth_) {
      loggedTenth_ = tenth;
      log::Info("Download: " + transfer_->name + " " + std::to_string(tenth * 10) + "% (" + std::to_string(received_) +
                " of " + std::to_string(total_) + " bytes)");
    }
    if (onProgress) onProgress(received_, total_);
  }
  if (!transfer_->finished) return RunStep();
  finished_ = true;
  if (transfer_->failure) {
    try {
      std::rethrow_exception(transfer_->failure);
    } catch (const std::exception& error) {
      log::Warning(std::string("Download: nothing installed: ") + error.what());
    }
    done_.SetException(transfer_->failure);
  } else {
    log::Info("Download: " + transfer_->name + " is in place (" + std::to_string(total_) + " bytes, SHA-256 checked)");
    done_.SetResult();
  }
}

}  // namespace platform
