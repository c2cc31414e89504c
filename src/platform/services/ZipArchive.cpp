/*
 * Opens a zip through libzip and copies its directory into memory while checking it against the
 * limits; name lookups then use that copy alone. Reading and verifying share one loop that
 * decompresses an entry in pieces and holds it to the size the directory gave. Failures found in
 * the archive become ZipError with the file's name in front.
 */
#include "platform/services/ZipArchive.h"

#include <zip.h>

#include <array>
#include <memory>

namespace platform {
namespace {

// Turns a zip_open error code into text; no archive handle exists then to ask. The text is copied
// into a string before zip_error_fini frees what it points to.
std::string CodeText(int code) {
  zip_error_t error;
  zip_error_init_with_code(&error, code);
  std::string text = zip_error_strerror(&error);
  zip_error_fini(&error);
  return text;
}

struct FileCloser {
  void operator()(zip_file_t* file) const { zip_fclose(file); }
};

}  // namespace

ZipArchive::ZipArchive(const std::filesystem::path& file, ZipLimits limits) : file_(file.string()) {
  int code = 0;
  zip_ = zip_open(file_.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
  if (!zip_) throw ZipError(file_ + ": not a readable zip archive: " + CodeText(code));
  // A constructor that throws gets no destructor call, so the handler below must discard the
  // handle itself.
  try {
    const zip_int64_t count = zip_get_num_entries(zip_, 0);
    if (count < 0) throw ZipError(file_ + ": the archive's directory cannot be read");
    if (static_cast<std::uint64_t>(count) > limits.maxEntries)
      throw ZipError(file_ + ": the archive claims " + std::to_string(count) + " entries, more than the " +
                     std::to_string(limits.maxEntries) + " allowed");
    std::uint64_t total = 0;
    entries_.reserve(static_cast<std::size_t>(count));
    for (zip_int64_t i = 0; i < count; ++i) {
      zip_stat_t stat;
      zip_stat_init(&stat);
      if (zip_stat_index(zip_, static_cast<zip_uint64_t>(i), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_NAME) ||
          !(stat.valid & ZIP_STAT_SIZE))
        throw ZipError(file_ + ": entry " + std::to_string(i) +
                       " of the directory cannot be read: " + zip_strerror(zip_));
      ZipEntry entry{stat.name, stat.size, (stat.valid & ZIP_STAT_COMP_SIZE) ? stat.comp_size : 0};
      if (entry.size > limits.maxEntrySize)
        throw ZipError(file_ + ": the entry \"" + entry.name + "\" claims " + std::to_string(entry.size) +
                       " bytes, more than the " + std::to_string(limits.maxEntrySize) + " allowed");
      // Each size has passed the entry limit before it is added. With the default limits, four
      // entries of 256 MiB just fit the 1 GiB total and one more byte is refused.
      total += entry.size;
      if (total > limits.maxTotalSize)
        throw ZipError(file_ + ": the entries claim more than the " + std::to_string(limits.maxTotalSize) +
                       " bytes allowed in all");
      entries_.push_back(std::move(entry));
    }
  } catch (...) {
    zip_discard(zip_);
    throw;
  }
}

ZipArchive::~ZipArchive() { zip_discard(zip_); }

// Compares in directory order, so the first of two equal names wins.
long ZipArchive::Find(const std::string& name) const {
  for (std::size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].name == name) return static_cast<long>(i);
  return -1;
}

std::string ZipArchive::Read(std::size_t index, std::size_t maxBytes) { return Pass(index, maxBytes, true); }

// Passing the entry's own size as the cap leaves only the directory's size to hold the data to.
void ZipArchive::Verify(std::size_t index) { Pass(index, static_cast<std::size_t>(entries_.at(index).size), false); }

std::string ZipArchive::Pass(std::size_t index, std::size_t maxBytes, bool keep) {
  const ZipEntry& entry = entries_.at(index);
  const std::string where = file_ + ": the entry \"" + entry.name + "\"";
  // Refused before opening, so nothing is decompressed for an entry that is too large.
  if (entry.size > maxBytes)
    throw ZipError(where + " holds " + std::to_string(entry.size) + " bytes, more than the " +
                   std::to_string(maxBytes) + " expected");
  std::unique_ptr<zip_file_t, FileCloser> file(zip_fopen_index(zip_, index, 0));
  if (!file) throw ZipError(where + " cannot be opened: " + zip_strerror(zip_));
  std::string data;
  std::array<char, 64 * 1024> buffer;
  std::uint64_t seen = 0;
  // Runs until libzip reports the end, where it also compares the checksum. An entry of 100000
  // bytes may arrive as 65536, then 34464, then 0.
  for (;;) {
    const zip_int64_t got = zip_fread(file.get(), buffer.data(), buffer.size());
    if (got < 0) throw ZipError(where + " is damaged: " + zip_file_strerror(file.get()));
    if (got == 0) break;
    seen += static_cast<std::uint64_t>(got);
    // The directory's size is what the limits were checked against; data past it is a lie.
    if (seen > entry.size || seen > maxBytes) throw ZipError(where + " holds more data than its directory says");
    if (keep) data.append(buffer.data(), static_cast<std::size_t>(got));
  }
  if (seen != entry.size) throw ZipError(where + " holds less data than its directory says");
  return data;
}

}  // namespace platform
