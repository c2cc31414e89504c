#pragma once
// InstalledMods: the add-ons the data folder holds now (its ".mcaddon" and ".mcpack"
// files, top level only, links and anything but a regular file left out), each with its
// size, modification time and SHA-256. The scan runs on a worker; a file's hash is kept
// for as long as its size and modification time stay, so browsing does not hash again.
// A catalogue item is "installed" when the data folder holds its ModPath file with the
// document's hash, an "update" when that file's hash is one of the item's earlier ones.
//
// Removal is a plain unlink of one name in the data folder, opened beneath its root; a
// name with a separator, or that is no add-on's, is refused before anything is touched.
// One per engine; main thread only, but for Scan.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/CatalogueDocument.h"
#include "platform/async/Task.h"
#include "platform/base/Event.h"

namespace platform {
class ComponentRegistry;
}

struct InstalledFile {
  std::string name;           // the file's name in the data folder
  std::uint64_t size = 0;
  std::int64_t modified = 0;  // seconds since the epoch (UTC)
  std::string sha256;         // empty when the file could not be read
};

enum class InstalledState { None, Installed, Update };

class InstalledMods {
 public:
  // What a file's hash was computed for: its name, size and modification time (ns).
  struct HashKey {
    std::string name;
    std::uint64_t size = 0;
    std::int64_t modifiedNs = 0;
    auto operator<=>(const HashKey&) const = default;
  };
  using HashCache = std::map<HashKey, std::string>;

  // The current engine's instance.
  static InstalledMods& Current();

  // True for a plain name ending in ".mcaddon" or ".mcpack" (either case), without a
  // separator, NUL or a leading dot.
  static bool IsAddonName(std::string_view name);

  // Lists the add-ons of `folder` sorted by name, hashing those `cache` does not know;
  // `cache` is left holding exactly the files listed. A file that cannot be read is
  // listed without a hash and logged. A folder that does not exist lists nothing; one
  // that cannot be opened throws std::system_error naming it. Safe on any thread.
  static std::vector<InstalledFile> Scan(const std::filesystem::path& folder, HashCache& cache);

  // Lists the add-ons of `folder` as Scan does, without their hashes.
  static std::vector<InstalledFile> List(const std::filesystem::path& folder);

  // Registers the instance list "installed": one InstalledModRow prefab instance per
  // add-on of the persistent-data folder, at the time the scene loads.
  static void RegisterList(platform::ComponentRegistry& registry);

  // The files as last refreshed (empty before the first refresh).
  const std::vector<InstalledFile>& Files() const noexcept { return files_; }
  // The file named `name`, or null.
  const InstalledFile* Find(std::string_view name) const;
  // Whether `item`, whose add-on is `modPath`, is installed or an older version of it.
  InstalledState StateOf(const CatalogueItem& item, std::string_view modPath) const;
  // True once a refresh has completed.
  bool Known() const noexcept { return known_; }

  // Scans the persistent-data folder on a worker, then replaces Files() and raises
  // Changed(). A refresh that completes after a later one has started changes nothing.
  // A failed scan is logged and keeps what was shown.
  platform::Task<> Refresh();
  // Unlinks `name` from the persistent-data folder and drops it from Files(). Throws
  // std::invalid_argument for a name IsAddonName refuses, std::system_error naming the
  // file when the unlink fails (nothing is changed then).
  void Remove(const std::string& name);

  // Raised on the main thread after each refresh that changed what is shown.
  platform::Event<>& Changed() noexcept { return changed_; }

 private:
  std::vector<InstalledFile> files_;
  std::shared_ptr<HashCache> cache_ = std::make_shared<HashCache>();
  std::uint64_t generation_ = 0;
  bool known_ = false;
  platform::Event<> changed_;
};

// The entry of `item`'s file "streaming/<streamingPath>" (its add-on or texture), or null.
const CatalogueFile* StreamingFileOf(const CatalogueItem& item, std::string_view streamingPath);

// The item of `document` (a mod, or with `skin` a skin) that names the streaming asset
// `streamingPath` (a ModPath or a SkinTexturePath), or null. The index is built once per
// document and kind.
const CatalogueItem* FindItemByStreamingPath(const std::shared_ptr<const CatalogueDocument>& document, bool skin,
                                             std::string_view streamingPath);
