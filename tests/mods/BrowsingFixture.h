#pragma once
// BrowsingTest: the mod windows' fixture plus the browsing scenes (Mods, Screenshots,
// ModInfo), the entry prefab and the bundled "translations" tables, with a hand on the
// interstitial tracker's shared count so that a test knows which of its calls asks.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "ModsFixture.h"
#include "ads/InterstitialTracker.h"
#include "mods/ModData.h"
#include "platform/base/Log.h"
#include "platform/services/Localization.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace modstest {

inline constexpr const char* kAsked = "TRYING TO SHOW INTERSTITIAL";

class BrowsingTest : public ModsTest {
 protected:
  BrowsingTest() {
    namespace fs = std::filesystem;
    const fs::path bundled = fs::path(MODSHELF_SOURCE_DIR) / "assets";
    for (const char* scene : {"Mods", "Screenshots", "ModInfo"})
      fs::copy_file(bundled / "scenes" / (std::string(scene) + ".scene.json"),
                    Assets().Path() / "scenes" / (std::string(scene) + ".scene.json"));
    fs::copy(bundled / "prefabs", Assets().Path() / "prefabs", fs::copy_options::recursive);
    fs::copy(bundled / "catalogue", Assets().Path() / "catalogue", fs::copy_options::recursive);
    fs::copy(bundled / "localization", Assets().Path() / "localization", fs::copy_options::recursive);
    platform::Localization::ClearCache();
    platform::Localization::SelectLanguage("en");
    AlignTracker();
    // No interstitial unless a test makes one ready: an asking call then completes at once.
    sdk_.ForceFill(platform::adsdk::AdUnit::Interstitial, false);
  }
  ~BrowsingTest() override {
    platform::Localization::SelectLanguage("en");
    platform::Localization::ClearCache();
  }

  // The tracker's count is shared by the whole test program: bring it to where the app
  // starts, so that the next call asks nothing and the one after it asks.
  void AlignTracker() {
    sdk_.SetReady(platform::adsdk::AdUnit::Interstitial, false);
    platform::log::ClearCaptured();
    auto first = InterstitialTracker::IncreaseCounter();
    if (!platform::log::Contains(kAsked)) auto second = InterstitialTracker::IncreaseCounter();
    platform::log::ClearCaptured();
  }
  static int Asks() { return CountLog(kAsked, platform::log::Level::Info); }

  // A record of a bundled catalogue mod: its pictures and its keys in "translations".
  std::shared_ptr<const ModData> CatalogueRecord(const std::string& slug, int shots) {
    std::string screenshots;
    for (int i = 1; i <= shots; ++i)
      screenshots += std::string(i > 1 ? ", " : "") + "\"images/mods/" + slug + "/shot" + std::to_string(i) + ".png\"";
    return Record("\"MainIcon\": \"images/mods/" + slug + "/icon.png\", \"ModName\": \"mod." + slug +
                  ".name\", \"Screenshots\": [" + screenshots + "], \"FirstDescription\": \"mod." + slug +
                  ".page1\", \"SecondDescription\": \"mod." + slug + ".page2\", \"ModPath\": \"" + slug + ".mcaddon\"");
  }
  static std::string Translated(const std::string& key) {
    return platform::Localization::GetLocalizedString(ModData::kTable, key);
  }

  // Runs frames until `scene` is loaded and started (or 3 s of frame time have passed).
  bool WaitUntilLoaded(const std::string& scene) {
    const bool loaded = Engine().RunUntil([&] { return Loaded(scene); }, 3.0);
    Engine().RunFrames(2);
    return loaded;
  }
  template <class T>
  static T* WindowIn(const std::string& scene) {
    return SceneUtils::FindComponentIn<T>(platform::SceneLoader::GetSceneByName(scene));
  }
  static platform::Image& ImageAt(const std::string& scene, const std::string& path) {
    return *Find(scene, path).GetComponent<platform::Image>();
  }
  static const std::string& TextAt(const std::string& scene, const std::string& path) {
    return Find(scene, path).GetComponent<platform::Text>()->GetText();
  }
  // Lets the buttons' cool-down pass before the next tap.
  void PastCooldown() { Engine().RunFor(0.35); }
};

}  // namespace modstest
