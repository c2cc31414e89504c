#pragma once
// CatalogueQuery: which of a catalogue's items show, and in which order, for a search
// text, a category and a sort. A CatalogueIndex is made once per document, kind and
// language: it folds every name and tag (case, accents; platform/services/TextFold) and
// orders the items by each sort up front, so a keystroke only folds the query and scans
// the folded texts. Main thread only, like the localisation it reads its names from.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "content/CatalogueDocument.h"

enum class CatalogueSort { Newest, Name, Size };

// "newest", "name", "size"; and back, none for any other text.
std::string_view CatalogueSortName(CatalogueSort sort);
std::optional<CatalogueSort> CatalogueSortFromName(std::string_view name);

struct CatalogueQuery {
  std::string text;      // as typed; empty shows every item
  std::string category;  // a tag, or empty for every category
  CatalogueSort sort = CatalogueSort::Newest;
};

class CatalogueIndex {
 public:
  // How a tag reads to the user (its localised label), also matched by a search.
  using TagLabel = std::function<std::string(std::string_view tag)>;

  // `names[i]` is the name items[i] shows in `language`; missing names count as empty.
  CatalogueIndex(std::span<const CatalogueItem> items, std::span<const std::string> names, std::string_view language,
                 const TagLabel& tagLabel);

  // The items of `document`'s mods or skins, named through the "translations" table in
  // the current language.
  static std::shared_ptr<const CatalogueIndex> Make(const CatalogueDocument& document, bool skins);
  // Make's index, kept by the current engine while `document` and the language stay the
  // same, so a catalogue opened again folds nothing.
  static std::shared_ptr<const CatalogueIndex> For(const std::shared_ptr<const CatalogueDocument>& document,
                                                   bool skins);

  // The indices (into the items given) to show, in order. Every word of the query must
  // appear in the item's name or in one of its tags (or their labels), ignoring case and
  // accents; a category keeps the items that carry that tag. Newest is the latest "added"
  // first, name the language's alphabetical order, size the smallest add-on first; items
  // that tie keep the document's order.
  std::vector<std::size_t> Select(const CatalogueQuery& query) const;

  // The tags that at least two items carry, the most used first (ties by tag): a tag of
  // one item only would be a category of one.
  const std::vector<std::string>& Categories() const { return categories_; }
  std::size_t Size() const { return entries_.size(); }
  const std::string& Language() const { return language_; }

 private:
  struct Entry {
    std::string haystack;  // the folded name and tags, each after a separator
    std::vector<std::string> tags;
  };
  static bool Matches(const Entry& entry, std::span<const std::string> words);

  std::string language_;
  std::vector<Entry> entries_;
  std::vector<std::size_t> byNewest_;
  std::vector<std::size_t> byName_;
  std::vector<std::size_t> bySize_;
  std::vector<std::string> categories_;
};

// How `tag` reads to the user: the "translations" text of "ui.catalogue.tag.<tag>", else the
// tag with its underscores as spaces.
std::string CatalogueTagLabel(std::string_view tag);

// The add-on's (or the skin texture's) size in bytes: its files beneath "streaming/".
std::uint64_t CatalogueItemSize(const CatalogueItem& item);
