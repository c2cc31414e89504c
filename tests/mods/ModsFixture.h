#pragma once
// ModsTest: the UI fixture plus what the mod windows meet in a run: the bundled mod scenes
// and pictures copied into the temporary assets folder, the advert facade in a kept start-up
// scene (rewarded adverts under test control), the app's places in temporary folders, a
// recording opener, and records authored inline through a small holder component.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "ads/AdInitializator.h"
#include "app/RegisterComponents.h"
#include "content/AndroidContentOpenerWrapper.h"
#include "mods/ModData.h"
#include "platform/adsdk/MediationSdk.h"
#include "platform/android/JavaClassRegistry.h"
#include "platform/base/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/core/SceneManager.h"
#include "platform/services/AppPaths.h"
#include "platform/services/Opener.h"
#include "platform/services/RecordingOpener.h"
#include "platform/ui/Layout.h"
#include "shell/SceneUtils.h"

namespace modstest {

// Holds one record authored inline, as a catalogue entry does.
class RecordHolder : public platform::Component {
 public:
  std::shared_ptr<const ModData> record;
  static void DescribeFields(platform::FieldList<RecordHolder>& fields) { fields.Field("_modData", &RecordHolder::record); }
};

inline std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return std::move(text).str();
}

inline int CountLog(const std::string& text, platform::log::Level level = platform::log::Level::Error) {
  int count = 0;
  for (const auto& line : platform::log::Captured())
    count += line.level == level && line.text.find(text) != std::string::npos;
  return count;
}

class ModsTest : public testsupport::UiTest {
 protected:
  ModsTest() {
    RegisterComponents();
    platform::ComponentRegistry::Global().Register<RecordHolder>("RecordHolder");
    namespace fs = std::filesystem;
    const fs::path bundled = fs::path(MODSHELF_SOURCE_DIR) / "assets";
    fs::create_directories(Assets().Path() / "scenes");
    for (const char* scene : {"ModLaunch", "AdPrompt", "Rate", "GameLaunch"})
      fs::copy_file(bundled / "scenes" / (std::string(scene) + ".scene.json"),
                    Assets().Path() / "scenes" / (std::string(scene) + ".scene.json"));
    fs::create_directories(Assets().Path() / "images");
    fs::copy(bundled / "images/mods", Assets().Path() / "images/mods", fs::copy_options::recursive);
    fs::create_directories(DataPath());

    platform::AppSettings settings;
    settings.assets = Assets().Path();
    settings.data = DataPath();
    settings.pictures = Assets().Path() / "pictures";
    platform::AppPaths::Configure(settings);
    platform::Opener::Install(opener_);
    platform::android::JavaClassRegistry::Global().RestoreDefaults();
    AndroidContentOpenerWrapper::ForgetHandles();

    WriteScene("Boot", R"({"objects": [{"id": "ads", "components": [{"type": "ISController"}, {"type": "AdInitializator"}]}]})");
    Engine().Scenes().OpenNow("Boot");
    Quennet::Ads::AdInitializator::Instance().InitializeAds();
    Engine().RunFor(sdk_.Settings().initDelaySeconds + 0.1);
    sdk_.SetAutoClose(false);
    sdk_.SetReady(platform::adsdk::AdUnit::Interstitial, false);
    sdk_.SetReady(platform::adsdk::AdUnit::RewardedVideo, false);
    platform::log::ClearCaptured();
  }
  ~ModsTest() override {
    AndroidContentOpenerWrapper::ForgetHandles();
    platform::android::JavaClassRegistry::Global().RestoreDefaults();
    platform::Opener::Install(nullptr);
    platform::AppPaths::Reset();
  }

  std::filesystem::path DataPath() const { return Assets().Path() / "data"; }
  std::filesystem::path StreamingPath() const { return Assets().Path() / "streaming"; }

  // A record authored inline in a scene of its own; `members` are its JSON members.
  std::shared_ptr<const ModData> Record(const std::string& members) {
    const std::string name = "Records" + std::to_string(++records_);
    WriteScene(name, R"({"objects": [{"id": "entry", "components": [{"type": "RecordHolder", "_modData": {)" + members +
                         "}}]}]}");
    platform::SceneHandle scene = Engine().Scenes().OpenNow(name, platform::LoadSceneMode::Additive);
    return scene.RootObjects().at(0)->GetComponent<RecordHolder>()->record;
  }
  // A record of the sample pictures with `shots` screenshots and the given ModPath.
  std::shared_ptr<const ModData> SampleRecord(const std::string& modPath = "sample.mcaddon", int shots = 3) {
    std::string screenshots;
    for (int i = 0; i < shots; ++i)
      screenshots += std::string(i ? ", " : "") + "\"images/mods/sample/shot" + std::to_string(i % 3 + 1) + ".png\"";
    return Record(R"("MainIcon": "images/mods/sample/icon.png", "ModName": "mod.sample.name", "Screenshots": [)" +
                  screenshots + R"(], "FirstDescription": "mod.sample.page1", "SecondDescription": "mod.sample.page2",
                  "ModPath": ")" + modPath + "\"");
  }

  // Loads `scene` through the app's helper and runs frames until it is in and started.
  SceneHandle Open(const std::string& scene, SceneLoadMode mode) {
    auto task = SceneUtils::LoadScene(scene, mode);
    EXPECT_TRUE(Engine().RunUntil([&] { return task.IsDone(); }, 2.0)) << "loading " << scene;
    SceneHandle handle = task.Result();
    Engine().RunFrames(2);
    return handle;
  }
  // The prompts pop in: their main button stays dead until the growth (0.4 s) is over.
  void WaitForPopIn() { Engine().RunFor(0.5); }
  static bool Loaded(const std::string& scene) { return platform::SceneLoader::GetSceneByName(scene).IsValid(); }

  // The object at `path` ("Canvas/Panel/DownloadGroup") below the roots of `scene`.
  static platform::Object& Find(const std::string& scene, const std::string& path) {
    SceneHandle handle = platform::SceneLoader::GetSceneByName(scene);
    std::stringstream parts(path);
    std::string part;
    std::getline(parts, part, '/');
    platform::Object* object = nullptr;
    for (platform::Object* root : handle.RootObjects())
      if (root->Name() == part) object = root;
    while (object && std::getline(parts, part, '/')) object = object->FindChild(part);
    if (!object) throw std::logic_error("no object " + scene + "/" + path);
    return *object;
  }
  // A tap at the centre of the object, through hit testing, and a frame for what follows.
  void TapOn(const std::string& scene, const std::string& path) {
    Tap(platform::Layout::ScreenRect(Find(scene, path)).Center());
    Engine().RunFrame();
  }
  // Runs frames until the scene is gone (or 2 s of frame time have passed).
  bool WaitUntilUnloaded(const std::string& scene) {
    return Engine().RunUntil([&] { return !Loaded(scene); }, 2.0);
  }

  platform::adsdk::MediationSdk& sdk_ = platform::adsdk::MediationSdk::Current();
  std::shared_ptr<platform::RecordingOpener> opener_ = std::make_shared<platform::RecordingOpener>();
  int records_ = 0;
};

}  // namespace modstest
