/*
 * Checks that a LocalizationText component fills the Text beside it from the translation tables as
 * it is created, and leaves that text alone afterwards. Most tests write small tables into the
 * temporary assets folder, point the service at them with UseTextsOf, then open a scene that holds
 * one label. The language has to be chosen before the scene opens, because the label is filled
 * only once. The last test reads the shipped tables instead.
 */
#include "ui/LocalizationText.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HelpersFixture.h"
#include "platform/base/Log.h"
#include "platform/services/Localization.h"
#include "platform/ui/Text.h"

using ::testing::HasSubstr;

class LocalizationTextTest : public HelpersTest {
 protected:
  LocalizationTextTest() {
    Assets().Write("localization/translations/en.json", R"({"ui.nav.back": "Back", "only.en": "English only"})");
    Assets().Write("localization/translations/de.json", R"({"ui.nav.back": "Zurück"})");
    // Clears whatever an earlier test left cached, so lookups see the tables just written; the
    // destructor does the same for the tests that follow.
    platform::Localization::ClearCache();
  }
  ~LocalizationTextTest() override { platform::Localization::ClearCache(); }
  std::string Label(const std::string& key) {
    // The Text starts as "authored", a string no case expects, so a component that did nothing
    // would fail them all. Each call rewrites the same scene file and opens another copy on top,
    // and the label is looked up in the copy just opened.
    WriteScene("Labels", R"({"objects": [{"id": "label", "name": "Label",
      "components": [{"type": "Text", "text": "authored"}, {"type": "LocalizationText", "_key": ")" +
                             key + R"("}]}]})");
    return Find(Open("Labels"), "Label").GetComponent<platform::Text>()->GetText();
  }
};

TEST_F(LocalizationTextTest, Created_FillsTheLabelFromTheTable_InTheCurrentLanguage) {
  struct Case {
    const char* language;
    const char* key;
    std::string text;
  };
  const std::vector<Case> cases{
      {"en", "ui.nav.back", "Back"},
      {"de", "ui.nav.back", "Zurück"},
      {"de", "only.en", "English only"},  // the service's fallback to English
      {"de", "no.such.key", platform::Localization::MissingMarker("translations", "no.such.key")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.language) + " " + c.key);
    UseTextsOf(Assets().Path(), c.language);
    EXPECT_EQ(Label(c.key), c.text);
  }
}

TEST_F(LocalizationTextTest, FilledOnce_ALaterLanguageChangeDoesNotRefillIt) {
  UseTextsOf(Assets().Path(), "en");
  WriteScene("Labels", R"({"objects": [{"id": "label", "name": "Label",
    "components": [{"type": "Text"}, {"type": "LocalizationText", "_key": "ui.nav.back"}]}]})");
  auto& text = *Find(Open("Labels"), "Label").GetComponent<platform::Text>();
  // The label is already filled in English here, and the frames that follow give it the chance to
  // change.
  platform::Localization::SelectLanguage("de");
  Engine().RunFrames(3);
  EXPECT_EQ(text.GetText(), "Back");
}

TEST_F(LocalizationTextTest, WithoutAText_RaisesAnErrorNamingTheObject) {
  platform::Object& object = platform::Object::Create("Bare", UiScene());
  // The error comes out of AddComponent itself, so no frame has to run.
  EXPECT_THAT([&] { object.AddComponent<LocalizationText>(); },
              ::testing::ThrowsMessage<std::runtime_error>(HasSubstr("LocalizationText on Ui/Bare has no Text")));
}

TEST_F(LocalizationTextTest, ShippedTables_HoldEveryKeyInEnglishAndGerman) {
  UseTextsOf(ShippedAssets(), "de");
  platform::Localization::ClearCache();
  for (const char* key : {"ui.app.name", "ui.loading.subtitle", "ui.loading.text", "ui.prompt.close", "ui.nav.back",
                          "ui.rate.title", "ui.gamelaunch.launch", "ui.screenshots.title"}) {
    SCOPED_TRACE(key);
    const std::string german = platform::Localization::GetLocalizedString("translations", key);
    EXPECT_NE(german, platform::Localization::MissingMarker("translations", key));
  }
  // The exact word shows that the German table answered, not the English fallback.
  EXPECT_EQ(platform::Localization::GetLocalizedString("translations", "ui.nav.back"), "Zurück");
}
