/*
 * Checks the window that shows a mod's screenshots and hands its installed file to the opener. The
 * fixture loads GameLaunch and finds the window; a test then gives it a record through Initialize
 * and taps the launch button. What was launched is read from opener_, and refusals are read from
 * the captured log.
 */
#include "mods/LaunchGameWindow.h"

#include <gtest/gtest.h>

#include "ModsFixture.h"
#include "platform/android/JavaClassRegistry.h"
#include "platform/ui/Image.h"

using modstest::CountLog;
using modstest::ModsTest;

namespace {

class LaunchGameWindowTest : public ModsTest {
 protected:
  LaunchGameWindowTest() {
    Open("GameLaunch", SceneLoadMode::Single);
    window_ = SceneUtils::FindComponentIn<LaunchGameWindow>(platform::SceneLoader::GetSceneByName("GameLaunch"));
  }
  // Slots count from 1, as the scene names them. A slot without a sprite gives an empty string.
  std::string SlotPicture(int slot) {
    auto& image = *Find("GameLaunch", "Canvas/Screenshots/Screenshot" + std::to_string(slot)).GetComponent<platform::Image>();
    return image.GetSprite() ? image.GetSprite()->AssetPath() : "";
  }
  // Installs a file where the launch will look for it.
  void Installed(const std::string& modPath) {
    std::filesystem::create_directories((DataPath() / modPath).parent_path());
    std::ofstream(DataPath() / modPath) << "mod";
  }

  // Belongs to the loaded scene, not to the fixture, and is null if the scene has no such window.
  LaunchGameWindow* window_ = nullptr;
};

}  // namespace

TEST_F(LaunchGameWindowTest, FillsTheSlotsInOrderAndLeavesTheRestAsTheSceneShowsThem) {
  ASSERT_NE(window_, nullptr);
  const std::string empty = "images/mods/screenshot-empty.png";
  window_->Initialize(SampleRecord("sample.mcaddon", 2));
  EXPECT_EQ(SlotPicture(1), "images/mods/sample/shot1.png");
  EXPECT_EQ(SlotPicture(2), "images/mods/sample/shot2.png");
  for (int slot = 3; slot <= 6; ++slot) EXPECT_EQ(SlotPicture(slot), empty) << slot;
  EXPECT_EQ(CountLog("LaunchGameWindow"), 0);
}

TEST_F(LaunchGameWindowTest, MoreScreenshotsThanSlotsFillThenLogAnIndexErrorAndLaunchStillWorks) {
  Installed("sample.mcaddon");
  window_->Initialize(SampleRecord("sample.mcaddon", 8));
  // The sample record repeats three pictures, so slot 4 shows (4 - 1) % 3 + 1, which is shot1
  // again.
  for (int slot = 1; slot <= 6; ++slot)
    EXPECT_EQ(SlotPicture(slot), "images/mods/sample/shot" + std::to_string((slot - 1) % 3 + 1) + ".png") << slot;
  // The index in the message counts from 0: index 6 is the seventh screenshot, the first one
  // without a slot.
  EXPECT_EQ(CountLog("LaunchGameWindow: screenshot index 6 is out of range: the window has 6 slots for 8 screenshots"), 1);
  TapOn("GameLaunch", "Canvas/LaunchButton");
  EXPECT_EQ(opener_->Opened(), std::vector<std::string>{(DataPath() / "sample.mcaddon").string()});
}

TEST_F(LaunchGameWindowTest, LaunchHandsTheInstalledPathOncePerCooldown) {
  Installed("packs/sample.mcpack");
  window_->Initialize(SampleRecord("packs/sample.mcpack", 3));
  const std::string path = (DataPath() / "packs/sample.mcpack").string();
  TapOn("GameLaunch", "Canvas/LaunchButton");
  TapOn("GameLaunch", "Canvas/LaunchButton");  // within the cool-down: ignored
  EXPECT_EQ(opener_->Opened(), std::vector<std::string>{path});
  // Lets the cool-down started by the first tap run out, so the next tap counts.
  Engine().RunFor(0.35);
  TapOn("GameLaunch", "Canvas/LaunchButton");
  EXPECT_EQ(opener_->Opened(), (std::vector<std::string>{path, path}));
}

TEST_F(LaunchGameWindowTest, LaunchWithoutARecordOrWithAPathThatLeavesTheDataFolderOpensNothing) {
  TapOn("GameLaunch", "Canvas/LaunchButton");
  EXPECT_EQ(CountLog("LaunchGameWindow: launch was tapped before Initialize"), 1);

  window_->Initialize(nullptr);
  EXPECT_EQ(CountLog("LaunchGameWindow::Initialize was given no mod record"), 1);

  std::ofstream(Assets().Path() / "outside.mcaddon") << "not the app's";
  for (const char* modPath : {"../outside.mcaddon", "/etc/passwd"}) {
    SCOPED_TRACE(modPath);
    // The previous tap started a cool-down that would swallow this pass's tap. The log is cleared
    // as well, so that the count below belongs to this path alone.
    Engine().RunFor(0.35);
    platform::log::ClearCaptured();
    // LaunchModWindow_test.cpp expects a sample record with such a path to be refused and come
    // back null, so the window is left with nothing to launch.
    window_->Initialize(SampleRecord(modPath, 1));
    TapOn("GameLaunch", "Canvas/LaunchButton");
    EXPECT_EQ(CountLog("The mod path \"" + std::string(modPath) + "\" is refused"), 1);
  }
  EXPECT_TRUE(opener_->Opened().empty());
}
