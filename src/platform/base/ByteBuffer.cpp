/*
 * Loads a regular file into a buffer, by copy or by mapping, and releases whichever it holds.
 * ReadFile and ReadFileBeneath open the file and let Read choose by size, while MapFile goes to
 * Map for any file that isn't empty. A mapped buffer has mapping_ and fd_ set and owned_ empty;
 * otherwise mapping_ is null, fd_ is -1 and data_ follows owned_. Adopt and Reset keep those
 * fields in step.
 */
#include "platform/base/ByteBuffer.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <limits>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

namespace platform {
namespace {

[[noreturn]] void Fail(int error, const fs::path& path, const char* step) {
  throw std::system_error(error, std::generic_category(), "cannot read " + path.string() + " (" + step + ")");
}

// A size this build can hold in memory (a 32-bit build cannot map 4 GiB).
std::size_t Size(std::uint64_t size, const fs::path& path) {
  // With a 32-bit size_t, a size of 4294967296 would narrow to 0 in the cast and pass for an empty
  // file.
  if (size > std::numeric_limits<std::size_t>::max()) Fail(EFBIG, path, "reading its size");
  return static_cast<std::size_t>(size);
}

// Reads up to `size` bytes; a file that shrank meanwhile gives what is there.
std::vector<std::uint8_t> ReadWhole(int fd, std::size_t size, const fs::path& path) {
  std::vector<std::uint8_t> bytes(size);
  std::size_t done = 0;
  while (done < size) {
    // One read may return less than asked, so the loop continues from `done`; bytes appended after
    // the size was taken are left out.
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

// data_ and size_ are taken from owned_, not `bytes`, which relies on owned_ being declared before
// them.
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

// Overwrites the fields without releasing them, so this buffer must hold nothing: assignment calls
// Reset first.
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
  // Unmapping needs the length, so it comes before size_ is zeroed.
  if (mapping_) ::munmap(mapping_, size_);
  if (fd_ >= 0) ::close(fd_);
  mapping_ = nullptr;
  fd_ = -1;
  // Swapping with a temporary gives the capacity back; clear() would keep it.
  std::vector<std::uint8_t>().swap(owned_);
  data_ = nullptr;
  size_ = 0;
}

ByteBuffer ByteBuffer::ReadFile(const fs::path& path) { return Read(OpenRegular(path), path); }

ByteBuffer ByteBuffer::ReadFileBeneath(const fs::path& root, const fs::path& relative) {
  // The joined path only names the file in errors; the descriptor is already open.
  return Read(OpenRegularBeneath(root, relative), root / relative);
}

ByteBuffer ByteBuffer::MapFile(const fs::path& path) {
  OpenedFile file = OpenRegular(path);
  // mmap refuses a length of zero.
  if (file.size == 0) return ByteBuffer();
  return Map(std::move(file.fd), Size(file.size, path), path);
}

ByteBuffer ByteBuffer::Read(OpenedFile file, const fs::path& path) {
  const std::size_t size = Size(file.size, path);
  // 1048576 bytes are mapped, 1048575 are copied.
  if (size >= kMapThreshold) return Map(std::move(file.fd), size, path);
  return ByteBuffer(ReadWhole(file.fd.Get(), size, path));
}

ByteBuffer ByteBuffer::Map(FileDescriptor fd, std::size_t size, const fs::path& path) {
  void* mapping = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd.Get(), 0);
  if (mapping == MAP_FAILED) Fail(errno, path, "mapping");
  // Readers go front to back: read ahead generously, drop what was read when memory is short.
  ::madvise(mapping, size, MADV_SEQUENTIAL);
  ::posix_fadvise(fd.Get(), 0, 0, POSIX_FADV_SEQUENTIAL);
  ByteBuffer buffer;
  buffer.mapping_ = mapping;
  buffer.fd_ = fd.Release();
  buffer.data_ = static_cast<const std::uint8_t*>(mapping);
  buffer.size_ = size;
  return buffer;
}

bool operator==(const ByteBuffer& a, const ByteBuffer& b) noexcept {
  // An empty buffer may have null data, which memcmp must not be given even for zero bytes.
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size()) == 0);
}

bool operator==(const ByteBuffer& a, const std::vector<std::uint8_t>& b) noexcept {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size()) == 0);
}

}  // namespace platform
