#pragma once
// HashedFileCache: a folder of fetched files named by their SHA-256, within a byte cap.
// A file is stored only when its bytes have the size and hash asked for, written
// atomically (a temporary renamed into place), and a lookup checks them again, so that a
// file damaged on disk is dropped rather than used. Each lookup touches the file's
// modification time; over the cap the least recently used files go first. Safe from any
// thread.
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <span>
#include <string>

namespace platform {

class HashedFileCache {
 public:
  // Fetched pictures of a served catalogue: a few screens of icons and screenshots.
  static constexpr std::uint64_t kDefaultCapBytes = 64ull << 20;

  // `folder` is created when the first file is stored.
  explicit HashedFileCache(std::filesystem::path folder, std::uint64_t capBytes = kDefaultCapBytes);

  // The path of the file with this size and hash, when it is kept and still matches
  // (marked as used now). A kept file that no longer matches is removed.
  std::optional<std::filesystem::path> Find(const std::string& sha256, std::uint64_t size);
  // Keeps `bytes` as the file of `sha256` and returns its path, then trims the folder to
  // the cap (never the file just stored). Throws std::runtime_error naming what differs
  // when the bytes have another size or hash, and std::system_error when writing fails.
  std::filesystem::path Store(const std::string& sha256, std::uint64_t size, std::span<const std::uint8_t> bytes);

  std::uint64_t CapBytes() const noexcept { return cap_; }
  const std::filesystem::path& Folder() const noexcept { return folder_; }

 private:
  void MarkUsed(const std::filesystem::path& file);
  void Trim(const std::filesystem::path& keep);

  std::filesystem::path folder_;
  std::uint64_t cap_;
  std::mutex mutex_;
  std::filesystem::file_time_type lastUse_{};
};

}  // namespace platform
