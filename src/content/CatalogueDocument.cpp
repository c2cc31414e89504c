/*
 * Turns the bytes of a catalogue document into a CatalogueDocument, with failures handled at two
 * levels. What spoils the whole document (its size, JSON, format, version, expiry or item lists)
 * leaves as CatalogueError, while what spoils one item is thrown as ItemProblem and caught in
 * ReadItems, which notes the item in `skipped` and goes on. Within an item the files are read
 * before the record, because the record's paths are looked up among them. ItemFiles keeps those
 * files sorted, which both its insertion and its search rely on.
 */
#include "content/CatalogueDocument.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <utility>

#include "platform/base/Log.h"
#include "platform/scene/SceneJson.h"
#include "platform/services/Signature.h"

namespace {

using platform::SceneValue;

constexpr std::string_view kFormat = "modshelf-catalogue";
constexpr std::int64_t kFormatVersion = 1;
// 2^40 is 1,099,511,627,776 bytes, and that size itself is still accepted. The message in
// ReadFileEntry spells the bound out, so the two change together.
constexpr std::uint64_t kMaxFileSize = std::uint64_t{1} << 40;

// One item's problem; the item is skipped, the document goes on.
struct ItemProblem {
  std::string why;
};

// ItemProblem does not derive from std::exception, so a handler for that type lets it pass.
// Whatever calls Bad, directly or through a helper, has to run under a catch of ItemProblem, as
// ReadItems and ReadStrings provide.
[[noreturn]] void Bad(std::string why) { throw ItemProblem{std::move(why)}; }

// A missing key or a value of another kind ends the item through Bad, so callers use the result
// without a test. It is the very value Find gave, not a copy.
const SceneValue& Member(const SceneValue& object, std::string_view key, SceneValue::Kind kind, const char* expected) {
  const SceneValue* value = object.Find(key);
  if (!value) Bad("no \"" + std::string(key) + "\"");
  const bool fits = kind == SceneValue::Kind::Number ? value->IsNumber() : value->GetKind() == kind;
  if (!fits) Bad("\"" + std::string(key) + "\" is " + value->KindName() + ", not " + expected);
  return *value;
}

// The length is counted in bytes, not characters: 256 bytes pass, 257 do not. The text comes back
// as a copy.
std::string Text(const SceneValue& object, std::string_view key) {
  const std::string& text = Member(object, key, SceneValue::Kind::String, "a text").AsString();
  if (text.empty() || text.size() > CatalogueDocument::kMaxText)
    Bad("\"" + std::string(key) + "\" is empty or longer than " + std::to_string(CatalogueDocument::kMaxText));
  return text;
}

// Only a leading '-' is refused; "a-" and "a--b" pass. The ranges are compared directly, so the
// locale has no say in what counts as a letter.
bool IsId(std::string_view id) {
  if (id.empty() || id.size() > 64 || id.front() == '-') return false;
  return std::all_of(id.begin(), id.end(), [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'; });
}

// A relative path that stays beneath its root: no empty, "." or ".." part, no absolute
// start, no backslash or control character.
bool IsPathBelowRoot(std::string_view path) {
  if (path.empty() || path.size() > CatalogueDocument::kMaxText || path.front() == '/') return false;
  // The cast matters where char is signed: bytes from 0x80 up, as in UTF-8 names, would be
  // negative there and count as control characters.
  if (std::any_of(path.begin(), path.end(), [](char c) { return c == '\\' || static_cast<unsigned char>(c) < 0x20; }))
    return false;
  std::size_t start = 0;
  // The test is <= so that a trailing slash is refused: "images/" has 7 characters, the part
  // "images" ends at 6, start becomes 7, and the part found there is empty. After a last part that
  // is not empty, `end` is the path's size and start passes it, which ends the loop.
  while (start <= path.size()) {
    const std::size_t end = std::min(path.find('/', start), path.size());
    const std::string_view part = path.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  return true;
}

CatalogueFile ReadFileEntry(const SceneValue& entry, std::string_view path) {
  if (!entry.IsObject()) Bad("the file entry of \"" + std::string(path) + "\" is not an object");
  const SceneValue* size = entry.Find("size");
  const SceneValue* hash = entry.Find("sha256");
  // The sign is tested before the cast to unsigned, and an empty file (size 0) is allowed.
  if (!size || !size->IsInteger() || size->AsInteger() < 0 || static_cast<std::uint64_t>(size->AsInteger()) > kMaxFileSize)
    Bad("the file \"" + std::string(path) + "\" has no size of 0 to 2^40 bytes");
  if (!hash || !hash->IsString() || !platform::IsSha256Hex(hash->AsString()))
    Bad("the file \"" + std::string(path) + "\" has no SHA-256 (64 lower-case hex digits)");
  // The digest is dereferenced untested because IsSha256Hex has just accepted the same text.
  return {static_cast<std::uint64_t>(size->AsInteger()), *platform::Sha256Digest::OfHex(hash->AsString())};
}

// The texts of list `key` (none when it is absent), each checked by `check`.
template <typename Check>
void ForEachListed(const SceneValue& item, std::string_view key, Check check) {
  const SceneValue* value = item.Find(key);
  if (!value) return;
  if (!value->IsArray() || value->AsArray().size() > CatalogueDocument::kMaxListEntries)
    Bad("\"" + std::string(key) + "\" is not a list of at most " + std::to_string(CatalogueDocument::kMaxListEntries));
  for (const SceneValue& entry : value->AsArray()) {
    if (!entry.IsString() || entry.AsString().empty() || entry.AsString().size() > CatalogueDocument::kMaxText)
      Bad("\"" + std::string(key) + "\" holds an unusable text");
    check(entry.AsString());
  }
}

std::vector<std::string> TextList(const SceneValue& item, std::string_view key) {
  std::vector<std::string> list;
  ForEachListed(item, key, [&list](const std::string& text) { list.push_back(text); });
  return list;
}

std::vector<platform::Sha256Digest> DigestList(const SceneValue& item, std::string_view key) {
  std::vector<platform::Sha256Digest> list;
  ForEachListed(item, key, [&](const std::string& text) {
    auto digest = platform::Sha256Digest::OfHex(text);
    if (!digest) Bad("\"" + std::string(key) + "\" holds something that is not a SHA-256");
    list.push_back(*digest);
  });
  return list;
}

// The record must hold exactly these values; each path one of the item's files.
struct RecordShape {
  // These are views, not copies. Both shapes are filled from string literals, which last as long
  // as the program; text built at run time would have to outlive the shape.
  std::vector<std::string_view> keys;
  std::vector<std::string_view> pictures;      // asset paths, files as they are
  std::string_view streamed;                   // below streaming/
  std::string_view pictureList;                // an array of asset paths, or empty
};

// The values are given by position: keys, pictures, streamed, pictureList. ModName and the two
// descriptions stand in `keys` alone, so they are checked as texts but not as paths.
const RecordShape kModShape{{"MainIcon", "ModName", "Screenshots", "FirstDescription", "SecondDescription", "ModPath"},
                            {"MainIcon"},
                            "ModPath",
                            "Screenshots"};
const RecordShape kSkinShape{{"DisplayedIcon", "SkinTexturePath"}, {"DisplayedIcon"}, "SkinTexturePath", ""};

// Two passes make the match exact: the first refuses any key the shape lacks, the second demands
// every key the shape has. `item.files` must already be filled, or every path would count as
// missing.
void CheckRecord(const SceneValue& record, const RecordShape& shape, const CatalogueItem& item) {
  if (!record.IsObject()) Bad("\"record\" is not an object");
  for (const auto& [key, value] : record.AsObject())
    if (std::find(shape.keys.begin(), shape.keys.end(), key) == shape.keys.end())
      Bad("the record has an unknown value \"" + key + "\"");
  auto named = [&](const std::string& path, std::string_view what) {
    if (!IsPathBelowRoot(path)) Bad(std::string(what) + " \"" + path + "\" is not a path below the assets");
    if (!item.files.Contains(path)) Bad(std::string(what) + " \"" + path + "\" is not among the item's files");
  };
  for (std::string_view key : shape.keys) {
    if (key == shape.pictureList) {
      const SceneValue& list = Member(record, key, SceneValue::Kind::Array, "a list");
      if (list.AsArray().empty() || list.AsArray().size() > CatalogueDocument::kMaxScreenshots)
        Bad("\"" + std::string(key) + "\" holds 1 to " + std::to_string(CatalogueDocument::kMaxScreenshots) + " pictures");
      // List entries do not go through Text; an empty or overlong one is refused by
      // IsPathBelowRoot inside `named`.
      for (const SceneValue& picture : list.AsArray()) {
        if (!picture.IsString()) Bad("\"" + std::string(key) + "\" holds " + picture.KindName());
        named(picture.AsString(), key);
      }
      continue;
    }
    const std::string text = Text(record, key);
    if (std::find(shape.pictures.begin(), shape.pictures.end(), key) != shape.pictures.end())
      named(text, key);
    else if (key == shape.streamed)
      named("streaming/" + text, key);
  }
}

CatalogueItem ReadItem(const SceneValue& value, bool skin) {
  if (!value.IsObject()) Bad(std::string("an item is an object, found ") + value.KindName());
  CatalogueItem item;
  item.id = Text(value, "id");
  if (!IsId(item.id)) Bad("the id is not lower-case letters, digits and '-' (at most 64)");
  if (skin) item.nameKey = Text(value, "nameKey");
  item.tags = TextList(value, "tags");
  item.earlier = DigestList(value, "earlier");
  if (value.Find("added")) item.added = Text(value, "added");
  // An item never updated takes the date it was added; with neither given, both stay empty.
  item.updated = value.Find("updated") ? Text(value, "updated") : item.added;
  const SceneValue& files = Member(value, "files", SceneValue::Kind::Object, "an object");
  // The cap is 16 + 4 = 20. A mod's record names at most 18 files: one icon, 16 screenshots and
  // one add-on.
  if (files.AsObject().size() > CatalogueDocument::kMaxScreenshots + 4) Bad("too many files");
  item.files.Reserve(files.AsObject().size());
  for (const auto& [path, entry] : files.AsObject()) {
    if (!IsPathBelowRoot(path)) Bad("the file \"" + path + "\" is not a path below the assets");
    item.files.Add(path, ReadFileEntry(entry, path));
  }
  const SceneValue& record = Member(value, "record", SceneValue::Kind::Object, "an object");
  CheckRecord(record, skin ? kSkinShape : kModShape, item);
  // Find cannot give null here, since CheckRecord has proved ModName present and a text. That
  // holds only while ModName stays among kModShape's keys.
  if (!skin) item.nameKey = record.Find("ModName")->AsString();
  return item;
}

void ReadItems(const SceneValue& top, std::string_view kind, bool skin, std::string_view origin,
               CatalogueDocument& document) {
  const SceneValue* list = top.Find(kind);
  // An empty list is fine, but a missing one fails the whole document, unlike a bad item.
  if (!list || !list->IsArray()) throw CatalogueError(std::string(origin) + ": \"" + std::string(kind) + "\" is not a list");
  if (list->AsArray().size() > CatalogueDocument::kMaxItems)
    throw CatalogueError(std::string(origin) + ": more than " + std::to_string(CatalogueDocument::kMaxItems) + " " +
                         std::string(kind));
  auto& items = skin ? document.skins : document.mods;
  // Exactly as many as the list holds (less what is skipped): doubling would leave up to
  // half of a large catalogue's items unused.
  items.reserve(list->AsArray().size());
  // The set lives for one call, so a mod and a skin may share an id.
  std::set<std::string, std::less<>> ids;
  for (std::size_t i = 0; i < list->AsArray().size(); ++i) {
    const SceneValue& value = list->AsArray()[i];
    try {
      CatalogueItem item = ReadItem(value, skin);
      // The id is entered only after ReadItem succeeds, so a skipped item does not block a later
      // one with the same id. Among usable items the first wins.
      if (!ids.insert(item.id).second) Bad("the id is used by an earlier item");
      // The item gets a SceneValue of its own because the parsed tree is a local of
      // ReadCatalogueDocument and ends with it. Made after the checks, it costs nothing for
      // skipped items.
      item.record = std::make_shared<const SceneValue>(*value.Find("record"));
      items.push_back(std::move(item));
    } catch (const ItemProblem& problem) {
      const SceneValue* id = value.Find("id");
      std::string line = std::string(kind) + " " + std::to_string(i);
      // The id may be the very thing that failed, so it is cut to 256 bytes. Items count from 0:
      // the fourth mod without files gives: mods 3 (gem-ores): no "files".
      if (id && id->IsString()) line += " (" + id->AsString().substr(0, CatalogueDocument::kMaxText) + ")";
      line += ": " + problem.why;
      platform::log::Warning(std::string(origin) + ": skipped " + line);
      document.skipped.push_back(std::move(line));
    }
  }
}

// Nothing here fails the document: a missing or misshapen "strings", table or entry is passed
// over.
void ReadStrings(const SceneValue& top, CatalogueDocument& document) {
  const SceneValue* strings = top.Find("strings");
  if (!strings || !strings->IsObject()) return;
  for (const auto& [table, languages] : strings->AsObject()) {
    if (!languages.IsObject() || languages.AsObject().size() > CatalogueDocument::kMaxListEntries) continue;
    for (const auto& [language, entry] : languages.AsObject()) {
      try {
        // The right side of an assignment is evaluated first (since C++17), so when ReadFileEntry
        // throws, no empty entry is left behind for the table or language.
        document.strings[table][language] = ReadFileEntry(entry, table + "/" + language);
      } catch (const ItemProblem&) {
        // A table without a usable hash is simply not checked.
      }
    }
  }
}

}  // namespace

// Inserting at the lower bound keeps the vector sorted without a later sort. Paths that arrive in
// order go to the end; others shift the entries after them. A repeated path leaves the first entry
// untouched.
bool ItemFiles::Add(std::string path, CatalogueFile file) {
  auto at = std::lower_bound(entries_.begin(), entries_.end(), path,
                             [](const Entry& entry, const std::string& key) { return entry.first < key; });
  if (at != entries_.end() && at->first == path) return false;
  entries_.emplace(at, std::move(path), file);
  return true;
}

// The pointer leads into the vector, so a later Add may leave it dangling.
const CatalogueFile* ItemFiles::Find(std::string_view path) const {
  auto at = std::lower_bound(entries_.begin(), entries_.end(), path,
                             [](const Entry& entry, std::string_view key) { return entry.first < key; });
  return at != entries_.end() && at->first == path ? &at->second : nullptr;
}

// Every run of '-' vanishes and the next character is raised, digits staying as they are: "a--b2"
// gives "AB2". Different ids can share a name ("a-b" and "a--b" both give "AB"), so the id is what
// tells items apart.
std::string EntryName(std::string_view id) {
  std::string name;
  bool start = true;
  for (char c : id) {
    if (c == '-') {
      start = true;
      continue;
    }
    name.push_back(start ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c);
    start = false;
  }
  return name;
}

std::shared_ptr<const CatalogueDocument> ReadCatalogueDocument(std::span<const std::uint8_t> bytes,
                                                               std::string_view origin) {
  const std::string where(origin);
  // The cap is tested before parsing, as the parsed tree takes several times the memory of the
  // text.
  if (bytes.size() > CatalogueDocument::kMaxBytes)
    throw CatalogueError(where + ": the document holds " + std::to_string(bytes.size()) + " bytes, more than its cap of " +
                         std::to_string(CatalogueDocument::kMaxBytes));
  SceneValue top;
  try {
    top = platform::ParseSceneJson(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  } catch (const std::exception& error) {
    throw CatalogueError(where + ": not a catalogue document: " + error.what());
  }
  if (!top.IsObject()) throw CatalogueError(where + ": not a catalogue document: the top is not an object");
  const SceneValue* format = top.Find("format");
  const SceneValue* formatVersion = top.Find("formatVersion");
  if (!format || !format->IsString() || format->AsString() != kFormat)
    throw CatalogueError(where + ": not a catalogue document: \"format\" is not \"" + std::string(kFormat) + "\"");
  if (!formatVersion || !formatVersion->IsInteger() || formatVersion->AsInteger() != kFormatVersion)
    throw CatalogueError(where + ": the document's formatVersion is not " + std::to_string(kFormatVersion));
  auto document = std::make_shared<CatalogueDocument>();
  const SceneValue* version = top.Find("version");
  // Versions start at 1, so the struct's default of 0 cannot come from a document that was read.
  if (!version || !version->IsInteger() || version->AsInteger() < 1)
    throw CatalogueError(where + ": the document has no version (a whole number from 1)");
  document->version = version->AsInteger();
  const SceneValue* expires = top.Find("expires");
  // Absent and null mean the same: no expiry. A time already past is accepted here, as nothing
  // compares it with the clock.
  if (expires && !expires->IsNull()) {
    if (!expires->IsInteger()) throw CatalogueError(where + ": \"expires\" is not seconds since the epoch or null");
    document->expires = expires->AsInteger();
  }
  ReadStrings(top, *document);
  // Mods come first, so their lines also precede those of the skins in `skipped`.
  ReadItems(top, "mods", false, where, *document);
  ReadItems(top, "skins", true, where, *document);
  return document;
}
