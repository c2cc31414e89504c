/*
 * Follows a catalogue entry from its record to the screen and on to the next window. An entry
 * shows the record's icon and translated name; a tap replaces the Mods scene with Screenshots,
 * counts one tracker call and hands the same record object to the ScreenshotsWindow there. The
 * remaining tests spoil one link of that chain at a time, such as a picture, a record, a widget or
 * the target window, and check how far the damage reaches and what the log says. Scenes and
 * pictures are overwritten in the temporary assets folder, which has to happen before the scene
 * that uses them is opened.
 */
#include "mods/Mod.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "BrowsingFixture.h"
#include "mods/ScreenshotsWindow.h"
#include "platform/services/Localization.h"
#include "platform/ui/RecyclingGrid.h"

using modstest::BrowsingTest;
using modstest::CountLog;

namespace {

constexpr const char* kEntry = "Canvas/Scroll/Grid/Lumberjack";

class ModTest : public BrowsingTest {
 protected:
  // Find throws if the path is missing, but the component pointer is dereferenced unchecked, so
  // the object must carry a Mod. The reference is good only while the Mods scene is loaded; fetch
  // it again after reopening.
  Mod& Entry(const std::string& path = kEntry) { return *Find("Mods", path).GetComponent<Mod>(); }
};

}  // namespace

TEST_F(ModTest, TheEntryShowsItsIconAndTheTranslatedNameNeverTheKey) {
  const struct {
    const char* language;
    const char* lumberjack;
    const char* emberDragons;
  } cases[] = {{"en", "Lumberjack", "Ember Dragons"}, {"de", "Holzfäller", "Glutdrachen"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    // The language is chosen before the scene opens, and each pass loads Mods afresh in Single
    // mode, so the names are set up under the new language.
    platform::Localization::SelectLanguage(c.language);
    Open("Mods", SceneLoadMode::Single);
    EXPECT_EQ(TextAt("Mods", std::string(kEntry) + "/Button/Name"), c.lumberjack);
    EXPECT_EQ(TextAt("Mods", "Canvas/Scroll/Grid/EmberDragons/Button/Name"), c.emberDragons);
    const Mod& entry = Entry();
    ASSERT_TRUE(entry.Data());
    EXPECT_EQ(ImageAt("Mods", std::string(kEntry) + "/Button/Icon").GetSprite().get(), entry.Data()->MainIcon().get());
  }
  EXPECT_EQ(CountLog(""), 0);
}

TEST_F(ModTest, ATapReplacesTheCatalogueAndHandsTheSameRecordToTheScreenshotsWindow) {
  Open("Mods", SceneLoadMode::Single);
  // Holding the record here keeps it alive after the Mods scene is gone. Its address therefore
  // cannot be reused, and the pointer comparison below really proves that no copy was made.
  const std::shared_ptr<const ModData> record = Entry().Data();
  const ModData* const before = record.get();

  TapOn("Mods", std::string(kEntry) + "/Button");
  ASSERT_TRUE(WaitUntilLoaded("Screenshots"));
  EXPECT_FALSE(Loaded("Mods")) << "the catalogue, and the entry with it, are gone";
  EXPECT_EQ(Asks(), 0) << "the road's tracker call was the first of a pair";

  auto* window = WindowIn<ScreenshotsWindow>("Screenshots");
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->Data().get(), before) << "the same record, not a copy";
  EXPECT_EQ(window->Data()->ModPath(), "lumberjack.mcaddon");
  // Slots are numbered from 1 in the scene and from 0 in the record: Slot1 shows Screenshots()[0],
  // Slot3 shows Screenshots()[2].
  for (int slot = 0; slot < 3; ++slot)
    EXPECT_EQ(ImageAt("Screenshots", "Canvas/Slots/Slot" + std::to_string(slot + 1) + "/Shot").GetSprite().get(),
              record->Screenshots()[slot].get());
  EXPECT_EQ(CountLog(""), 0);
}

TEST_F(ModTest, TwoQuickTapsStartTwoRoadsAndTheTrackerCountsBoth) {
  Open("Mods", SceneLoadMode::Single);
  const ModData* record = Entry().Data().get();
  // No cool-down on an entry: both clicks land before the switch.
  auto& button = *Find("Mods", std::string(kEntry) + "/Button").GetComponent<platform::Button>();
  // Invoking the event directly skips the frame that TapOn runs after each tap, so no scene switch
  // can come between the two clicks.
  button.onClick().Invoke();
  button.onClick().Invoke();
  EXPECT_EQ(Asks(), 1) << "the second tap's call is the asking one";
  ASSERT_TRUE(WaitUntilLoaded("Screenshots"));
  // Both roads were started, so a few more frames give the second one time to show any error
  // before the log is checked.
  Engine().RunFrames(5);
  EXPECT_EQ(WindowIn<ScreenshotsWindow>("Screenshots")->Data().get(), record);
  EXPECT_EQ(CountLog(""), 0);
}

TEST_F(ModTest, AScreenshotsSceneWithoutItsWindowEndsTheRoadQuietly) {
  // The replacement scene loads normally but has no ScreenshotsWindow, so there is nobody to take
  // the record.
  WriteScene("Screenshots", R"({"objects": [{"id": "empty", "name": "Empty"}]})");
  Open("Mods", SceneLoadMode::Single);
  TapOn("Mods", std::string(kEntry) + "/Button");
  ASSERT_TRUE(WaitUntilLoaded("Screenshots"));
  EXPECT_FALSE(Loaded("Mods"));
  EXPECT_EQ(CountLog(""), 0);
}

TEST_F(ModTest, AnEntryWithoutItsRecordOrWidgetsSaysSoAndIsLeftOutOrStaysAsAuthored) {
  // Two kinds of incomplete entry: NoRecord has the prefab's widgets but a null record, NoWidgets
  // is a bare Mod with neither. The first is logged as a warning, the second as an error.
  WriteScene("Entries", R"({"objects": [{"id": "canvas", "name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"id": "norecord", "name": "NoRecord", "prefab": "ModEntry", "overrides": {"entry": {"Mod": {"_modData": null}}}},
      {"id": "nowidgets", "name": "NoWidgets", "components": [{"type": "Mod"}]}]}]})");
  Open("Entries", SceneLoadMode::Single);
  EXPECT_EQ(CountLog("Mod on \"Entries/Canvas/NoRecord\" has no _modData record", platform::log::Level::Warning), 1);
  EXPECT_EQ(CountLog("Mod on \"Entries/Canvas/NoWidgets\" needs its _modImage, _modName and _nextWindow widgets"), 1);
  EXPECT_EQ(Find("Entries", "Canvas/NoRecord/Button").GetComponent<platform::Button>()->onClick().ListenerCount(), 0u);
  EXPECT_FALSE(Find("Entries", "Canvas/NoRecord").ActiveSelf()) << "an entry without a record leaves the list";
}

// One broken record (an icon that does not decode, a screenshot that is no picture) leaves
// out its own entry, said once in the log; the rest of the catalogue loads and works.
TEST_F(ModTest, BrokenRecords_LeaveOutTheirEntry_AndTheRestOfTheCatalogueWorks) {
  auto spoil = [this](const std::string& relative, const std::string& bytes) {
    std::filesystem::remove(Assets().Path() / relative);
    Assets().Write(relative, bytes);
  };
  // The first file starts with a valid PNG signature and fails only when its contents are decoded;
  // the second has a GIF header and is turned down by its format. Both ways of failing must drop
  // just the one entry.
  spoil("images/mods/lumberjack/icon.png", std::string("\x89PNG\r\n\x1a\n", 8) + "not really");
  spoil("images/mods/backpacks/shot2.png", "GIF89a");

  Open("Mods", SceneLoadMode::Single);
  ASSERT_TRUE(Loaded("Mods")) << "one broken item never sinks the catalogue";
  // Found broken as they are first shown: the grid goes on without them.
  const auto& grid = *Find("Mods", "Canvas/Scroll/Grid").GetComponent<platform::RecyclingGrid>();
  // 24 is what remains once the two broken entries are out, so adding or removing a bundled mod
  // changes this number.
  EXPECT_EQ(grid.Items().size(), 24u);
  for (const char* broken : {"Lumberjack", "Backpacks"}) {
    SCOPED_TRACE(broken);
    EXPECT_EQ(Find("Mods", "Canvas/Scroll/Grid").FindChild(broken), nullptr);
    EXPECT_EQ(grid.FindByName(broken), platform::RecyclingGrid::npos);
  }
  EXPECT_EQ(CountLog("A catalogue item is left out: mods lumberjack, field \"MainIcon\""), 1);
  // The index in the message counts from 0, so Screenshots[1] is shot2.png.
  EXPECT_EQ(CountLog("A catalogue item is left out: mods backpacks, field \"Screenshots[1]\""), 1);
  EXPECT_EQ(CountLog("lumberjack/icon.png does not decode"), 1);
  EXPECT_EQ(CountLog("backpacks/shot2.png does not decode: not a PNG or JPEG file"), 1);

  TapOn("Mods", "Canvas/Scroll/Grid/Farmstead/Button");
  ASSERT_TRUE(WaitUntilLoaded("Screenshots")) << "a sound entry still opens its road";
}

TEST_F(ModTest, ItsListenerLeavesWithIt) {
  Open("Mods", SceneLoadMode::Single);
  // The shared pointer keeps the button alive after its scene is replaced; otherwise its listener
  // count could not be read at the end.
  auto button = Find("Mods", std::string(kEntry) + "/Button").GetComponentShared<platform::Button>();
  ASSERT_EQ(button->onClick().ListenerCount(), 1u);
  Open("Rate", SceneLoadMode::Single);
  EXPECT_EQ(button->onClick().ListenerCount(), 0u);
}

TEST_F(ModTest, TooFewScreenshotsFailAfterTheSwitchAndTheFailureReachesTheLog) {
  // The record has two screenshots for three slots. Slots 1 and 2 are filled, then index 2 throws,
  // so Slot3 keeps its authored placeholder. By then the scene has already switched, and the
  // exception shows up only in the log.
  WriteScene("Entries", R"({"objects": [{"id": "canvas", "name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"id": "short", "name": "Short", "prefab": "ModEntry", "overrides": {"entry": {"Mod": {"_modData": {
        "MainIcon": "images/mods/backpacks/icon.png", "ModName": "mod.backpacks.name",
        "Screenshots": ["images/mods/backpacks/shot1.png", "images/mods/backpacks/shot2.png"],
        "FirstDescription": "mod.backpacks.page1", "SecondDescription": "mod.backpacks.page2",
        "ModPath": "backpacks.mcpack"}}}}}]}]})");
  Open("Entries", SceneLoadMode::Single);
  TapOn("Entries", "Canvas/Short/Button");
  ASSERT_TRUE(WaitUntilLoaded("Screenshots"));
  EXPECT_EQ(CountLog("Unhandled std::out_of_range: ScreenshotsWindow: the mod record \"mod.backpacks.name\" has no "
                     "screenshot for slot 2: it has 2 screenshots for 3 slots"),
            1);
  EXPECT_EQ(ImageAt("Screenshots", "Canvas/Slots/Slot2/Shot").GetSprite()->AssetPath(), "images/mods/backpacks/shot2.png");
  EXPECT_EQ(ImageAt("Screenshots", "Canvas/Slots/Slot3/Shot").GetSprite()->AssetPath(),
            "images/mods/screenshot-empty.png");
}
