#include "platform/base/BoundedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstdint>
#include <cstring>

namespace platform {
namespace {

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int Get() const noexcept { return fd_; }

 private:
  int fd_;
};

[[noreturn]] void Fail(const std::filesystem::path& file, const std::string& problem) {
  throw BoundedInputError(file.string(), problem);
}

// Opens `file` for reading and checks it as every bounded read does; answers its size.
std::size_t OpenChecked(const std::filesystem::path& file, std::size_t maxBytes, Descriptor& fd) {
  if (fd.Get() < 0) Fail(file, std::string("cannot be read (") + std::strerror(errno) + ")");
  struct stat info {};
  if (::fstat(fd.Get(), &info) != 0) Fail(file, std::string("cannot be read (") + std::strerror(errno) + ")");
  if (!S_ISREG(info.st_mode)) Fail(file, "not a regular file (a folder, device or pipe cannot be read whole)");
  if (static_cast<std::uintmax_t>(info.st_size) > maxBytes)
    Fail(file, "too large: " + std::to_string(info.st_size) + " bytes, at most " + std::to_string(maxBytes) + " allowed");
  return static_cast<std::size_t>(info.st_size);
}

// O_NONBLOCK: opening a FIFO with no writer must not wait for one.
int OpenForReading(const std::filesystem::path& file) {
  return ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
}

// Reads into `into` until it holds `size` bytes or the file ends; answers the bytes read.
std::size_t ReadInto(const Descriptor& fd, const std::filesystem::path& file, char* into, std::size_t size) {
  std::size_t filled = 0;
  while (filled < size) {
    ssize_t got = ::read(fd.Get(), into + filled, size - filled);
    if (got < 0) {
      if (errno == EINTR) continue;
      Fail(file, std::string("cannot be read (") + std::strerror(errno) + ")");
    }
    if (got == 0) break;
    filled += static_cast<std::size_t>(got);
  }
  return filled;
}

}  // namespace

std::string ReadBoundedFileStart(const std::filesystem::path& file, std::size_t maxBytes, std::size_t count) {
  Descriptor fd(OpenForReading(file));
  std::string content(std::min(OpenChecked(file, maxBytes, fd), count), '\0');
  content.resize(ReadInto(fd, file, content.data(), content.size()));
  return content;
}

std::string ReadBoundedFile(const std::filesystem::path& file, std::size_t maxBytes) {
  Descriptor fd(OpenForReading(file));
  std::string content(OpenChecked(file, maxBytes, fd), '\0');
  std::size_t filled = 0;
  for (;;) {
    // One byte past the cap tells a file that grew while it was read.
    if (filled == content.size()) {
      if (content.size() > maxBytes) Fail(file, "too large: more than " + std::to_string(maxBytes) + " bytes");
      content.resize(std::min(maxBytes + 1, content.size() + 4096));
    }
    filled += ReadInto(fd, file, content.data() + filled, content.size() - filled);
    if (filled < content.size()) break;  // the file ended
  }
  content.resize(filled);
  return content;
}

}  // namespace platform
