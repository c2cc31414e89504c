/*
 * Checks that a tap on a scene-switching button loads its target, with an interstitial shown first
 * on every second switch. The fixture opens a boot scene with the advert components, brings the
 * shared tracker to a known turn and then initialises the adverts. Tests open a scene built by
 * SwitchingScene, tap its button and follow the result through the log, the advert on screen and
 * the loaded scenes. The order in the fixture matters, since the tracker's count carries over from
 * one test to the next.
 */
#include "shell/SwitchSceneButton.h"

#include <gtest/gtest.h>

#include <string>

#include "UiFixture.h"
#include "ads/AdInitializator.h"
#include "ads/InterstitialTracker.h"
#include "app/RegisterComponents.h"
#include "platform/adsdk/MediationSdk.h"
#include "platform/base/Log.h"
#include "platform/core/SceneManager.h"
#include "shell/SceneUtils.h"

using platform::adsdk::AdUnit;
using platform::adsdk::MediationSdk;

namespace {

// A catalogue-like scene whose one button, at (100, 100) 200x100, switches to `target`.
std::string SwitchingScene(int target, int mode, float cooldown = 0.3f) {
  // Target and mode are written as plain numbers. In these tests target 0 is MainSkins, 2 is Mods
  // and 5 is Rate; mode 0 replaces the open scene and 1 adds to it.
  return R"({"objects": [{"id": "canvas", "components": [{"type": "Canvas"}], "children": [
    {"id": "button", "rect": {"anchors": [0, 0, 0, 0], "pivot": [0, 0], "position": [100, 100], "size": [200, 100]},
     "components": [{"type": "Image"}, {"type": "CooldownButton", "cooldownTime": )" +
         std::to_string(cooldown) + R"(},
       {"type": "SwitchSceneButton", "_sceneToSwitch": )" +
         std::to_string(target) + R"(, "_loadSceneMode": )" + std::to_string(mode) + "}]}]}]}";
}

// Counts the captured lines that contain the text, so a line holding it twice still counts once.
int CountLog(const std::string& text) {
  int count = 0;
  for (const auto& line : platform::log::Captured()) count += line.text.find(text) != std::string::npos;
  return count;
}

class SwitchSceneButtonTest : public testsupport::UiTest {
 protected:
  SwitchSceneButtonTest() {
    RegisterComponents();
    WriteScene("Boot", R"({"objects": [{"id": "ads", "components": [{"type": "ISController"}, {"type": "AdInitializator"}]}]})");
    WriteScene("MainSkins", SwitchingScene(2, 0));
    WriteScene("Mods", SwitchingScene(0, 0));
    Engine().Scenes().OpenNow("Boot");
    AlignTrackerSoTheNextCallAsks();
    Quennet::Ads::AdInitializator::Instance().InitializeAds();
    // Adverts now stay up until a test calls CloseAdvert, which lets it look at the state while
    // the switch is waiting.
    MediationSdk::Current().SetAutoClose(false);
  }

  // The tracker counts for the whole run; tests start from a known turn.
  void AlignTrackerSoTheNextCallAsks() {
    // Old lines must go first, or the count below could include a request made by an earlier test.
    platform::log::ClearCaptured();
    auto call = InterstitialTracker::IncreaseCounter();  // nothing is ready yet: no advert
    EXPECT_TRUE(call.IsDone());
    // One logged request means the first call was an asking turn, so a single odd call follows.
    // Otherwise the first call was odd, and an asking and an odd call complete the pair. Both
    // paths end on an odd turn, so the next call asks.
    if (CountLog("TRYING TO SHOW INTERSTITIAL") == 1) {
      auto odd = InterstitialTracker::IncreaseCounter();
      EXPECT_TRUE(odd.IsDone());
    } else {
      auto asking = InterstitialTracker::IncreaseCounter();
      auto odd = InterstitialTracker::IncreaseCounter();
    }
    // The alignment calls log requests too; clearing them lets tests expect exact counts.
    platform::log::ClearCaptured();
  }
  void Open(const std::string& scene) {
    auto op = Engine().Scenes().LoadSceneAsync(scene, platform::LoadSceneMode::Single);
    ASSERT_TRUE(Engine().RunUntil([&] { return op->IsDone(); }, 1.0));
    Engine().RunFrame();  // Start wires the button
  }
  void TapButton() {
    // The centre of the button: 100 + 200 / 2 across and 100 + 100 / 2 up or down the screen.
    Tap({200, 150});
    Engine().RunFrame();
  }
  bool Loaded(const char* scene) { return platform::SceneLoader::GetSceneByName(scene).IsValid(); }
};

}  // namespace

TEST_F(SwitchSceneButtonTest, EverySecondSwitchShowsAnInterstitialFirst) {
  Open("MainSkins");
  MediationSdk::Current().ForceFill(AdUnit::Interstitial, true);
  // Gives the forced interstitial time to load before the tap asks for it.
  Engine().RunFor(0.5);
  TapButton();  // the asking turn: the advert first, the scene once it is closed
  Engine().RunFor(1.0);
  EXPECT_EQ(CountLog("TRYING TO SHOW INTERSTITIAL"), 1);
  EXPECT_EQ(CountLog("SHOWING INTERSTITIAL"), 1);
  EXPECT_TRUE(MediationSdk::Current().AdvertOnScreen().has_value());
  EXPECT_FALSE(Loaded("Mods")) << "the switch waits for the advert";
  ASSERT_TRUE(MediationSdk::Current().CloseAdvert());
  ASSERT_TRUE(Engine().RunUntil([&] { return Loaded("Mods"); }, 1.0));
  // The newly loaded scene has a button of its own, which needs a frame to be wired before it can
  // be tapped.
  Engine().RunFrame();

  TapButton();  // the next turn goes straight to the scene
  ASSERT_TRUE(Engine().RunUntil([&] { return Loaded("MainSkins"); }, 1.0));
  EXPECT_FALSE(Loaded("Mods"));
  // Still the one request from the first tap: the second switch did not ask at all.
  EXPECT_EQ(CountLog("TRYING TO SHOW INTERSTITIAL"), 1);
}

TEST_F(SwitchSceneButtonTest, TapAfterTheCooldownStartsASecondSwitchWhileTheFirstWaits) {
  // Additive mode keeps the button's scene loaded, so the button can be clicked again, and lets
  // two copies of Rate stand side by side to be counted.
  WriteScene("MainSkins", SwitchingScene(5, 1));  // additive, onto "Rate"
  WriteScene("Rate", R"({"objects": [{"id": "prompt"}]})");
  Open("MainSkins");
  MediationSdk::Current().ForceFill(AdUnit::Interstitial, true);
  Engine().RunFor(0.5);

  TapButton();  // asks: an interstitial covers the screen and the switch waits
  EXPECT_TRUE(MediationSdk::Current().AdvertOnScreen().has_value());
  EXPECT_FALSE(Loaded("Rate"));
  // The cool-down is 0.3 seconds by default, so 0.4 is enough for the button to accept another
  // click.
  Engine().RunFor(0.4);  // past the cool-down
  // The advert blocks taps on the screen, so the second tap arrives as a click of the button.
  auto* button = platform::SceneLoader::GetSceneByName("MainSkins").RootObjects().at(0)->FindChild("button")
                     ->GetComponent<CooldownButton>();
  button->BaseClickEvent().Invoke();
  Engine().RunFor(0.1);
  EXPECT_TRUE(Loaded("Rate")) << "the second switch went ahead on an odd turn";
  ASSERT_TRUE(MediationSdk::Current().CloseAdvert());
  Engine().RunFor(0.5);
  int rateScenes = 0;
  // One copy comes from the second click, which loaded straight away, and one from the first,
  // which was held until the advert closed.
  for (const auto& scene : Engine().Scenes().LoadedScenes()) rateScenes += scene.Name() == "Rate";
  EXPECT_EQ(rateScenes, 2) << "the first switch loads its scene too once the advert is over";
}

TEST_F(SwitchSceneButtonTest, WithoutACooldownButtonStartLogsAnError) {
  WriteScene("Broken", R"({"objects": [{"id": "lonely", "components": [{"type": "SwitchSceneButton"}]}]})");
  Open("Broken");
  EXPECT_TRUE(platform::log::Contains("needs a CooldownButton on the same object"));
}
