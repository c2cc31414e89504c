// The tap on a mods catalogue entry until the screenshots window shows, on the bundled
// assets, headless at 1920x1080 on the manual clock: the frames from the tap to the first
// frame drawn with the Screenshots scene, the frames until its window holds the record,
// and the time from the tap to that first frame. The pictures are cached from the first
// round on (the record's screenshots are decoded with the catalogue). Run from the
// repository root, or set MODSHELF_ASSETS.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "ads/InterstitialTracker.h"
#include "app/RegisterComponents.h"
#include "mods/ScreenshotsWindow.h"
#include "platform/core/Engine.h"
#include "platform/base/Log.h"
#include "platform/core/Object.h"
#include "platform/render/Display.h"
#include "platform/core/SceneManager.h"
#include "platform/services/AppPaths.h"
#include "platform/ui/Layout.h"
#include "shell/SceneUtils.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

platform::Object* FindPath(const std::string& scene, const std::string& path) {
  platform::SceneHandle handle = platform::SceneLoader::GetSceneByName(scene);
  if (!handle.IsValid()) return nullptr;
  std::string rest = path;
  const std::string first = rest.substr(0, rest.find('/'));
  rest = rest.find('/') == std::string::npos ? "" : rest.substr(rest.find('/') + 1);
  platform::Object* object = nullptr;
  for (platform::Object* root : handle.RootObjects())
    if (root->Name() == first) object = root;
  while (object && !rest.empty()) {
    const std::string part = rest.substr(0, rest.find('/'));
    rest = rest.find('/') == std::string::npos ? "" : rest.substr(rest.find('/') + 1);
    object = object->FindChild(part);
  }
  return object;
}

// There is no advert facade here: the tracker's asking call fails, and the entry's call is
// made to be the one that asks nothing.
void AlignTracker() {
  auto first = InterstitialTracker::IncreaseCounter();
  if (!first.IsFailed()) auto second = InterstitialTracker::IncreaseCounter();
}

void CatalogueToScreenshots(benchmark::State& state) {
  platform::log::SetConsoleEnabled(false);
  RegisterComponents();
  const char* assetsEnv = std::getenv("MODSHELF_ASSETS");
  const fs::path assets = fs::absolute(assetsEnv ? assetsEnv : "assets");
  const fs::path data = fs::temp_directory_path() / ("modshelf-bench-switch-" + std::to_string(::getpid()));
  platform::AppSettings settings;
  settings.assets = assets;
  settings.data = data;
  settings.language = "en";
  platform::AppPaths::Configure(settings);

  platform::Engine engine;
  engine.Scenes().SetAssetsRoot(assets);
  platform::DisplayOptions options;
  options.headless = true;
  options.vsync = false;
  options.width = 1920;
  options.height = 1080;
  platform::Display display(engine, options);

  double toFirstFrameMs = 0, framesToScene = 0, framesToRecord = 0;
  for (auto _ : state) {
    engine.Scenes().OpenNow("Mods");
    engine.RunFrames(3);
    platform::Object* entry = FindPath("Mods", "Canvas/Scroll/Grid/Lumberjack/Button");
    if (!entry) {
      state.SkipWithError("no Lumberjack entry in the Mods scene");
      break;
    }
    AlignTracker();
    const platform::Vec2 at = platform::Layout::ScreenRect(*entry).Center();
    const auto tapped = Clock::now();
    display.Events().Press(at);
    display.Events().Release(at);
    int frames = 0;
    Clock::time_point firstFrame{};
    ScreenshotsWindow* window = nullptr;
    while (frames < 600 && !(window && window->Data())) {
      engine.RunFrame();  // the frame ends with the render phase
      ++frames;
      platform::SceneHandle shots = platform::SceneLoader::GetSceneByName("Screenshots");
      if (shots.IsValid() && firstFrame == Clock::time_point{}) {
        firstFrame = Clock::now();
        framesToScene = std::max(framesToScene, static_cast<double>(frames));
      }
      if (shots.IsValid()) window = SceneUtils::FindComponentIn<ScreenshotsWindow>(shots);
    }
    if (!window || !window->Data()) {
      state.SkipWithError("the screenshots window never got its record");
      break;
    }
    framesToRecord = std::max(framesToRecord, static_cast<double>(frames));
    toFirstFrameMs += std::chrono::duration<double, std::milli>(firstFrame - tapped).count();
    state.SetIterationTime(std::chrono::duration<double>(firstFrame - tapped).count());
  }
  state.counters["frames_to_first_frame"] = framesToScene;
  state.counters["frames_to_record"] = framesToRecord;
  state.counters["tap_to_first_frame_ms"] = toFirstFrameMs / static_cast<double>(std::max<std::int64_t>(1, state.iterations()));
  std::error_code ignored;
  fs::remove_all(data, ignored);
}
BENCHMARK(CatalogueToScreenshots)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
