/*
 * Keeps files under their own hash, with modification times as the record of use that trimming
 * sorts by. Store checks the bytes, then writes, stamps and trims; Find checks the file on disk
 * again before it stamps it and gives out the path. Both hold mutex_ while they touch the folder
 * and lastUse_; MarkUsed and Trim take no lock themselves and rely on that.
 */
#include "platform/services/HashedFileCache.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/base/ByteBuffer.h"
#include "platform/base/Log.h"
#include "platform/services/File.h"
#include "platform/services/Signature.h"

namespace platform {

HashedFileCache::HashedFileCache(std::filesystem::path folder, std::uint64_t capBytes)
    : folder_(std::move(folder)), cap_(capBytes) {}

void HashedFileCache::MarkUsed(const std::filesystem::path& file) {
  // Strictly later than the last use, so that uses within one clock tick still keep their order.
  auto now = std::filesystem::file_time_type::clock::now();
  if (now <= lastUse_) now = lastUse_ + std::chrono::microseconds(1);
  lastUse_ = now;
  std::error_code ignored;
  // A failed stamp is ignored: the file stays usable and merely keeps its older place in the
  // trimming order.
  std::filesystem::last_write_time(file, now, ignored);
}

std::optional<std::filesystem::path> HashedFileCache::Find(const std::string& sha256, std::uint64_t size) {
  // The hash becomes a file name, so anything else is turned away before a path is built from it.
  if (!IsSha256Hex(sha256)) return std::nullopt;
  std::lock_guard lock(mutex_);
  const auto file = folder_ / sha256;
  std::error_code error;
  // symlink_status does not follow links, so a link counts as not kept, like a missing file, and
  // is left alone.
  if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(file, error))) return std::nullopt;
  // The size is compared first, which spares reading and hashing a file that cannot match.
  bool matches = std::filesystem::file_size(file, error) == size && !error;
  if (matches) {
    try {
      matches = Sha256Hex(ByteBuffer::ReadFile(file).Span()) == sha256;
    } catch (const std::exception&) {
      // A file that cannot be read is treated as damaged and removed below.
      matches = false;
    }
  }
  if (!matches) {
    log::Warning("Picture cache: " + file.string() + " no longer matches its hash; removed");
    std::filesystem::remove(file, error);
    return std::nullopt;
  }
  MarkUsed(file);
  return file;
}

std::filesystem::path HashedFileCache::Store(const std::string& sha256, std::uint64_t size,
                                             std::span<const std::uint8_t> bytes) {
  if (!IsSha256Hex(sha256)) throw std::runtime_error("\"" + sha256 + "\" is not a SHA-256");
  if (bytes.size() != size)
    throw std::runtime_error(sha256 + ": " + std::to_string(bytes.size()) + " bytes; the catalogue gives " +
                             std::to_string(size));
  // Hashing is done before the lock is taken, so a large file does not hold up other threads.
  if (const std::string actual = Sha256Hex(bytes); actual != sha256)
    throw std::runtime_error(sha256 + ": its SHA-256 is " + actual);
  std::lock_guard lock(mutex_);
  std::filesystem::create_directories(folder_);
  File::WriteAllBytesBeneath(folder_, sha256, ByteBuffer(std::vector<std::uint8_t>(bytes.begin(), bytes.end())));
  const auto file = folder_ / sha256;
  MarkUsed(file);
  // The new file is named as the one to keep, so it stays even when it alone exceeds the cap.
  Trim(file);
  return file;
}

void HashedFileCache::Trim(const std::filesystem::path& keep) {
  struct Kept {
    std::filesystem::file_time_type used;
    std::uint64_t size;
    std::filesystem::path file;
  };
  std::vector<Kept> files;
  std::uint64_t total = 0;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder_, error)) {
    std::error_code each;
    // Files not named by a hash are neither counted towards the cap nor removed.
    if (!entry.is_regular_file(each) || !IsSha256Hex(entry.path().filename().string())) continue;
    const auto size = entry.file_size(each);
    const auto used = entry.last_write_time(each);
    if (each) continue;
    files.push_back({used, size, entry.path()});
    total += size;
  }
  std::sort(files.begin(), files.end(), [](const Kept& a, const Kept& b) { return a.used < b.used; });
  for (const auto& oldest : files) {
    // With a cap of 64 and files of 30, 20 and 25, oldest first, the total of 75 falls to 45 after
    // one removal and the loop stops.
    if (total <= cap_) break;
    if (oldest.file == keep) continue;
    // Only a removal that happened lowers the total; after a failed one the next oldest file is
    // tried.
    if (std::filesystem::remove(oldest.file, error)) total -= oldest.size;
  }
}

}  // namespace platform
