#pragma once
// ByteBuffer: the bytes of a file read whole, as one contiguous, read-only span. They live
// either in owned memory or in a read-only mapping of a local file, so a large local file
// is never copied into memory to be read; readers see the same span either way.
//
// NOTE: a mapping shows the file as it is on disk. A mapped file must not be truncated
// while its buffer lives: touching a page past the new end raises SIGBUS. Only local reads
// map (WebRequest of a path or file:// URL, which the app uses for its streaming assets,
// read-only app data), only files of kMapThreshold or more, besides the UI font (a system
// file, which a package upgrade replaces by rename), and the platform's own writer
// copies from the file's descriptor (File::WriteAllBytes), where a truncation is a short
// copy and a clear error rather than a signal. A file replaced by rename, as an atomic
// update does, is harmless: the mapping keeps the old file.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "platform/base/OpenBeneath.h"

namespace platform {

class ByteBuffer {
 public:
  // Files at least this large are mapped by ReadFile; smaller ones are read into memory.
  static constexpr std::size_t kMapThreshold = 1u << 20;

  ByteBuffer() = default;
  // Takes ownership of `bytes`; nothing is copied.
  ByteBuffer(std::vector<std::uint8_t> bytes) noexcept;  // NOLINT: converting on purpose
  ByteBuffer(ByteBuffer&& other) noexcept;
  ByteBuffer& operator=(ByteBuffer&& other) noexcept;
  ByteBuffer(const ByteBuffer&) = delete;
  ByteBuffer& operator=(const ByteBuffer&) = delete;
  ~ByteBuffer();

  // Reads the regular file at `path` whole: mapped read-only when it holds at least
  // kMapThreshold bytes, else read into owned memory of exactly its size. It is opened
  // without blocking, so a FIFO or device is refused rather than waited on. Throws
  // std::system_error naming the file (a folder is EISDIR, a FIFO or device EINVAL);
  // nothing is left open then.
  static ByteBuffer ReadFile(const std::filesystem::path& path);
  // ReadFile of `relative` beneath the folder `root`, which the name may not leave, also
  // not through a link (see OpenBeneath). Throws std::system_error naming the file.
  static ByteBuffer ReadFileBeneath(const std::filesystem::path& root, const std::filesystem::path& relative);
  // Maps the regular file at `path` read-only whatever its size (an empty file gives an
  // empty, unmapped buffer). Throws as ReadFile does.
  static ByteBuffer MapFile(const std::filesystem::path& path);

  const std::uint8_t* data() const noexcept { return data_; }
  std::size_t size() const noexcept { return size_; }
  bool empty() const noexcept { return size_ == 0; }
  const std::uint8_t* begin() const noexcept { return data_; }
  const std::uint8_t* end() const noexcept { return data_ + size_; }
  std::span<const std::uint8_t> Span() const noexcept { return {data_, size_}; }

  // True when the bytes are a mapping of a file rather than owned memory.
  bool IsMapped() const noexcept { return mapping_ != nullptr; }
  // The mapped file's descriptor, open for reading while the buffer lives (so a writer can
  // copy file to file in the kernel); -1 for owned memory. The buffer keeps ownership.
  int SourceFd() const noexcept { return fd_; }
  // The owned memory the buffer holds (at least size()); 0 for a mapping.
  std::size_t Reserved() const noexcept { return owned_.capacity(); }
  // A copy of the bytes in owned memory.
  std::vector<std::uint8_t> ToVector() const { return {begin(), end()}; }

  // Frees the memory or the mapping; the buffer is empty afterwards.
  void Reset() noexcept;

  friend bool operator==(const ByteBuffer& a, const ByteBuffer& b) noexcept;
  friend bool operator==(const ByteBuffer& a, const std::vector<std::uint8_t>& b) noexcept;

 private:
  static ByteBuffer Read(OpenedFile file, const std::filesystem::path& path);
  static ByteBuffer Map(FileDescriptor fd, std::size_t size, const std::filesystem::path& path);
  void Adopt(ByteBuffer& other) noexcept;

  std::vector<std::uint8_t> owned_;
  void* mapping_ = nullptr;
  int fd_ = -1;
  const std::uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace platform
