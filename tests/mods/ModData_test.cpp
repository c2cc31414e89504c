/*
 * Checks the shared, read-only mod record and the scene checks around it. A record is read from a
 * scene's JSON, hands out its values through const access, and stays usable for as long as someone
 * holds the shared pointer, even when its scene is gone. Its pictures are decoded only when asked
 * for. The other tests write faulty scenes into the fixture's assets and read what ValidateScenes
 * says about them.
 */
#include "mods/ModData.h"

#include <gtest/gtest.h>

#include <type_traits>

#include "ModsFixture.h"
#include "platform/scene/SceneValidator.h"
#include "shell/SceneUtils.h"

using modstest::ModsTest;

namespace {

class ModDataTest : public ModsTest {};

// A record hands out only const access: no window can change the shared values.
static_assert(std::is_same_v<decltype(std::declval<const ModData&>().ModPath()), const std::string&>);

}  // namespace

TEST_F(ModDataTest, AnInlineRecordReadsItsSixValuesAndOutlivesItsScene) {
  auto record = SampleRecord("packs/sample.mcpack", 3);
  ASSERT_TRUE(record);
  ASSERT_TRUE(record->MainIcon());
  EXPECT_EQ(record->MainIcon()->AssetPath(), "images/mods/sample/icon.png");
  EXPECT_EQ(record->ModName(), "mod.sample.name");
  ASSERT_EQ(record->Screenshots().size(), 3u);
  EXPECT_EQ(record->Screenshots()[2]->AssetPath(), "images/mods/sample/shot3.png");
  // Nothing is decoded with the record: the icon waits for the entry that draws it, the
  // screenshots for the window that shows them.
  EXPECT_TRUE(record->MainIcon()->IsDeferred());
  EXPECT_FALSE(record->MainIcon()->HasPixels());
  EXPECT_FALSE(record->Screenshots()[0]->HasPixels());
  // The width is known before any pixel is decoded, so a layout can use it early.
  EXPECT_GT(record->Screenshots()[0]->Width(), 0);
  EXPECT_EQ(record->FirstDescription(), "mod.sample.page1");
  EXPECT_EQ(record->SecondDescription(), "mod.sample.page2");
  EXPECT_EQ(record->ModPath(), "packs/sample.mcpack");

  // The authoring scene is replaced; the record, held by whoever received it, stays whole.
  std::shared_ptr<const ModData> received = record;
  // Single mode unloads the scenes that were open, among them Records1, which the record came
  // from.
  auto replaced = SceneUtils::LoadScene("Rate", SceneLoadMode::Single);
  ASSERT_TRUE(Engine().RunUntil([&] { return replaced.IsDone(); }, 2.0));
  EXPECT_FALSE(Loaded("Records1"));
  EXPECT_EQ(received.get(), record.get()) << "one record, shared";
  EXPECT_EQ(received->ModPath(), "packs/sample.mcpack");
  ASSERT_TRUE(received->Screenshots()[0]);
  // GetPicture decodes the pixels on demand. It comes after the scene change, so it shows that the
  // picture needs nothing from the old scene, and the decoded width must agree with the one
  // announced earlier.
  EXPECT_EQ(received->Screenshots()[0]->GetPicture()->Width(), received->Screenshots()[0]->Width());
  EXPECT_TRUE(received->Screenshots()[0]->HasPixels());
}

TEST_F(ModDataTest, ARecordFieldRefusesUnknownKeysAndWrongKindsByName) {
  // Each row pairs the members of a record with a piece of the message they must cause. Keys are
  // matched by case, so "Modpath" is unknown beside "ModPath", and a bad list entry is named by
  // its index from 0.
  const struct {
    const char* members;
    const char* problem;
  } cases[] = {
      {R"("ModPath": "a.mcaddon", "Modpath": "b")", "\"_modData.Modpath\": unknown field"},
      {R"("Screenshots": "images/mods/sample/shot1.png")", "\"_modData.Screenshots\": expected a list"},
      {R"("MainIcon": "images/mods/sample/missing.png")", "_modData.MainIcon"},
      {R"("Screenshots": ["images/mods/sample/shot1.png", "images/mods/sample/missing.png"])",
       "\"_modData.Screenshots[1]\": picture"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.members);
    // Each pass overwrites the same file, so the faults of earlier rows do not linger.
    WriteScene("Bad", R"({"objects": [{"id": "entry", "components": [{"type": "RecordHolder", "_modData": {)" +
                          std::string(c.members) + "}}]}]}");
    const auto problems = platform::ValidateScenes(Assets().Path());
    // Joins the messages because the validator covers the whole assets folder and the expected
    // piece may be in any of them.
    std::string all;
    for (const auto& problem : problems) all += problem + "\n";
    EXPECT_NE(all.find("Bad.scene.json"), std::string::npos) << all;
    EXPECT_NE(all.find(c.problem), std::string::npos) << all;
  }
}

TEST_F(ModDataTest, TheValidatorKeepsEveryWindowOnARootObject) {
  // The bundled mod scenes pass as they are.
  for (const auto& problem : platform::ValidateScenes(Assets().Path())) ADD_FAILURE() << problem;

  const char* windows[] = {"LaunchModWindow",  "ModPrompt",         "RateWindow",
                           "LaunchGameWindow", "ScreenshotsWindow", "ModDescriptionWindow"};
  for (const char* window : windows) {
    SCOPED_TRACE(window);
    // The window sits on a child of the canvas, one level below the root, which is enough to break
    // the rule.
    WriteScene("Nested", R"({"objects": [{"id": "canvas", "components": [{"type": "Canvas"}],
                              "children": [{"id": "window", "components": [{"type": ")" +
                             std::string(window) + R"("}]}]}]})");
    const auto problems = platform::ValidateScenes(Assets().Path());
    // Exactly one problem: the misplaced window is reported once, and nothing else in the scene
    // may be at fault.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("Nested.scene.json"), std::string::npos) << problems[0];
    EXPECT_NE(problems[0].find("component " + std::string(window)), std::string::npos) << problems[0];
    EXPECT_NE(problems[0].find("may sit only on a root object"), std::string::npos) << problems[0];
  }
  std::filesystem::remove(Assets().Path() / "scenes/Nested.scene.json");
}
