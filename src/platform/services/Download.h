#pragma once
// Download: a file of known size and SHA-256 fetched over http(s) straight into its place
// beneath a root folder, never held in memory. The body streams into a FileReplacement's
// temporary while it is hashed; a dropped connection is resumed with a Range request a
// bounded number of times; the file replaces its target only when its size and hash are
// the declared ones. A mismatch, a short body or one longer than declared is refused, and
// a refused or cancelled download leaves no file and no temporary behind.
//
// The transfer runs on a platform worker in short steps, each handed back to the main
// thread, so a deterministic engine's frames keep pace with it and a cancel takes effect
// within a step. Everything public is main-thread only.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/async/CompletionSource.h"
#include "platform/async/Task.h"

namespace platform {

enum class DownloadFailure {
  Cancelled,   // Cancel was called
  Connection,  // no answer, an error status, or the connection dropped too often
  Damaged,     // the body was shorter or longer than declared, or its SHA-256 differs
};

class DownloadError : public std::runtime_error {
 public:
  DownloadError(DownloadFailure failure, const std::string& message) : std::runtime_error(message), failure_(failure) {}
  DownloadFailure Failure() const noexcept { return failure_; }

 private:
  DownloadFailure failure_;
};

struct DownloadTarget {
  std::string url;                  // http:// or https://
  std::filesystem::path root;       // the file goes beneath this folder
  std::filesystem::path relative;
  std::uint64_t size = 0;           // declared
  std::string sha256;               // declared, lower-case hex
};

class Download : public std::enable_shared_from_this<Download> {
 public:
  // Connections tried for one file, the first one included.
  static constexpr int kMaxAttempts = 5;
  // How long one step on the worker runs at most (besides the pause before a retry).
  static constexpr double kStepSeconds = 0.025;

  // Starts at once. Throws std::invalid_argument for a URL that is not http(s) or a
  // malformed hash, before anything is fetched.
  static std::shared_ptr<Download> Start(DownloadTarget target);
  Download(const Download&) = delete;
  Download& operator=(const Download&) = delete;
  ~Download();

  // Completes once the file is in place. Fails with DownloadError, or with
  // std::system_error naming the file when the storage fails.
  Task<> Finished() const { return done_.GetTask(); }
  // Ends the transfer at its next step; Finished then fails as Cancelled. Nothing happens
  // once it has finished.
  void Cancel();
  bool IsFinished() const noexcept { return finished_; }

  std::uint64_t Received() const noexcept { return received_; }
  std::uint64_t Total() const noexcept { return total_; }
  // Called on the main thread whenever Received changed, also with the last count.
  std::function<void(std::uint64_t received, std::uint64_t total)> onProgress;

  struct Transfer;

 private:
  explicit Download(DownloadTarget target);
  void RunStep();
  void AfterStep();

  std::shared_ptr<Transfer> transfer_;
  CompletionSource<void> done_;
  std::uint64_t received_ = 0;
  std::uint64_t total_ = 0;
  int loggedTenth_ = 0;
  bool finished_ = false;
};

}  // namespace platform
