// Loading a catalogue scene of 200 prefab instances, each with an icon and a screenshot of
// its own, on the manual clock: the parse (with the pictures decoded on the scene worker)
// and the activation frame after it, and how many frames activation takes once parsed.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "platform/core/Engine.h"
#include "platform/base/Log.h"
#include "platform/render/Display.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/PictureCache.h"
#include "platform/ui/RegisterUiComponents.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kEntries = 200;

void WriteFile(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

// A temporary assets folder: the entry prefab, the scene, and per entry a 128x128 icon and
// a screenshot `shotWidth` wide at 16:9 (grids of coloured squares, drawn and saved by the
// display).
class CatalogueAssets {
 public:
  explicit CatalogueAssets(int shotWidth) {
    root_ = fs::temp_directory_path() / ("modshelf-bench-prefab-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "images");
    const bool pictures = shotWidth > 0;
    if (pictures) {
      MakePicture(root_ / "icon.png", 128, 128, 8);
      MakePicture(root_ / "shot.png", shotWidth, shotWidth * 9 / 16, 24);
    }
    for (int i = 0; pictures && i < kEntries; ++i) {
      fs::copy_file(root_ / "icon.png", root_ / ("images/icon_" + std::to_string(i) + ".png"));
      fs::copy_file(root_ / "shot.png", root_ / ("images/shot_" + std::to_string(i) + ".png"));
    }
    WriteFile(root_ / "prefabs/Entry.prefab.json", R"({"objects": [{"id": "entry", "name": "Entry",
      "rect": {"size": [360, 300]}, "components": [{"type": "Image", "color": [0.2, 0.2, 0.25, 1]}],
      "children": [
        {"id": "icon", "name": "Icon", "rect": {"size": [128, 128]}, "components": [{"type": "Image"}]},
        {"id": "shot", "name": "Shot", "rect": {"size": [320, 180]}, "components": [{"type": "Image"}]},
        {"id": "title", "name": "Title", "rect": {"size": [340, 60]},
         "components": [{"type": "Text", "text": "Mod", "fontSize": 28}]}]}]})");
    std::string entries;
    for (int i = 0; i < kEntries; ++i) {
      const std::string n = std::to_string(i);
      entries += std::string(i ? ",\n" : "") + R"({"id": "mod-)" + n + R"(", "name": "Mod )" + n +
                 R"(", "prefab": "Entry", "rect": {"position": [)" + std::to_string(i % 5 * 380) + ", " +
                 std::to_string(i / 5 * 320) + R"(], "size": [360, 300]}, "overrides": {)" +
                 (pictures ? R"("icon": {"Image": {"sprite": "images/icon_)" + n + R"(.png"}},
          "shot": {"Image": {"sprite": "images/shot_)" + n + R"(.png"}},)"
                           : std::string()) +
                 R"("title": {"Text": {"text": "Mod number )" + n + R"("}}}})";
    }
    WriteFile(root_ / "scenes/Catalogue.scene.json", R"({"objects": [{"id": "canvas", "name": "Canvas",
      "components": [{"type": "Canvas"}], "children": [{"id": "grid", "name": "Grid", "children": [)" + entries +
                                                          "]}]}]}");
  }
  ~CatalogueAssets() {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  const fs::path& Root() const { return root_; }

 private:
  // Draws a `cells` x `cells` grid of coloured squares at `width` x `height` into `file`.
  void MakePicture(const fs::path& file, int width, int height, int cells) {
    std::string squares;
    for (int y = 0; y < cells; ++y)
      for (int x = 0; x < cells; ++x) {
        auto f = [cells](int i) { return std::to_string(static_cast<double>(i) / cells); };
        auto g = [cells](int i) { return std::to_string(static_cast<double>(i + 1) / cells); };
        squares += std::string(squares.empty() ? "" : ", ") + R"({"id": "s)" + std::to_string(y * cells + x) +
                   R"(", "rect": {"anchors": [)" + f(x) + ", " + f(y) + ", " + g(x) + ", " + g(y) +
                   R"(], "size": [0, 0]}, "components": [{"type": "Image", "color": [)" + f(x) + ", " + f(y) +
                   ", " + f((x * 7 + y * 3) % cells) + "]}]}";
      }
    WriteFile(root_ / "scenes/Picture.scene.json",
              R"({"objects": [{"id": "c", "components": [{"type": "Canvas"}], "children": [)" + squares + "]}]}");
    platform::Engine engine;
    engine.Scenes().SetAssetsRoot(root_);
    platform::DisplayOptions options;
    options.headless = true;
    options.width = width;
    options.height = height;
    platform::Display display(engine, options);
    engine.OpenStartupScene("Picture");
    engine.RunFrame();
    display.Screenshot(file);
    fs::remove(root_ / "scenes/Picture.scene.json");
  }

  fs::path root_;
};

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void LoadCatalogueOf200Instances(benchmark::State& state) {
  platform::log::SetConsoleEnabled(false);
  platform::RegisterUiComponents();
  CatalogueAssets assets(static_cast<int>(state.range(0)));
  double parse = 0, activate = 0, maxFrames = 0;
  for (auto _ : state) {
    platform::PictureCache::Global().Clear();  // each round decodes every picture again
    platform::Engine engine;
    engine.Scenes().SetAssetsRoot(assets.Root());
    const auto begin = Clock::now();
    auto op = engine.Scenes().LoadSceneAsync("Catalogue", platform::LoadSceneMode::Additive);
    if (!op) throw std::runtime_error("the bench scene is missing");
    op->SetAllowActivation(false);
    // The manual clock waits for the worker within the frame, so one frame parses.
    while (op->Progress() < 0.9f && !op->IsDone()) engine.RunFrame();
    const auto parsed = Clock::now();
    op->SetAllowActivation(true);
    int frames = 0;
    while (!op->IsDone()) {
      engine.RunFrame();
      ++frames;
    }
    const auto active = Clock::now();
    if (op->Error()) {
      state.SkipWithError("the scene did not load");
      break;
    }
    parse += Milliseconds(parsed - begin);
    activate += Milliseconds(active - parsed);
    maxFrames = std::max(maxFrames, static_cast<double>(frames));
    state.SetIterationTime(std::chrono::duration<double>(active - begin).count());
  }
  const double rounds = static_cast<double>(state.iterations());
  state.counters["parse_ms"] = parse / rounds;
  state.counters["activate_ms"] = activate / rounds;
  state.counters["frames_to_activate"] = maxFrames;
  state.counters["objects"] = kEntries * 4 + 2;
}
// The argument is the screenshots' width: none (no pictures at all: the prefab expansion
// alone), a grid thumbnail, and a full 720p screenshot.
BENCHMARK(LoadCatalogueOf200Instances)->Arg(0)->Arg(480)->Arg(1280)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
