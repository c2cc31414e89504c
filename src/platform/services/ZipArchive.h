#pragma once
// ZipArchive: a read-only look inside a zip file (through libzip) without unpacking it. The
// directory is checked against limits before any entry is read, so an archive that claims
// absurd counts or sizes is refused without being read whole.
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

struct zip;

namespace platform {

// An archive that cannot be opened or read; the message names the file and the reason.
class ZipError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct ZipLimits {
  std::uint64_t maxEntries = 20000;
  std::uint64_t maxEntrySize = std::uint64_t{256} << 20;  // uncompressed, as the directory says
  std::uint64_t maxTotalSize = std::uint64_t{1} << 30;
};

struct ZipEntry {
  std::string name;  // as stored: folders end in '/'
  std::uint64_t size = 0;
  std::uint64_t compressedSize = 0;
};

class ZipArchive {
 public:
  // Opens `file` and reads its directory (checking local headers against it). Throws
  // ZipError when the file is no zip, is inconsistent, or exceeds `limits`.
  explicit ZipArchive(const std::filesystem::path& file, ZipLimits limits = {});
  ~ZipArchive();
  ZipArchive(const ZipArchive&) = delete;
  ZipArchive& operator=(const ZipArchive&) = delete;

  const std::vector<ZipEntry>& Entries() const noexcept { return entries_; }
  // The index of the entry named exactly `name`, or -1.
  long Find(const std::string& name) const;
  // Entry `index` uncompressed. Throws ZipError when it is larger than `maxBytes` (read no
  // further than that), or cannot be decompressed or fails its checksum.
  std::string Read(std::size_t index, std::size_t maxBytes);
  // Reads entry `index` through in small pieces, keeping nothing, so that its data and
  // checksum are proven sound. Throws ZipError as Read does.
  void Verify(std::size_t index);

 private:
  std::string Pass(std::size_t index, std::size_t maxBytes, bool keep);

  std::string file_;
  zip* zip_ = nullptr;
  std::vector<ZipEntry> entries_;
};

}  // namespace platform
