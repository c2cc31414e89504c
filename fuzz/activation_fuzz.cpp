// A scene file activated in the real app's engine: loaded (with the bundled pictures,
// prefabs and texts beside it), run for a few headless frames, tapped at its first shown
// button and at the centre of the screen, run a few frames more, then unloaded. A file
// that does not check fails its load; nothing may crash or escape the frame loop.
#include <memory>

#include "FuzzSupport.h"
#include "app/RegisterComponents.h"
#include "platform/core/Engine.h"
#include "platform/base/Log.h"
#include "platform/core/Object.h"
#include "platform/render/Display.h"
#include "platform/core/SceneManager.h"
#include "platform/services/AppPaths.h"
#include "platform/ui/Button.h"
#include "platform/ui/DrawOrder.h"
#include "platform/ui/EventSystem.h"

#ifndef MODSHELF_SOURCE_DIR
#error "MODSHELF_SOURCE_DIR names the source folder (its assets are used)"
#endif

namespace {

namespace fs = std::filesystem;

// Scratch assets: the bundled ones but for the scenes folder, which holds the input.
fs::path Assets() {
  static const fs::path assets = [] {
    const fs::path folder = fuzzsupport::Scratch() / "assets";
    const fs::path bundled = fs::path(MODSHELF_SOURCE_DIR) / "assets";
    fs::create_directories(folder / "scenes");
    for (const auto& entry : fs::directory_iterator(bundled))
      if (entry.path().filename() != "scenes") fs::create_directory_symlink(entry.path(), folder / entry.path().filename());
    fuzzsupport::Write(folder / "scenes/Empty.scene.json", R"({"objects": []})");
    fuzzsupport::Write(folder / "scenes/Fuzz.scene.json", R"({"objects": []})");
    platform::AppSettings settings;
    settings.assets = folder;
    settings.data = fuzzsupport::Scratch() / "data";
    settings.pictures = fuzzsupport::Scratch() / "pictures";
    settings.opener = "/bin/true";
    settings.language = "en";
    platform::AppPaths::Configure(settings);
    platform::log::SetConsoleEnabled(false);
    RegisterComponents();
    return folder;
  }();
  return assets;
}

platform::Object* FirstShownButton(platform::Object& object) {
  if (object.IsDestroyed() || !object.ActiveInHierarchy()) return nullptr;
  if (object.GetComponent<platform::Button>() && platform::DrawOrder::IsShown(object)) return &object;
  for (const auto& child : std::vector(object.Children()))
    if (platform::Object* found = FirstShownButton(*child)) return found;
  return nullptr;
}

void Tap(platform::Engine& engine, platform::Display& display, platform::Vec2 at) {
  display.Events().QueuePress(at);
  engine.RunFrame();
  display.Events().QueueRelease(at);
  display.Events().QueueLeave();
  engine.RunFrames(3);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fs::path assets = Assets();
  fuzzsupport::Write(assets / "scenes/Fuzz.scene.json", fuzzsupport::Text(data, size));
  platform::log::ClearCaptured();
  platform::Engine::Options options;
  options.assets = assets;
  platform::Engine engine(std::move(options));
  platform::DisplayOptions displayOptions;
  displayOptions.headless = true;
  displayOptions.vsync = false;
  displayOptions.width = 320;
  displayOptions.height = 180;
  platform::Display display(engine, displayOptions);

  auto op = engine.Scenes().LoadSceneAsync("Fuzz", platform::LoadSceneMode::Single);
  if (!op) __builtin_trap();  // the file is there
  for (int frame = 0; frame < 30 && !op->IsDone(); ++frame) engine.RunFrame();
  if (!op->IsDone()) __builtin_trap();  // a load never hangs
  engine.RunFrames(3);
  if (platform::Scene* scene = engine.Scenes().GetSceneByName("Fuzz").Get()) {
    for (const auto& root : std::vector(scene->Roots()))
      if (platform::Object* button = FirstShownButton(*root)) {
        Tap(engine, display, platform::DrawOrder::VisibleRect(*button).Center());
        break;
      }
  }
  Tap(engine, display, {960, 540});
  engine.Scenes().LoadSceneAsync("Empty", platform::LoadSceneMode::Single);
  engine.RunFrames(3);
  return 0;
}
