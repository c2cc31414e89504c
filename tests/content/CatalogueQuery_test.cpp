// What a catalogue shows for a search, a category and a sort: matching that ignores case
// and accents over names and tags, orders that keep the document's order in a tie, and
// categories only where they hold more than one item.
#include "content/CatalogueQuery.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The name at a position belongs to the item at the same position, so both lists must keep the
// same length and order.
struct Fixture {
  std::vector<CatalogueItem> items;
  std::vector<std::string> names;
};

// The id is moved into the item first, so the paths below must be built from item.id; the
// parameter no longer holds it.
CatalogueItem Item(std::string id, std::vector<std::string> tags, std::string added, std::uint64_t size) {
  CatalogueItem item;
  item.id = std::move(id);
  item.tags = std::move(tags);
  item.added = std::move(added);
  item.updated = item.added;
  item.files.Add("images/" + item.id + ".png", {999999, {}});  // pictures do not count as the size
  item.files.Add("streaming/" + item.id + ".mcaddon", {size, {}});
  return item;
}

// German names, as the translations give them.
Fixture German() {
  // The data holds the ties the sorts need: two items share the date 2026-12-03 and two share the
  // size 300. The tag "road_racers" occurs once, the other two three times each, which decides
  // what counts as a category.
  return {{Item("road-racers", {"behavior", "road_racers"}, "2026-12-01", 500),
           Item("cosy-furniture", {"behavior", "resources"}, "2026-12-03", 300),
           Item("pastel-pack", {"resources"}, "2026-11-20", 300),
           Item("ember-dragons", {"behavior", "resources"}, "2026-12-03", 100)},
          {"Straßenflitzer", "Gemütliche Möbel", "Pastelltexturen", "Ärger der Glutdrachen"}};
}

// The index answers with positions in the item list. They are turned into ids to make failures
// readable, and at() throws on a position outside the list.
std::vector<std::string> Ids(const Fixture& fixture, const CatalogueIndex& index, const CatalogueQuery& query) {
  std::vector<std::string> ids;
  for (std::size_t i : index.Select(query)) ids.push_back(fixture.items.at(i).id);
  return ids;
}

// Only "behavior" gets a label unlike the tag, so a match on "verhalten" can come from the label
// alone.
std::string Label(std::string_view tag) { return tag == "behavior" ? "Verhalten" : std::string(tag); }

TEST(CatalogueQueryTest, Search_MatchesNamesAndTags_IgnoringCaseAndAccents) {
  const Fixture german = German();
  const CatalogueIndex index(german.items, german.names, "de", Label);
  struct Case {
    const char* text;
    std::vector<std::string> ids;
  };
  // An empty text matches all items, newest first, with the two of 2026-12-03 in document order.
  // "STRASSE" finds "Straßenflitzer" because ß counts as ss. "möbel drachen" finds nothing, as its
  // words occur in two different items and one item must hold both.
  const std::vector<Case> cases = {
      {"", {"cosy-furniture", "ember-dragons", "road-racers", "pastel-pack"}},
      {"STRASSE", {"road-racers"}},
      {"straße", {"road-racers"}},
      {"gemutlich", {"cosy-furniture"}},
      {"MÖBEL gem", {"cosy-furniture"}},  // every word, in any order
      {"  arger  ", {"ember-dragons"}},
      {"verhalten", {"cosy-furniture", "ember-dragons", "road-racers"}},  // a tag's label
      {"road_racers", {"road-racers"}},                                  // the tag itself
      {"möbel drachen", {}},
      {"xyz", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Ids(german, index, {c.text, "", CatalogueSort::Newest}), c.ids) << c.text;
}

TEST(CatalogueQueryTest, Search_InRussian_IgnoresCaseAndTheDiaeresis) {
  const Fixture fixture{{Item("farmstead", {}, "2026-12-01", 1), Item("tree", {}, "2026-12-01", 1)},
                        {"Ферма", "Ёлочная ферма"}};
  const CatalogueIndex index(fixture.items, fixture.names, "ru", {});
  // Ё sorts as Е, which comes before Ф, so "tree" leads although it stands second in the document.
  EXPECT_EQ(Ids(fixture, index, {"ФЕРМ", "", CatalogueSort::Name}), (std::vector<std::string>{"tree", "farmstead"}));
  EXPECT_EQ(Ids(fixture, index, {"елоч", "", CatalogueSort::Name}), (std::vector<std::string>{"tree"}));
}

TEST(CatalogueQueryTest, Sorts_AndCategory_KeepTheDocumentOrderInATie) {
  const Fixture german = German();
  const CatalogueIndex index(german.items, german.names, "de", Label);
  using Ids = std::vector<std::string>;
  // The local type Ids hides the function of that name, so the function is called with a leading
  // "::".
  EXPECT_EQ(::Ids(german, index, {"", "", CatalogueSort::Name}),
            (Ids{"ember-dragons", "cosy-furniture", "pastel-pack", "road-racers"}));  // Ä beside A
  // Smallest first: 100, 300, 300, 500. The two of 300 keep their document order.
  EXPECT_EQ(::Ids(german, index, {"", "", CatalogueSort::Size}),
            (Ids{"ember-dragons", "cosy-furniture", "pastel-pack", "road-racers"}));
  EXPECT_EQ(::Ids(german, index, {"", "resources", CatalogueSort::Newest}),
            (Ids{"cosy-furniture", "ember-dragons", "pastel-pack"}));
  EXPECT_EQ(::Ids(german, index, {"PASTELL", "resources", CatalogueSort::Size}), (Ids{"pastel-pack"}));
  // A category that no item carries gives an empty result, not an error and not the full list.
  EXPECT_EQ(::Ids(german, index, {"", "no-such-tag", CatalogueSort::Name}), Ids{});
  // A tag of one item only is no category.
  EXPECT_EQ(index.Categories(), (Ids{"behavior", "resources"}));
}

TEST(CatalogueQueryTest, SortNames_RoundTrip_AndAnUnknownOneIsNone) {
  for (CatalogueSort sort : {CatalogueSort::Newest, CatalogueSort::Name, CatalogueSort::Size})
    EXPECT_EQ(CatalogueSortFromName(CatalogueSortName(sort)), sort);
  // No sort is chosen in place of an unknown name, so the caller has to pick its own default.
  EXPECT_EQ(CatalogueSortFromName("popular"), std::nullopt);
  EXPECT_EQ(CatalogueSortFromName(""), std::nullopt);
}

}  // namespace
