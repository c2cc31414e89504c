#pragma once
// CatalogueDocument: the catalogue as data, every mod and skin record with the sizes and
// SHA-256 of the files it names (tools/catalogue/document.py writes it). The catalogue
// grids bind their entries to its records as they show them.
//
// The document is untrusted input: its size is capped before it is parsed, nesting and
// counts are bounded, and an item that cannot be used is skipped with a logged reason
// while the rest stays usable. Whether it may be used at all (its signature, its version
// against the trusted one, its expiry) is CatalogueTrust's question, not this one's.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/scene/SceneValue.h"
#include "platform/services/Signature.h"

// A document that cannot be used at all; the message names its origin and the problem.
class CatalogueError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct CatalogueFile {
  std::uint64_t size = 0;
  platform::Sha256Digest sha256;
};

// An item's files by their path below the assets root, in path order. A sorted vector
// rather than a tree: a hundred thousand items name most of a million files.
class ItemFiles {
 public:
  using Entry = std::pair<std::string, CatalogueFile>;
  // Files `path` unless it is there already; false when it was.
  bool Add(std::string path, CatalogueFile file);
  void Reserve(std::size_t count) { entries_.reserve(count); }
  const CatalogueFile* Find(std::string_view path) const;
  bool Contains(std::string_view path) const { return Find(path) != nullptr; }
  std::size_t size() const noexcept { return entries_.size(); }
  bool empty() const noexcept { return entries_.empty(); }
  std::vector<Entry>::const_iterator begin() const noexcept { return entries_.begin(); }
  std::vector<Entry>::const_iterator end() const noexcept { return entries_.end(); }

 private:
  std::vector<Entry> entries_;
};

struct CatalogueItem {
  std::string id;         // [a-z0-9-], unique among the items of its kind
  std::string nameKey;    // the key of the name in "translations" (a mod's record's ModName)
  std::vector<std::string> tags;
  std::string added;
  std::string updated;
  // Every file the record names, by its path below the assets root ("streaming/..." for
  // the add-on or the texture).
  ItemFiles files;
  // Hashes of the add-on's earlier versions, so that an installed old copy is recognised.
  std::vector<platform::Sha256Digest> earlier;
  // The record an entry is bound to (its shape checked here; its fields, pictures
  // included, when an entry is first bound to it). Shared by copies of the item.
  std::shared_ptr<const platform::SceneValue> record;
};

struct CatalogueDocument {
  // Room for 100,000 mods of the usual size; the parse of a document is about three
  // times its size in memory.
  static constexpr std::size_t kMaxBytes = 256u << 20;
  static constexpr std::size_t kMaxItems = 200000;
  static constexpr std::size_t kMaxScreenshots = 16;
  static constexpr std::size_t kMaxListEntries = 64;  // tags, earlier versions
  static constexpr std::size_t kMaxText = 256;       // ids, keys, paths, dates

  std::int64_t version = 0;
  // Seconds since the epoch (UTC); none for a document that never expires.
  std::optional<std::int64_t> expires;
  // Table -> language -> its file's size and hash.
  std::map<std::string, std::map<std::string, CatalogueFile>> strings;
  // The usable items, in document order.
  std::vector<CatalogueItem> mods;
  std::vector<CatalogueItem> skins;
  // One line per skipped item: "<kind> <n> (<id>): <why>".
  std::vector<std::string> skipped;
  // Files of a served document that the app does not have (add-ons and skin textures,
  // "streaming/..."), by path: they are fetched by their hash when asked for.
  std::map<std::string, CatalogueFile, std::less<>> remoteFiles;
};

// Reads `bytes` as a catalogue document; `origin` names it in messages. Skipped items are
// logged as warnings. Throws CatalogueError for a document past kMaxBytes, text that is not
// JSON or nests too deep, a wrong format or version field, or more than kMaxItems items.
std::shared_ptr<const CatalogueDocument> ReadCatalogueDocument(std::span<const std::uint8_t> bytes,
                                                               std::string_view origin);

// The object name of an entry: "gem-ores" -> "GemOres".
std::string EntryName(std::string_view id);
