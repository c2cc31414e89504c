/*
 * Loads the screenshots scene in a running engine and checks how its window spreads a mod record
 * over three picture slots and hands that record on to the description scene. Tests open the scene
 * through OpenWindow, pass a record to InitializeScreenshots, then read the slots back or tap the
 * next button and wait for ModInfo. The window keeps its record even when the slots can't be
 * filled, and the way onward depends on that.
 */
#include "mods/ScreenshotsWindow.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "BrowsingFixture.h"
#include "mods/ModDescriptionWindow.h"

using modstest::BrowsingTest;
using modstest::CountLog;

namespace {

// The picture a slot carries from the scene itself, seen until a record's sprite replaces it.
constexpr const char* kAuthored = "images/mods/screenshot-empty.png";

class ScreenshotsWindowTest : public BrowsingTest {
 protected:
  // Loads the scene anew on each call, so the slots start from their authored pictures. It throws
  // instead of using ASSERT_NE because gtest's fatal assertions need a void function, and this one
  // returns a reference.
  ScreenshotsWindow& OpenWindow() {
    Open("Screenshots", SceneLoadMode::Single);
    auto* window = WindowIn<ScreenshotsWindow>("Screenshots");
    if (!window) throw std::logic_error("the Screenshots scene has no window on a root object");
    return *window;
  }
  // Takes a zero-based index while the scene's slot names count from one: index 2 reads Slot3. The
  // raw pointer is for identity checks and does not own the sprite.
  static platform::Sprite* Slot(int index) {
    return ImageAt("Screenshots", "Canvas/Slots/Slot" + std::to_string(index + 1) + "/Shot").GetSprite().get();
  }
  static std::string SlotPicture(int index) {
    return ImageAt("Screenshots", "Canvas/Slots/Slot" + std::to_string(index + 1) + "/Shot").GetSprite()->AssetPath();
  }
};

}  // namespace

TEST_F(ScreenshotsWindowTest, FillsEverySlotInOrderAndFailsClearlyWhenTheRecordHasTooFew) {
  // Five shots fill the three slots and the other two go unused; with two shots, slot 2 is the
  // first without a picture.
  const struct {
    int shots;
    int filled;  // slots showing the record's screenshot of the same index
  } cases[] = {{3, 3}, {5, 3}, {2, 2}, {0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shots);
    ScreenshotsWindow& window = OpenWindow();
    auto record = SampleRecord("sample.mcaddon", c.shots);
    if (c.filled == 3) {
      EXPECT_NO_THROW(window.InitializeScreenshots(record));
    } else {
      try {
        window.InitializeScreenshots(record);
        ADD_FAILURE() << "no failure for a record with too few screenshots";
      } catch (const std::out_of_range& error) {
        // The message gives the zero-based index of the first slot left empty, which equals the
        // number filled: 2 for two shots, 0 for none.
        EXPECT_NE(std::string(error.what()).find("the mod record \"mod.sample.name\" has no screenshot for slot " +
                                                 std::to_string(c.filled)),
                  std::string::npos)
            << error.what();
      }
    }
    EXPECT_EQ(window.Data().get(), record.get()) << "kept in every case";
    for (int slot = 0; slot < 3; ++slot) {
      if (slot < c.filled)
        EXPECT_EQ(Slot(slot), record->Screenshots()[slot].get()) << "slot " << slot;
      else
        EXPECT_EQ(SlotPicture(slot), kAuthored) << "slot " << slot << " keeps its authored picture";
    }
  }
}

TEST_F(ScreenshotsWindowTest, WithTooFewScreenshotsTheNextButtonStillLeadsOnWithThisRecord) {
  ScreenshotsWindow& window = OpenWindow();
  auto record = SampleRecord("sample.mcaddon", 1);
  EXPECT_THROW(window.InitializeScreenshots(record), std::out_of_range);
  TapOn("Screenshots", "Canvas/NextButton");
  ASSERT_TRUE(WaitUntilLoaded("ModInfo"));
  EXPECT_FALSE(Loaded("Screenshots"));
  auto* description = WindowIn<ModDescriptionWindow>("ModInfo");
  ASSERT_NE(description, nullptr);
  EXPECT_EQ(description->Data().get(), record.get());
}

TEST_F(ScreenshotsWindowTest, ASecondInitializeOverwritesTheSlotsAndTheRecord) {
  ScreenshotsWindow& window = OpenWindow();
  // Both records have enough shots for three slots, so a sprite left over from the first would
  // show as a pointer mismatch.
  auto first = CatalogueRecord("lumberjack", 4);
  auto second = CatalogueRecord("road-racers", 3);
  window.InitializeScreenshots(first);
  window.InitializeScreenshots(second);
  EXPECT_EQ(window.Data().get(), second.get());
  for (int slot = 0; slot < 3; ++slot) EXPECT_EQ(Slot(slot), second->Screenshots()[slot].get()) << "slot " << slot;
  EXPECT_EQ(SlotPicture(2), "images/mods/road-racers/shot3.png");
}

TEST_F(ScreenshotsWindowTest, NextAsksTheTrackerFirstThenOpensTheDescriptionWithTheRecord) {
  ScreenshotsWindow& window = OpenWindow();
  auto record = CatalogueRecord("lumberjack", 4);
  window.InitializeScreenshots(record);
  auto tracker = InterstitialTracker::IncreaseCounter();  // the next call is the asking one
  sdk_.SetReady(platform::adsdk::AdUnit::Interstitial, true);
  TapOn("Screenshots", "Canvas/NextButton");
  EXPECT_EQ(Asks(), 1);
  Engine().RunFor(1.0);
  EXPECT_TRUE(Loaded("Screenshots")) << "nothing moves while the interstitial is up";
  EXPECT_FALSE(Loaded("ModInfo"));
  ASSERT_TRUE(sdk_.CloseAdvert());
  ASSERT_TRUE(WaitUntilLoaded("ModInfo"));
  EXPECT_EQ(WindowIn<ModDescriptionWindow>("ModInfo")->Data().get(), record.get());
  EXPECT_EQ(CountLog(""), 0);
}

TEST_F(ScreenshotsWindowTest, BadCallsAreClearErrorsThatChangeNothing) {
  ScreenshotsWindow& window = OpenWindow();
  EXPECT_THROW(window.InitializeScreenshots(nullptr), std::invalid_argument);
  EXPECT_EQ(window.Data(), nullptr);
  EXPECT_EQ(SlotPicture(0), kAuthored);

  // Next before any record: an error in the log, no tracker call, no scene change.
  TapOn("Screenshots", "Canvas/NextButton");
  Engine().RunFrames(5);
  EXPECT_EQ(CountLog("ScreenshotsWindow: next was tapped before InitializeScreenshots"), 1);
  EXPECT_TRUE(Loaded("Screenshots"));
  PastCooldown();
  // In the test above, the call after one IncreaseCounter is the one that asks. Had the refused
  // tap counted, this would be that second call and Asks() would be 1.
  auto tracker = InterstitialTracker::IncreaseCounter();
  EXPECT_EQ(Asks(), 0) << "the refused tap spent no tracker call";
}

TEST_F(ScreenshotsWindowTest, ItsListenerLeavesWithIt) {
  OpenWindow();
  // Shared ownership keeps the button alive once its scene is unloaded, so its listener count can
  // still be read.
  auto button = Find("Screenshots", "Canvas/NextButton").GetComponentShared<CooldownButton>();
  ASSERT_EQ(button->onClick().ListenerCount(), 1u);
  Open("Rate", SceneLoadMode::Single);
  EXPECT_EQ(button->onClick().ListenerCount(), 0u);
}
