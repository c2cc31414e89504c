#pragma once
// SkinsTest: the app's components and advert facade on a fixture engine, a small skins
// catalogue ("MainSkins": one entry at (100, 100) 300x300) and a prompt scene ("SkinLoad":
// a full-screen backdrop, close at (600, 600) and watch-advert at (1000, 600), 200x100
// each), the streaming assets and the gallery in temporary folders.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "UiFixture.h"
#include "ads/AdInitializator.h"
#include "app/RegisterComponents.h"
#include "platform/adsdk/MediationSdk.h"
#include "platform/base/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/services/AppPaths.h"
#include "platform/ui/Text.h"
#include "shell/SceneUtils.h"
#include "skins/Skin.h"
#include "skins/SkinLoadWindow.h"

namespace skinstest {

namespace fs = std::filesystem;
using platform::adsdk::AdUnit;
using platform::adsdk::MediationSdk;

// Bytes that no picture decoder would leave alone: the texture must be saved as read.
inline std::string TextureBytes(const std::string& name) { return std::string("\x89PNG\r\n\x1a\n\0\xff", 10) + name; }

inline std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class SkinsTest : public testsupport::UiTest {
 protected:
  SkinsTest() {
    RegisterComponents();
    platform::AppSettings settings;
    settings.assets = Assets().Path();
    settings.data = Assets().Path() / "data";
    settings.pictures = Assets().Path() / "pictures";
    platform::AppPaths::Configure(settings);
    fs::create_directories(Assets().Path() / "images/skins");
    fs::copy_file(testsupport::UiAssets() / "images/icon.png", Assets().Path() / "images/skins/a.png");
    WriteScene("Boot", R"({"objects": [{"id": "ads", "components": [{"type": "ISController"}, {"type": "AdInitializator"}]}]})");
    WriteCatalogue("skins/a.png");
    WriteScene("SkinLoad", R"({"objects": [{"id": "prompt", "name": "Prompt", "components": [
        {"type": "Canvas", "sortOrder": 10},
        {"type": "SkinLoadWindow", "_skinImage": {"ref": "image", "component": "Image"},
         "_close": {"ref": "close", "component": "Button"}, "_watchAd": {"ref": "watch", "component": "Button"}}],
      "children": [
        {"id": "backdrop", "name": "Backdrop", "rect": {"anchors": [0, 0, 1, 1], "size": [0, 0]},
         "components": [{"type": "Image", "color": [0, 0, 0, 0.5]}]},
        {"id": "image", "name": "SkinImage", "components": [{"type": "Image", "raycastTarget": false}]},
        {"id": "close", "name": "Close", "rect": {"anchors": [0, 0, 0, 0], "pivot": [0, 0], "position": [600, 600], "size": [200, 100]},
         "components": [{"type": "Image"}, {"type": "Button"}]},
        {"id": "watch", "name": "WatchAd", "rect": {"anchors": [0, 0, 0, 0], "pivot": [0, 0], "position": [1000, 600], "size": [200, 100]},
         "components": [{"type": "Image"}, {"type": "Button"}]}]}]})");
    WriteScene("Mods", R"({"objects": [{"id": "canvas", "components": [{"type": "Canvas"}]}]})");
    Engine().Scenes().OpenNow("Boot");
    Quennet::Ads::AdInitializator::Instance().InitializeAds();
    Engine().RunFor(sdk_.Settings().initDelaySeconds + 0.1);
    sdk_.SetAutoClose(false);
    sdk_.SetReady(AdUnit::RewardedVideo, false);
    platform::log::ClearCaptured();
  }
  ~SkinsTest() override { platform::AppPaths::Reset(); }

  // The catalogue's one entry, with the record's texture path.
  void WriteCatalogue(const std::string& texturePath) {
    WriteScene("MainSkins", R"({"objects": [{"id": "canvas", "name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"id": "entry", "name": "Entry", "rect": {"anchors": [0, 0, 0, 0], "pivot": [0, 0], "position": [100, 100], "size": [300, 300]},
       "components": [{"type": "Skin", "_skinIcon": {"ref": "icon", "component": "Image"},
                       "_button": {"ref": "button", "component": "Button"},
                       "_skinDownloadedText": {"ref": "label", "component": "Text"},
                       "_skinData": {"DisplayedIcon": "images/skins/a.png", "SkinTexturePath": ")" +
               texturePath + R"("}}],
       "children": [
         {"id": "button", "name": "Button", "rect": {"anchors": [0, 0, 1, 1], "size": [0, 0]},
          "components": [{"type": "Image"}, {"type": "Button"}],
          "children": [{"id": "icon", "name": "Icon", "components": [{"type": "Image", "raycastTarget": false}]}]},
         {"id": "label", "name": "Label", "components": [{"type": "Text", "text": "Saved to your gallery"}]}]}]}]})");
  }
  void WriteTexture(const std::string& relative, const std::string& bytes) { Assets().Write("streaming/" + relative, bytes); }

  void OpenCatalogue() {
    auto op = Engine().Scenes().LoadSceneAsync("MainSkins", platform::LoadSceneMode::Single);
    ASSERT_TRUE(Engine().RunUntil([&] { return op->IsDone(); }, 1.0));
    Engine().RunFrame();  // Start wires the entry
    skin_ = Find("MainSkins", "Entry")->GetComponent<Skin>();
    ASSERT_NE(skin_, nullptr);
  }
  // Taps the entry and runs frames until the prompt is up.
  void OpenPrompt() {
    Tap({250, 250});
    ASSERT_TRUE(Engine().RunUntil([&] { return Window() != nullptr; }, 1.0));
    Engine().RunFrames(2);  // the load's task resumes and hands the window its record
  }
  void TapClose() {
    Tap({700, 650});
    Engine().RunFrame();
  }
  // Taps the advert button with a rewarded video ready; the advert is then on screen.
  void TapWatchAd() {
    sdk_.SetReady(AdUnit::RewardedVideo, true);
    Tap({1100, 650});
    Engine().RunFrames(2);
    ASSERT_EQ(sdk_.AdvertOnScreen(), AdUnit::RewardedVideo);
  }
  // Closes the advert and hands its notifications to the app at once, outside a frame.
  void CloseAdvertNow() {
    ASSERT_TRUE(sdk_.CloseAdvert());
    sdk_.DeliverPending();
  }
  // Runs frames until the prompt scene has gone (at most 1 s).
  bool PromptGone() { return Engine().RunUntil([&] { return !Loaded("SkinLoad"); }, 1.0); }

  bool Loaded(const char* scene) { return platform::SceneLoader::GetSceneByName(scene).IsValid(); }
  int LoadedCount(const char* scene) {
    int count = 0;
    for (const auto& loaded : Engine().Scenes().LoadedScenes()) count += loaded.Name() == scene;
    return count;
  }
  platform::Object* Find(const char* scene, const char* rootChild) {
    auto handle = platform::SceneLoader::GetSceneByName(scene);
    if (!handle.IsValid()) return nullptr;
    for (auto* root : handle.RootObjects())
      if (auto* found = root->FindChild(rootChild)) return found;
    return nullptr;
  }
  SkinLoadWindow* Window() {
    auto handle = platform::SceneLoader::GetSceneByName("SkinLoad");
    return handle.IsValid() ? SceneUtils::FindComponentIn<SkinLoadWindow>(handle) : nullptr;
  }
  bool LabelShown() { return Find("MainSkins", "Entry")->FindChild("Label")->ActiveSelf(); }
  fs::path Saved(const std::string& name) const { return Assets().Path() / "pictures" / "Skins Minecraft" / name; }
  static bool Logged(platform::log::Level level, const std::string& text) {
    for (const auto& line : platform::log::Captured())
      if (line.level == level && line.text.find(text) != std::string::npos) return true;
    return false;
  }

  MediationSdk& sdk_ = MediationSdk::Current();
  Skin* skin_ = nullptr;
};

}  // namespace skinstest
