// Search folding and collation through ICU: case and accents no longer count, in the
// scripts the app is translated into; names sort as their language sorts them.
#include "platform/services/TextFold.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using platform::Collator;
using platform::FoldForSearch;

TEST(TextFoldTest, FoldForSearch_CaseAndAccentsNoLongerCount) {
  struct Case {
    const char* text;
    const char* folded;
  };
  const Case cases[] = {
      {"Größe", "grosse"},
      {"GROSSE", "grosse"},
      {"Straßenflitzer", "strassenflitzer"},
      {"Gemütliche Möbel", "gemutliche mobel"},
      {"Pêche en haute mer", "peche en haute mer"},
      {"ФЕРМА", "ферма"},
      {"Ёлка", "елка"},
      {"Ελλάδα", "ελλαδα"},
      {"e\xcc\x81t\xc3\xa9", "ete"},  // a decomposed and a composed é
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(FoldForSearch(c.text), c.folded) << c.text;
}

TEST(TextFoldTest, FoldForSearch_BytesThatAreNotUtf8_BecomeReplacementCharacters) {
  EXPECT_EQ(FoldForSearch("A\xff" "B\xc3"), "a\xef\xbf\xbd" "b\xef\xbf\xbd");
}

std::vector<std::string> Sorted(const char* language, std::vector<std::string> names) {
  const Collator collator(language);
  std::sort(names.begin(), names.end(),
            [&](const std::string& a, const std::string& b) { return collator.SortKey(a) < collator.SortKey(b); });
  return names;
}

TEST(TextFoldTest, Collator_OrdersAsTheLanguageDoes) {
  EXPECT_EQ(Sorted("de", {"Zauberbuch", "Äpfel", "apfel", "Burg"}),
            (std::vector<std::string>{"apfel", "Äpfel", "Burg", "Zauberbuch"}));
  EXPECT_EQ(Sorted("ru", {"Ферма", "Ёлка", "Дровосек", "Яблоко"}),
            (std::vector<std::string>{"Дровосек", "Ёлка", "Ферма", "Яблоко"}));
  // Swedish puts Ä after Z, where German does not.
  EXPECT_EQ(Sorted("sv", {"Äpple", "Zebra"}), (std::vector<std::string>{"Zebra", "Äpple"}));
  EXPECT_EQ(Sorted("xx-unknown", {"b", "Á", "a"}), (std::vector<std::string>{"a", "Á", "b"}));
}

}  // namespace
