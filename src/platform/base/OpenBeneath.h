#pragma once
// Opening files beneath a root folder. The folders the app reads from and writes into
// (streaming assets, persistent data, pictures) may hold links put there by someone else;
// a name inside such a folder must never reach a file outside it, whatever links lie on
// the way. The kernel resolves the name beneath the root (openat2 with RESOLVE_BENEATH);
// where it cannot (older kernels), the name is walked one folder at a time and every link
// on the way is refused. Safe on any thread.
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <utility>

namespace platform {

// An open descriptor that closes itself.
class FileDescriptor {
 public:
  FileDescriptor() = default;
  explicit FileDescriptor(int fd) noexcept : fd_(fd) {}
  FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  FileDescriptor& operator=(FileDescriptor&& other) noexcept;
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor();

  int Get() const noexcept { return fd_; }
  bool IsOpen() const noexcept { return fd_ >= 0; }
  int Release() noexcept { return std::exchange(fd_, -1); }

 private:
  int fd_ = -1;
};

// Opens `relative` beneath the folder `root` with open(2) `flags` (and `mode` for a file
// it creates). The root itself is trusted and opened as given; `relative` must be
// relative and may not climb out of it, nor lead out of it through a link (links that
// stay inside are followed by the kernel; the fallback walk refuses every link). Throws
// std::system_error whose message names root/relative and the reason: EXDEV for a name
// or link that leaves the root, ELOOP for a link the walk refuses, else open's own error.
FileDescriptor OpenBeneath(const std::filesystem::path& root, const std::filesystem::path& relative, int flags,
                           mode_t mode = 0);

// The folder `relative` beneath `root` (empty: the root itself), opened to work in with
// the *at() calls. With `create`, missing folders are made on the way (mode 0777 less the
// umask), never through a link. Throws as OpenBeneath does.
FileDescriptor OpenFolderBeneath(const std::filesystem::path& root, const std::filesystem::path& relative,
                                 bool create);

// A regular file opened for reading beneath `root`, never blocking (a FIFO or a device
// opens without waiting and is then refused), with its size.
struct OpenedFile {
  FileDescriptor fd;
  std::uint64_t size = 0;
};
// Throws std::system_error naming the file: as OpenBeneath, EISDIR for a folder and
// EINVAL for anything else that is not a regular file.
OpenedFile OpenRegularBeneath(const std::filesystem::path& root, const std::filesystem::path& relative);
// The same for a file named by a path of its own (no root to stay beneath).
OpenedFile OpenRegular(const std::filesystem::path& file);

namespace detail {
// Makes OpenBeneath take the walk that older kernels need, for tests.
void UseWalkOnlyForTests(bool walkOnly) noexcept;
}  // namespace detail

}  // namespace platform
