/*
 * Lists the add-on files directly inside a folder, hashes them and matches the hashes against
 * catalogue items. ForEachAddon walks the folder for both List, which stops at names and stat
 * data, and Scan, which adds hashes from the cache or the file. Refresh runs Scan on a worker,
 * then swaps the result in and raises changed_ if the list differs. Find and StateOf answer from
 * that stored list, so they find nothing before a refresh has completed.
 */
#include "content/InstalledMods.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <stdexcept>
#include <system_error>
#include <unordered_map>
#include <utility>

#include "platform/async/Background.h"
#include "platform/base/ByteBuffer.h"
#include "platform/base/EngineContext.h"
#include "platform/base/Log.h"
#include "platform/base/OpenBeneath.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneValue.h"
#include "platform/services/AppPaths.h"
#include "platform/services/Signature.h"

namespace {

// Changes only ASCII letters, whatever the locale; the bytes of other characters pass through.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EndsWithNoCase(std::string_view text, std::string_view suffix) {
  if (text.size() < suffix.size()) return false;
  return std::equal(suffix.begin(), suffix.end(), text.end() - static_cast<std::ptrdiff_t>(suffix.size()),
                    [](char a, char b) { return Lower(a) == Lower(b); });
}

std::system_error FolderError(int error, const std::filesystem::path& folder, std::string_view what) {
  return std::system_error(error, std::generic_category(), std::string(what) + " \"" + folder.string() + "\"");
}

// The hash of one listed file, or empty (logged) when it cannot be read now.
std::string HashOf(const std::filesystem::path& folder, const std::string& name) {
  // An exception leaving here would end the whole walk, so one unreadable file costs only its own
  // hash.
  try {
    platform::ByteBuffer bytes = platform::ByteBuffer::ReadFileBeneath(folder, name);
    return platform::Sha256Hex(bytes.Span());
  } catch (const std::exception& error) {
    platform::log::Warning(std::string("An installed add-on could not be read: ") + error.what());
    return {};
  }
}

}  // namespace

InstalledMods& InstalledMods::Current() {
  return platform::EngineContext::Current().Objects().GetOrAdd<InstalledMods>(
      [] { return std::make_shared<InstalledMods>(); });
}

bool InstalledMods::IsAddonName(std::string_view name) {
  if (name.empty() || name.front() == '.') return false;
  // The explicit length 3 keeps the NUL in the set; without it the literal would end before the
  // NUL.
  if (name.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos) return false;
  return (EndsWithNoCase(name, ".mcaddon") && name.size() > 8) || (EndsWithNoCase(name, ".mcpack") && name.size() > 7);
}

namespace {

// Calls `each(dir, name, stat)` for every add-on of `folder` that is a regular file, not a
// link. A folder that does not exist lists nothing.
template <class Each>
void ForEachAddon(const std::filesystem::path& folder, Each each) {
  platform::FileDescriptor dir;
  try {
    dir = platform::OpenFolderBeneath(folder, {}, false);
  } catch (const std::system_error& error) {
    // Only a missing folder counts as empty. Other errors go on to the caller, so Refresh keeps
    // its old list instead of showing an empty one.
    if (error.code() == std::errc::no_such_file_or_directory) return;
    throw;
  }
  // readdir takes a descriptor of its own over; the kept one serves fstatat.
  const int listed = ::dup(dir.Get());
  if (listed < 0) throw FolderError(errno, folder, "cannot list the data folder");
  // A successful fdopendir owns the duplicated descriptor, so closedir releases both, also when
  // `each` throws.
  std::unique_ptr<DIR, int (*)(DIR*)> stream(::fdopendir(listed), &::closedir);
  if (!stream) {
    // A failed fdopendir leaves the descriptor with the caller, so it is closed here; errno is
    // saved first because close may overwrite it.
    const int error = errno;
    ::close(listed);
    throw FolderError(error, folder, "cannot list the data folder");
  }
  while (const dirent* entry = ::readdir(stream.get())) {
    const std::string name = entry->d_name;
    if (!InstalledMods::IsAddonName(name)) continue;
    struct stat info {};
    // With AT_SYMLINK_NOFOLLOW a link is described as itself and fails S_ISREG. A file that
    // vanished after readdir named it fails fstatat and is skipped as well.
    if (::fstatat(dir.Get(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode)) continue;
    each(name, info);
  }
}

InstalledFile FileOf(const std::string& name, const struct stat& info) {
  InstalledFile file;
  file.name = name;
  file.size = static_cast<std::uint64_t>(info.st_size);
  file.modified = static_cast<std::int64_t>(info.st_mtim.tv_sec);
  return file;
}

// readdir promises no order. Refresh compares the old and new lists position by position, so
// without sorting an unchanged folder could look changed.
void SortByName(std::vector<InstalledFile>& files) {
  std::sort(files.begin(), files.end(), [](const InstalledFile& a, const InstalledFile& b) { return a.name < b.name; });
}

}  // namespace

std::vector<InstalledFile> InstalledMods::List(const std::filesystem::path& folder) {
  std::vector<InstalledFile> files;
  ForEachAddon(folder, [&](const std::string& name, const struct stat& info) { files.push_back(FileOf(name, info)); });
  SortByName(files);
  return files;
}

std::vector<InstalledFile> InstalledMods::Scan(const std::filesystem::path& folder, HashCache& cache) {
  std::vector<InstalledFile> files;
  // Collects only the files met in this walk, so entries for removed or altered files drop out.
  HashCache kept;
  ForEachAddon(folder, [&](const std::string& name, const struct stat& info) {
    InstalledFile file = FileOf(name, info);
    // Nanoseconds tell apart two writes of equal size within one second: 12 s and 5 ns give
    // 12000000005. The cast comes first so that the product is computed in 64 bits.
    HashKey key{name, file.size, static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
    auto found = cache.find(key);
    file.sha256 = found != cache.end() ? found->second : HashOf(folder, name);
    // An unreadable file is not cached, so the next scan tries it again.
    if (!file.sha256.empty()) kept.emplace(std::move(key), file.sha256);
    files.push_back(std::move(file));
  });
  // Reached only when the walk completes; if it throws, the caller's cache is unchanged.
  cache = std::move(kept);
  SortByName(files);
  return files;
}

void InstalledMods::RegisterList(platform::ComponentRegistry& registry) {
  registry.RegisterInstanceList("installed", [](const std::filesystem::path&) {
    using platform::SceneValue;
    SceneValue::Array rows;
    // List rather than Scan: building the rows reads no file contents.
    for (const InstalledFile& file : List(platform::AppPaths::PersistentDataPath())) {
      SceneValue::Members fields{{"_fileName", SceneValue::String(file.name)},
                                 {"_size", SceneValue::Integer(static_cast<std::int64_t>(file.size))},
                                 {"_modified", SceneValue::Integer(file.modified)}};
      SceneValue::Members component{{"InstalledModRow", SceneValue::MakeObject(std::move(fields))}};
      SceneValue::Members overrides{{"row", SceneValue::MakeObject(std::move(component))}};
      // The id is the row's position, starting at "installed-0", so the ids of later files shift
      // when an earlier one is removed.
      rows.push_back(SceneValue::MakeObject({{"id", SceneValue::String("installed-" + std::to_string(rows.size()))},
                                             {"name", SceneValue::String(file.name)},
                                             {"prefab", SceneValue::String("InstalledModRow")},
                                             {"overrides", SceneValue::MakeObject(std::move(overrides))}}));
    }
    return std::make_shared<const SceneValue>(SceneValue::MakeArray(std::move(rows)));
  });
}

const InstalledFile* InstalledMods::Find(std::string_view name) const {
  // The match is exact, case included. The pointer leads into files_, so do not keep it across a
  // Refresh or Remove.
  for (const InstalledFile& file : files_)
    if (file.name == name) return &file;
  return nullptr;
}

InstalledState InstalledMods::StateOf(const CatalogueItem& item, std::string_view modPath) const {
  const InstalledFile* file = Find(modPath);
  if (!file) return InstalledState::None;
  const auto digest = platform::Sha256Digest::OfHex(file->sha256);
  if (!digest) return InstalledState::None;  // not read
  // The current hash is tested before the earlier ones, so a hash found in both counts as
  // Installed. A file with the right name but an unknown hash ends as None.
  if (const CatalogueFile* addon = StreamingFileOf(item, modPath); addon && addon->sha256 == *digest)
    return InstalledState::Installed;
  if (std::find(item.earlier.begin(), item.earlier.end(), *digest) != item.earlier.end())
    return InstalledState::Update;
  return InstalledState::None;
}

platform::Task<> InstalledMods::Refresh() {
  const std::uint64_t generation = ++generation_;
  // The worker hashes into a copy, so the main thread never shares the cache with it. A
  // failed scan comes back as its message rather than as an error thrown into this frame.
  struct Scanned {
    std::vector<InstalledFile> files;
    std::shared_ptr<HashCache> cache;
    std::string error;
  };
  platform::Task<Scanned> scan = platform::RunInBackground(
      [folder = platform::AppPaths::PersistentDataPath(), cache = std::make_shared<HashCache>(*cache_)]() {
        Scanned scanned;
        try {
          scanned.files = Scan(folder, *cache);
          scanned.cache = cache;
        } catch (const std::exception& error) {
          scanned.error = error.what();
        }
        return scanned;
      });
  Scanned scanned = co_await std::move(scan);
  if (!scanned.error.empty()) {
    platform::log::Error("The installed add-ons could not be listed: " + scanned.error);
    co_return;
  }
  // If a second refresh starts while the first is scanning, generation_ is 2 when the first
  // resumes with 1, and its result is dropped.
  if (generation != generation_) co_return;
  cache_ = std::move(scanned.cache);
  // Requiring known_ makes the first completed refresh raise the event even for an empty folder,
  // which would otherwise equal the empty initial list.
  const bool same = known_ && scanned.files.size() == files_.size() &&
                    std::equal(scanned.files.begin(), scanned.files.end(), files_.begin(), [](const auto& a, const auto& b) {
                      return a.name == b.name && a.size == b.size && a.modified == b.modified && a.sha256 == b.sha256;
                    });
  // Set before the event, as files_ is, so that listeners see the finished state.
  known_ = true;
  if (same) co_return;
  files_ = std::move(scanned.files);
  changed_.Invoke();
}

void InstalledMods::Remove(const std::string& name) {
  // Must come before unlinkat, which would follow a separator or ".." in the name out of the
  // folder.
  if (!IsAddonName(name)) throw std::invalid_argument("\"" + name + "\" is not the name of an installed add-on");
  const std::filesystem::path folder = platform::AppPaths::PersistentDataPath();
  platform::FileDescriptor dir = platform::OpenFolderBeneath(folder, {}, false);
  if (::unlinkat(dir.Get(), name.c_str(), 0) != 0)
    throw std::system_error(errno, std::generic_category(), "cannot remove \"" + (folder / name).string() + "\"");
  platform::log::Info("Removed the installed add-on \"" + (folder / name).string() + "\"");
  // Reached only after the unlink succeeded. The hash cache keeps its entry until the next scan
  // drops it.
  std::erase_if(files_, [&](const InstalledFile& file) { return file.name == name; });
  changed_.Invoke();
}

const CatalogueFile* StreamingFileOf(const CatalogueItem& item, std::string_view streamingPath) {
  std::string key = "streaming/";
  key += streamingPath;
  return item.files.Find(key);
}

const CatalogueItem* FindItemByStreamingPath(const std::shared_ptr<const CatalogueDocument>& document, bool skin,
                                             std::string_view streamingPath) {
  if (!document) return nullptr;
  struct Index {
    std::weak_ptr<const CatalogueDocument> document;
    std::unordered_map<std::string, std::size_t> items;
  };
  // The indexes are shared by all callers in the process, so both the rebuild and the lookup
  // happen under this lock.
  static std::mutex mutex;
  static Index indexes[2];
  std::lock_guard lock(mutex);
  Index& index = indexes[skin ? 1 : 0];
  // Neither owner_before holding means both pointers share one owner. Unlike an address, that
  // cannot be mistaken when a new document reuses freed memory, and the weak pointer does not keep
  // an old document alive.
  if (index.document.owner_before(document) || document.owner_before(index.document) || index.document.expired()) {
    index.document = document;
    index.items.clear();
    const auto& items = skin ? document->skins : document->mods;
    // "streaming/" has 10 characters, so "streaming/a.mcpack" is indexed as "a.mcpack". emplace
    // keeps an existing entry, so the first item naming a path wins.
    for (std::size_t i = 0; i < items.size(); ++i)
      for (const auto& [path, file] : items[i].files)
        if (path.starts_with("streaming/")) index.items.emplace(path.substr(10), i);
  }
  auto found = index.items.find(std::string(streamingPath));
  if (found == index.items.end()) return nullptr;
  // Points into the document, so it is valid only while the document lives.
  return &(skin ? document->skins : document->mods)[found->second];
}
