#pragma once
// HelpersTest: the UI fixture with every app component type registered, the localisation
// service reading the given assets folder, and the test scenes of tests/ui/assets.
#include <filesystem>
#include <string>

#include "UiFixture.h"
#include "app/RegisterComponents.h"
#include "platform/core/Object.h"
#include "platform/core/SceneManager.h"
#include "platform/services/AppPaths.h"

inline std::filesystem::path HelpersAssets() { return std::filesystem::path(MODSHELF_SOURCE_DIR) / "tests/ui/assets"; }
inline std::filesystem::path ShippedAssets() { return std::filesystem::path(MODSHELF_SOURCE_DIR) / "assets"; }

class HelpersTest : public testsupport::UiTest {
 protected:
  HelpersTest() {
    RegisterComponents();
    UseTextsOf(ShippedAssets(), "en");
  }
  ~HelpersTest() override { platform::AppPaths::Reset(); }

  void UseTextsOf(const std::filesystem::path& assets, const std::string& language) {
    platform::AppSettings settings;
    settings.assets = assets;
    settings.data = Assets().Path() / "data";
    settings.language = language;
    platform::AppPaths::Configure(settings);
  }
  // Opens a scene file of the temporary assets folder (or of `root`) on top of the others.
  platform::Scene& Open(const std::string& name, const std::filesystem::path& root = {}) {
    if (!root.empty()) Engine().Scenes().SetAssetsRoot(root);
    return *Engine().Scenes().OpenNow(name, platform::LoadSceneMode::Additive).Get();
  }
  // The object at "Root/Child/..." in `scene`.
  static platform::Object& Find(platform::Scene& scene, const std::string& path) {
    platform::Object* object = nullptr;
    std::string rest = path;
    auto slash = rest.find('/');
    for (const auto& root : scene.Roots())
      if (root->Name() == rest.substr(0, slash)) object = root.get();
    rest = slash == std::string::npos ? "" : rest.substr(slash + 1);
    while (object && !rest.empty()) {
      slash = rest.find('/');
      object = object->FindChild(rest.substr(0, slash));
      rest = slash == std::string::npos ? "" : rest.substr(slash + 1);
    }
    if (!object) throw std::runtime_error("no object " + path + " in scene " + scene.Name());
    return *object;
  }
};
