/*
 * Compares each item's files with those on disk and builds a second document from the items that
 * can be shown. FileCheck answers for one file and remembers the answer for the rest of the call;
 * WithLocalFiles turns these answers into kept items, skipped lines and remoteFiles. When nothing
 * was skipped or left to fetch, the caller gets its own document back.
 */
#include "content/CatalogueFiles.h"

#include <map>
#include <optional>
#include <string>

#include "platform/base/ByteBuffer.h"
#include "platform/base/Log.h"
#include "platform/services/Signature.h"

namespace {

// Why the file cannot be used, or nothing when it matches.
class FileCheck {
 public:
  explicit FileCheck(const std::filesystem::path& assets) : assets_(assets) {}

  // The key joins path and hash, so one path listed with two hashes is checked for each. Failures
  // are remembered as well as matches.
  std::optional<std::string> Problem(const std::string& path, const CatalogueFile& file) {
    auto [known, added] = seen_.try_emplace(path + "\n" + file.sha256.Hex());
    if (added) known->second = Check(path, file);
    return known->second;
  }

 private:
  std::optional<std::string> Check(const std::string& path, const CatalogueFile& file) const {
    const auto where = assets_ / path;
    std::error_code error;
    const auto size = std::filesystem::file_size(where, error);
    if (error || !std::filesystem::is_regular_file(where, error))
      return "its file \"" + path + "\" is not among the app's files";
    // Size goes before hash because it needs no reading; the hash loads the whole file into
    // memory.
    if (size != file.size) return "its file \"" + path + "\" has another size than the document gives";
    try {
      const auto bytes = platform::ByteBuffer::ReadFile(where);
      if (platform::Sha256Hex(bytes.Span()) != file.sha256.Hex())
        return "its file \"" + path + "\" has another SHA-256 than the document gives";
    } catch (const std::exception& failure) {
      return "its file \"" + path + "\" cannot be read: " + failure.what();
    }
    return std::nullopt;
  }

  // A reference, so the path given to the constructor must outlive the check.
  const std::filesystem::path& assets_;
  std::map<std::string, std::optional<std::string>> seen_;
};

}  // namespace

bool IsFetchedWhenServed(std::string_view path) {
  return path.starts_with("streaming/") || path.starts_with("images/");
}

std::shared_ptr<const CatalogueDocument> WithLocalFiles(std::shared_ptr<const CatalogueDocument> document,
                                                        const std::filesystem::path& assets, std::string_view origin,
                                                        bool served) {
  FileCheck check(assets);
  auto result = std::make_shared<CatalogueDocument>();
  // The result starts empty, so a field added to CatalogueDocument must be copied here too, or it
  // is lost as soon as one item changes.
  result->version = document->version;
  result->expires = document->expires;
  result->strings = document->strings;
  result->skipped = document->skipped;
  bool changed = false;
  auto filter = [&](const std::vector<CatalogueItem>& items, std::vector<CatalogueItem>& kept, const char* kind) {
    for (std::size_t i = 0; i < items.size(); ++i) {
      std::optional<std::string> problem;
      // Held back until all the item's files have passed, so that a skipped item adds nothing to
      // remoteFiles.
      std::vector<std::pair<std::string, CatalogueFile>> fetched;
      for (const auto& [path, file] : items[i].files) {
        if (!(problem = check.Problem(path, file))) continue;
        // Leaving the loop with `problem` still set is what skips the item; a file that can be
        // fetched clears it below.
        if (!served || !IsFetchedWhenServed(path)) break;
        fetched.emplace_back(path, file);
        problem.reset();
      }
      if (problem) {
        const std::string line = std::string(kind) + " " + items[i].id + ": " + *problem;
        platform::log::Warning(std::string(origin) + ": skipped " + line);
        result->skipped.push_back(line);
        changed = true;
        continue;
      }
      for (auto& [path, file] : fetched) {
        result->remoteFiles.insert_or_assign(path, file);
        changed = true;
      }
      kept.push_back(items[i]);
    }
  };
  filter(document->mods, result->mods, "mods");
  filter(document->skins, result->skins, "skins");
  if (!changed) return document;
  return result;
}
