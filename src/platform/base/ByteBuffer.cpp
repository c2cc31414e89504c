#include "platform/base/ByteBuffer.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

namespace platform {
namespace {

[[noreturn]] void Fail(int error, const fs::path& path, const char* step) {
  throw std::system_error(error, std::generic_category(), "cannot read " + path.string() + " (" + step + ")");
}

}  // namespace

// An open descriptor that closes itself unless it is released.
class ByteBuffer::OpenFile {
 public:
  explicit OpenFile(const fs::path& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
    if (fd_ < 0) Fail(errno, path, "opening");
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  ~OpenFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  int Fd() const noexcept { return fd_; }
  int Release() noexcept { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

namespace {

// The size of a regular file; anything else (a folder, a device, a pipe) is no file to read.
std::size_t RegularSize(int fd, const fs::path& path) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) Fail(errno, path, "reading its size");
  if (S_ISDIR(info.st_mode)) Fail(EISDIR, path, "a folder, not a file");
  if (!S_ISREG(info.st_mode)) Fail(EINVAL, path, "not a regular file");
  return static_cast<std::size_t>(info.st_size);
}

// Reads up to `size` bytes; a file that shrank meanwhile gives what is there.
std::vector<std::uint8_t> ReadWhole(int fd, std::size_t size, const fs::path& path) {
  std::vector<std::uint8_t> bytes(size);
  std::size_t done = 0;
  while (done < size) {
    ssize_t got = ::read(fd, bytes.data() + done, size - done);
    if (got < 0) {
      if (errno == EINTR) continue;
      Fail(errno, path, "reading");
    }
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  bytes.resize(done);
  return bytes;
}

}  // namespace

ByteBuffer::ByteBuffer(std::vector<std::uint8_t> bytes) noexcept
    : owned_(std::move(bytes)), data_(owned_.data()), size_(owned_.size()) {}

ByteBuffer::ByteBuffer(ByteBuffer&& other) noexcept { Adopt(other); }

ByteBuffer& ByteBuffer::operator=(ByteBuffer&& other) noexcept {
  if (this != &other) {
    Reset();
    Adopt(other);
  }
  return *this;
}

ByteBuffer::~ByteBuffer() { Reset(); }

void ByteBuffer::Adopt(ByteBuffer& other) noexcept {
  owned_ = std::move(other.owned_);
  mapping_ = std::exchange(other.mapping_, nullptr);
  fd_ = std::exchange(other.fd_, -1);
  size_ = std::exchange(other.size_, 0);
  data_ = mapping_ ? std::exchange(other.data_, nullptr) : owned_.data();
  other.data_ = nullptr;
  other.owned_.clear();
}

void ByteBuffer::Reset() noexcept {
  if (mapping_) ::munmap(mapping_, size_);
  if (fd_ >= 0) ::close(fd_);
  mapping_ = nullptr;
  fd_ = -1;
  std::vector<std::uint8_t>().swap(owned_);
  data_ = nullptr;
  size_ = 0;
}

ByteBuffer ByteBuffer::ReadFile(const fs::path& path) {
  OpenFile file(path);
  const std::size_t size = RegularSize(file.Fd(), path);
  if (size >= kMapThreshold) return Map(file, size, path);
  return ByteBuffer(ReadWhole(file.Fd(), size, path));
}

ByteBuffer ByteBuffer::MapFile(const fs::path& path) {
  OpenFile file(path);
  const std::size_t size = RegularSize(file.Fd(), path);
  if (size == 0) return ByteBuffer();
  return Map(file, size, path);
}

ByteBuffer ByteBuffer::Map(OpenFile& file, std::size_t size, const fs::path& path) {
  void* mapping = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, file.Fd(), 0);
  if (mapping == MAP_FAILED) Fail(errno, path, "mapping");
  // Readers go front to back: read ahead generously, drop what was read when memory is short.
  ::madvise(mapping, size, MADV_SEQUENTIAL);
  ::posix_fadvise(file.Fd(), 0, 0, POSIX_FADV_SEQUENTIAL);
  ByteBuffer buffer;
  buffer.mapping_ = mapping;
  buffer.fd_ = file.Release();
  buffer.data_ = static_cast<const std::uint8_t*>(mapping);
  buffer.size_ = size;
  return buffer;
}

bool operator==(const ByteBuffer& a, const ByteBuffer& b) noexcept {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size()) == 0);
}

bool operator==(const ByteBuffer& a, const std::vector<std::uint8_t>& b) noexcept {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size()) == 0);
}

}  // namespace platform
