/*
 * Covers the choice of language and the lookup of texts in JSON tables, one file per language
 * inside a folder named after the table. A lookup tries the current language, then its base
 * language or English, and ends in a marker that names table and key. Tables stay in memory after
 * their first use, so a test that rewrites one must clear the cache before the change can show.
 */
#include "platform/services/Localization.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "platform/services/AppPaths.h"
#include "platform/base/Log.h"
#include "support/EngineFixture.h"
#include "support/ScopedEnv.h"

namespace {

using testsupport::ScopedEnv;

using platform::Localization;
using ::testing::HasSubstr;

class LocalizationTest : public testsupport::EngineTest {
 protected:
  // The German table lacks only.english on purpose, so that one key shows the fallback to English.
  LocalizationTest() {
    Assets().Write("localization/translations/en.json",
                   R"({"farm.name": "Farm Mod", "only.english": "Only in English"})");
    Assets().Write("localization/translations/de.json", R"({"farm.name": "Bauernhof-Mod"})");
    platform::AppSettings settings;
    settings.assets = Assets().Path();
    settings.data = Assets().Path() / "data";
    // Given outright, so the locale of the machine running the tests does not decide.
    settings.language = "de";
    platform::AppPaths::Configure(settings);
  }
  ~LocalizationTest() override { platform::AppPaths::Reset(); }
};

TEST_F(LocalizationTest, Lookup_UsesCurrentLanguage_ThenEnglish_ThenAMarkerNamingTheKey) {
  EXPECT_EQ(Localization::CurrentLanguage(), "de");
  EXPECT_EQ(Localization::GetLocalizedString("translations", "farm.name"), "Bauernhof-Mod");
  EXPECT_EQ(Localization::GetLocalizedString("translations", "only.english"), "Only in English");
  EXPECT_EQ(Localization::GetLocalizedString("translations", "no.such.key"), "[missing: translations/no.such.key]");
  EXPECT_EQ(Localization::GetLocalizedString("no-table", "farm.name"), "[missing: no-table/farm.name]");
}

TEST_F(LocalizationTest, RegionalLanguage_FallsBackToItsBaseLanguage) {
  // The encoding is cut off and the underscore becomes a hyphen, giving de-AT. There is no table
  // for de-AT, so the text comes from de.json.
  Localization::SelectLanguage("de_AT.UTF-8");
  EXPECT_EQ(Localization::CurrentLanguage(), "de-AT");
  EXPECT_EQ(Localization::GetLocalizedString("translations", "farm.name"), "Bauernhof-Mod");
}

TEST_F(LocalizationTest, SystemLocale_DecidesWhenNoLanguageIsGiven) {
  struct Case {
    // No value stands for an unset variable and "" for one set to nothing; the two are meant to
    // act alike.
    std::optional<std::string> all, messages, lang;
    std::string expected;
  };
  // The first variable that is not empty decides, in the order LC_ALL, LC_MESSAGES, LANG. It
  // decides even when it names no language: "C" in LC_ALL gives English although LANG says de. A
  // value shaped like a path also gives English.
  const Case cases[] = {
      {std::nullopt, std::nullopt, std::nullopt, "en"},
      {std::nullopt, std::nullopt, "fr_FR.UTF-8", "fr-FR"},
      {std::nullopt, "de_DE.UTF-8", "fr_FR.UTF-8", "de-DE"},
      {"pt_BR", "de_DE.UTF-8", "fr_FR.UTF-8", "pt-BR"},
      {"", "", "es", "es"},
      {"C", std::nullopt, "de", "en"},
      {"../../etc", std::nullopt, std::nullopt, "en"},
  };
  for (const Case& c : cases) {
    ScopedEnv all("LC_ALL", c.all);
    ScopedEnv messages("LC_MESSAGES", c.messages);
    ScopedEnv lang("LANG", c.lang);
    // An empty name asks for the system locale, so the variables have to be set before this call.
    Localization::SelectLanguage("");
    EXPECT_EQ(Localization::CurrentLanguage(), c.expected)
        << "LC_ALL=" << c.all.value_or("(unset)") << " LC_MESSAGES=" << c.messages.value_or("(unset)")
        << " LANG=" << c.lang.value_or("(unset)");
  }
}

TEST_F(LocalizationTest, Tables_AreReadOnce) {
  EXPECT_EQ(Localization::GetLocalizedString("translations", "farm.name"), "Bauernhof-Mod");
  // The file on disk now differs from the table in memory, so an unchanged answer shows that it
  // was not read again.
  Assets().Write("localization/translations/de.json", R"({"farm.name": "changed"})");
  EXPECT_EQ(Localization::GetLocalizedString("translations", "farm.name"), "Bauernhof-Mod");
}

// A table that cannot be used is said once, naming the file and the problem, and its
// lookups fall back to English: one bad file never takes every label with it.
TEST_F(LocalizationTest, MalformedTable_IsLoggedOnceNamingTheFile_AndEnglishStandsIn) {
  // Each text breaks the table in another way, and problem is the part of the log line that must
  // name it. In the count case farm.name itself is fine, yet the whole table is set aside. The
  // number 1e400 is beyond the range of a double, which ends near 1.8e308.
  const struct {
    std::string text;
    const char* problem;
  } cases[] = {
      {R"({"farm.name": "unterminated)", "not valid JSON"},
      {R"(["a", "b"])", "must be a JSON object"},
      {R"({"farm.name": {"nested": "x"}})", "the entry \"farm.name\" must be a text"},
      // Found by hostile input: these escaped as the parser's own errors, or crashed.
      {R"({"farm.name": "x", "count": 1e400})", "key \"count\": the number 1e400 is too large"},
      {"{\"farm.name\": " + std::string(100000, '['), "nesting deeper than 64 levels"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.problem);
    // Otherwise the outcome for the previous case's table would be reused and the new text never
    // read.
    Localization::ClearCache();
    // The count below must see only the lines of this case.
    platform::log::ClearCaptured();
    auto file = Assets().Write("localization/translations/de.json", c.text);
    EXPECT_EQ(Localization::GetLocalizedString("translations", "farm.name"), "Farm Mod");
    // A second lookup in the same bad table: it must answer in English without logging the problem
    // again.
    EXPECT_EQ(Localization::GetLocalizedString("translations", "only.english"), "Only in English");
    const auto lines = platform::log::Captured();
    ASSERT_EQ(lines.size(), 1u) << "said once";
    EXPECT_EQ(lines[0].level, platform::log::Level::Error);
    EXPECT_THAT(lines[0].text, HasSubstr(file.string()));
    EXPECT_THAT(lines[0].text, HasSubstr(c.problem));
  }
}

}  // namespace
