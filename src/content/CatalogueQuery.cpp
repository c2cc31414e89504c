/*
 * Turns a catalogue's items into an index once and then answers each query by walking one of three
 * ready orders. The constructor joins an item's folded name, tags and tag labels into one
 * haystack, and Select keeps the positions whose haystack holds every query word and whose tags
 * hold the category. Make gathers the localised names for the constructor. For puts a lock and one
 * kept index per kind in front of Make, and rebuilds when the document or the language differs.
 */
#include "content/CatalogueQuery.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <numeric>

#include "platform/core/Engine.h"
#include "platform/services/Localization.h"
#include "platform/services/TextFold.h"

namespace {

// Never in a folded word: the query is split at spaces and control characters.
constexpr char kSeparator = '\x1f';

// Bytes are compared as unsigned, since the bytes of a non-ASCII UTF-8 letter would be negative in
// a signed char and count as spaces. " red  car " gives "red" and "car".
std::vector<std::string> Words(std::string_view folded) {
  std::vector<std::string> words;
  std::size_t start = 0;
  while (start < folded.size()) {
    while (start < folded.size() && static_cast<unsigned char>(folded[start]) <= ' ') ++start;
    std::size_t end = start;
    while (end < folded.size() && static_cast<unsigned char>(folded[end]) > ' ') ++end;
    // Trailing spaces leave start and end both at the end of the text, and no empty word may come
    // of that.
    if (end > start) words.emplace_back(folded.substr(start, end - start));
    start = end;
  }
  return words;
}

// The indices the engine keeps, one per kind.
struct KeptIndexes {
  struct Kept {
    // Weak, so that the kept index does not hold a replaced document in memory; the index has its
    // own copies of the texts it needs.
    std::weak_ptr<const CatalogueDocument> document;
    std::string language;
    std::shared_ptr<const CatalogueIndex> index;
  };
  std::mutex mutex;  // the scene reader's worker warms what the main thread then takes
  Kept kinds[2];
};

}  // namespace

std::string CatalogueTagLabel(std::string_view tag) {
  const std::string key = "ui.catalogue.tag." + std::string(tag);
  std::string text = platform::Localization::GetLocalizedString("translations", key);
  // A lookup without a translation returns the marker, so equality with it means the key is
  // missing. The tag "big_cats" then reads "big cats".
  if (text != platform::Localization::MissingMarker("translations", key)) return text;
  std::string plain(tag);
  std::replace(plain.begin(), plain.end(), '_', ' ');
  return plain;
}

std::string_view CatalogueSortName(CatalogueSort sort) {
  switch (sort) {
    case CatalogueSort::Newest: return "newest";
    case CatalogueSort::Name: return "name";
    case CatalogueSort::Size: return "size";
  }
  return "newest";
}

std::optional<CatalogueSort> CatalogueSortFromName(std::string_view name) {
  // Searches through CatalogueSortName, so the two directions cannot disagree on a spelling.
  for (CatalogueSort sort : {CatalogueSort::Newest, CatalogueSort::Name, CatalogueSort::Size})
    if (CatalogueSortName(sort) == name) return sort;
  return std::nullopt;
}

std::uint64_t CatalogueItemSize(const CatalogueItem& item) {
  // An item without streaming files has size 0 and so comes first when sorted by size.
  std::uint64_t size = 0;
  for (const auto& [path, file] : item.files)
    if (path.starts_with("streaming/")) size += file.size;
  return size;
}

CatalogueIndex::CatalogueIndex(std::span<const CatalogueItem> items, std::span<const std::string> names,
                               std::string_view language, const TagLabel& tagLabel)
    : language_(language) {
  const platform::Collator collator(language);
  std::vector<std::string> nameKeys(items.size());
  std::vector<std::uint64_t> sizes(items.size());
  // Ordered by tag, which later settles the order of categories with equal counts.
  std::map<std::string, std::size_t, std::less<>> tagCounts;
  std::map<std::string, std::string, std::less<>> foldedTags;  // a tag with its label, folded once
  entries_.reserve(items.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    const std::string name = i < names.size() ? names[i] : std::string();
    Entry entry;
    // The separator keeps a word from matching across two texts: the name "red" and the tag "car"
    // do not match "redc".
    entry.haystack = kSeparator + platform::FoldForSearch(name);
    for (const std::string& tag : items[i].tags) {
      auto folded = foldedTags.find(tag);
      if (folded == foldedTags.end()) {
        std::string text = platform::FoldForSearch(tag);
        // An empty function is allowed and means no labels; calling it would throw.
        if (tagLabel) text += kSeparator + platform::FoldForSearch(tagLabel(tag));
        folded = foldedTags.emplace(tag, std::move(text)).first;
      }
      entry.haystack += kSeparator + folded->second;
      entry.tags.push_back(tag);
      ++tagCounts[tag];
    }
    entries_.push_back(std::move(entry));
    nameKeys[i] = collator.SortKey(name);
    sizes[i] = CatalogueItemSize(items[i]);
  }

  std::vector<std::size_t> order(items.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  // All three start in document order, and the stable sorts below leave tied items in it.
  byNewest_ = byName_ = bySize_ = order;
  // Items added at the same time are ordered by the later update first.
  std::stable_sort(byNewest_.begin(), byNewest_.end(), [&](std::size_t a, std::size_t b) {
    if (items[a].added != items[b].added) return items[a].added > items[b].added;
    return items[a].updated > items[b].updated;
  });
  // Compares keys made once per item, so the collator does not run again at each comparison.
  std::stable_sort(byName_.begin(), byName_.end(), [&](std::size_t a, std::size_t b) { return nameKeys[a] < nameKeys[b]; });
  std::stable_sort(bySize_.begin(), bySize_.end(), [&](std::size_t a, std::size_t b) { return sizes[a] < sizes[b]; });

  // Counts of a 2, b 5, c 2 and d 1 give b, a, c: d is dropped, and a stays before c because the
  // map was walked in tag order.
  for (const auto& [tag, count] : tagCounts)
    if (count >= 2) categories_.push_back(tag);
  std::stable_sort(categories_.begin(), categories_.end(),
                   [&](const std::string& a, const std::string& b) { return tagCounts[a] > tagCounts[b]; });
}

std::shared_ptr<const CatalogueIndex> CatalogueIndex::Make(const CatalogueDocument& document, bool skins) {
  const std::vector<CatalogueItem>& items = skins ? document.skins : document.mods;
  std::vector<std::string> names;
  names.reserve(items.size());
  for (const CatalogueItem& item : items)
    names.push_back(platform::Localization::GetLocalizedString("translations", item.nameKey));
  return std::make_shared<const CatalogueIndex>(items, names, platform::Localization::CurrentLanguage(),
                                                CatalogueTagLabel);
}

std::shared_ptr<const CatalogueIndex> CatalogueIndex::For(const std::shared_ptr<const CatalogueDocument>& document,
                                                          bool skins) {
  // Without a document the result is a new empty index that is not kept, and no engine is needed.
  if (!document) return std::make_shared<const CatalogueIndex>(std::span<const CatalogueItem>(),
                                                               std::span<const std::string>(), "en", TagLabel());
  auto& indexes = platform::Engine::Current().GetServices().GetOrAdd<KeptIndexes>(
      [] { return std::make_shared<KeptIndexes>(); });
  // Held while Make runs too, so a second caller waits for the finished index and does not build
  // its own.
  std::lock_guard lock(indexes.mutex);
  auto& kept = indexes.kinds[skins ? 1 : 0];
  const std::string& language = platform::Localization::CurrentLanguage();
  // An expired weak pointer locks to null, which never equals the document given, so a new
  // document at a reused address is not taken for the old one.
  if (!kept.index || kept.document.lock() != document || kept.language != language) {
    kept = {document, language, Make(*document, skins)};
  }
  return kept.index;
}

bool CatalogueIndex::Matches(const Entry& entry, std::span<const std::string> words) {
  // With no words this is true, so a query of a category alone passes. Words match anywhere in a
  // text: "ar" finds "car".
  return std::all_of(words.begin(), words.end(),
                     [&](const std::string& word) { return entry.haystack.find(word) != std::string::npos; });
}

std::vector<std::size_t> CatalogueIndex::Select(const CatalogueQuery& query) const {
  const std::vector<std::size_t>& order = query.sort == CatalogueSort::Name   ? byName_
                                          : query.sort == CatalogueSort::Size ? bySize_
                                                                              : byNewest_;
  const std::vector<std::string> words = Words(platform::FoldForSearch(query.text));
  // A text of spaces alone yields no words and counts as an empty search.
  if (words.empty() && query.category.empty()) return order;
  std::vector<std::size_t> shown;
  for (std::size_t i : order) {
    const Entry& entry = entries_[i];
    // The category is compared with the tag exactly as the document writes it, neither folded nor
    // by its label.
    if (!query.category.empty() && std::find(entry.tags.begin(), entry.tags.end(), query.category) == entry.tags.end())
      continue;
    if (Matches(entry, words)) shown.push_back(i);
  }
  return shown;
}
