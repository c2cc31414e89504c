// Headless drawing of a busy screen: 60 images (a third tiled) and 60 labels on one canvas,
// 1280x720. A frame must stay well under 16.7 ms; labels are drawn to textures once per
// change, so the steady frame pays only for copying textures. Read the CPU column (the
// table does): the wall column counts the time a busy machine gives to others.
//
// Then the bundled screens (the skins catalogue, the mods catalogue, the loading screen) at
// 1280x720, one change per frame: the whole screen drawn again (its background recoloured),
// the loading bar's fill gliding one step, a label's text changed, one small image
// recoloured. A change drawn only where it lies costs what its rectangle holds. Run from
// the repository root, or set MODSHELF_ASSETS.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/RegisterComponents.h"
#include "platform/services/AppPaths.h"
#include "platform/ui/Slider.h"

#include "platform/core/Engine.h"
#include "platform/base/Log.h"
#include "platform/core/Object.h"
#include "platform/render/Display.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Picture.h"
#include "platform/ui/Text.h"

namespace {

using namespace platform;

struct BusyScreen {
  Engine engine;
  std::unique_ptr<Display> display;
  std::vector<Text*> labels;

  BusyScreen() {
    log::SetConsoleEnabled(false);
    DisplayOptions options;
    options.headless = true;
    display = std::make_unique<Display>(engine, options);
    Scene& scene = engine.Scenes().CreateScene("Bench");
    Object& canvas = Object::Create("Canvas", scene);
    canvas.AddComponent<Canvas>();
    auto icon = std::make_shared<Sprite>(Picture::Solid(128, 128, 200, 120, 40));
    auto tile = std::make_shared<Sprite>(Picture::Solid(32, 32, 40, 160, 170));
    for (int i = 0; i < 60; ++i) {
      float x = static_cast<float>(i % 10) * 190 + 10;
      float y = static_cast<float>(i / 10) * 175 + 20;
      Object& cell = Object::Create("Image" + std::to_string(i), scene, &canvas);
      cell.SetRect({{0, 0}, {0, 0}, {0, 0}, {x, y}, {170, 120}, {1, 1, 1}});
      Image& image = cell.AddComponent<Image>();
      image.SetSprite(i % 3 == 0 ? tile : icon);
      if (i % 3 == 0) image.SetType(ImageType::Tiled);
      Object& caption = Object::Create("Label" + std::to_string(i), scene, &canvas);
      caption.SetRect({{0, 0}, {0, 0}, {0, 0}, {x, y + 120}, {170, 50}, {1, 1, 1}});
      Text& text = caption.AddComponent<Text>();
      text.SetText("Mod number " + std::to_string(i));
      text.SetFontSize(28);
      labels.push_back(&text);
    }
    engine.RunFrames(2);  // textures made
  }
};

// One image changes colour every frame: its rectangle is drawn again.
void BM_Frame_60Images60Labels(benchmark::State& state) {
  BusyScreen screen;
  Image& image = *screen.labels.front()->GetObject().Parent()->Children().front()->GetComponent<Image>();
  int frame = 0;
  double drawMs = 0;
  const auto drawnBefore = screen.display->FramesDrawn();
  for (auto _ : state) {
    image.SetColor({1, 1, 1, ++frame % 2 ? 0.9f : 1.0f});
    screen.engine.RunFrame();
    drawMs += screen.display->LastRenderMilliseconds();
  }
  // Means over every frame of the run, not the last one; the draw time is the display's
  // own wall clock, so on a busy machine read the CPU column first.
  state.counters["draw_ms"] = drawMs / std::max(frame, 1);
  state.counters["frames_drawn"] =
      static_cast<double>(screen.display->FramesDrawn() - drawnBefore) / std::max(frame, 1);
  state.counters["text_renders"] = static_cast<double>(screen.display->TextRenderCount());
}
BENCHMARK(BM_Frame_60Images60Labels)->Unit(benchmark::kMillisecond);

// Nothing changes: the frame is compared with the last one and not drawn.
void BM_Frame_Unchanged(benchmark::State& state) {
  BusyScreen screen;
  const auto drawnBefore = screen.display->FramesDrawn();
  for (auto _ : state) screen.engine.RunFrame();
  state.counters["frames_drawn"] = static_cast<double>(screen.display->FramesDrawn() - drawnBefore);
}
BENCHMARK(BM_Frame_Unchanged)->Unit(benchmark::kMicrosecond);

// The worst case: every label changes every frame, so each is drawn anew.
void BM_Frame_AllLabelsChangeEveryFrame(benchmark::State& state) {
  BusyScreen screen;
  int frame = 0;
  for (auto _ : state) {
    ++frame;
    for (Text* text : screen.labels) text->SetText("Frame " + std::to_string(frame));
    screen.engine.RunFrame();
  }
}
BENCHMARK(BM_Frame_AllLabelsChangeEveryFrame)->Unit(benchmark::kMillisecond);

namespace fs = std::filesystem;

Object* TryFind(Scene& scene, const std::string& path) {
  std::string rest = path;
  const std::string first = rest.substr(0, rest.find('/'));
  rest = rest.find('/') == std::string::npos ? "" : rest.substr(rest.find('/') + 1);
  Object* object = nullptr;
  for (const auto& root : scene.Roots())
    if (root->Name() == first) object = root.get();
  while (object && !rest.empty()) {
    const std::string part = rest.substr(0, rest.find('/'));
    rest = rest.find('/') == std::string::npos ? "" : rest.substr(rest.find('/') + 1);
    object = object->FindChild(part);
  }
  return object;
}

Object* FindIn(Scene& scene, const std::string& path) {
  Object* object = TryFind(scene, path);
  if (!object) throw std::runtime_error("no object " + path + " in scene " + scene.Name());
  return object;
}

struct BundledScreen {
  fs::path data = fs::temp_directory_path() / ("modshelf-bench-render-" + std::to_string(::getpid()));
  Engine engine;
  std::unique_ptr<Display> display;
  Scene* scene = nullptr;

  explicit BundledScreen(const std::string& name) {
    log::SetConsoleEnabled(false);
    RegisterComponents();
    const char* assetsEnv = std::getenv("MODSHELF_ASSETS");
    const fs::path assets = fs::absolute(assetsEnv ? assetsEnv : "assets");
    AppSettings settings;
    settings.assets = assets;
    settings.data = data;
    settings.language = "en";
    AppPaths::Configure(settings);
    engine.Scenes().SetAssetsRoot(assets);
    DisplayOptions options;
    options.headless = true;
    options.vsync = false;
    display = std::make_unique<Display>(engine, options);
    Scene& opened = *engine.Scenes().OpenNow(name, LoadSceneMode::Single).Get();
    scene = &opened;
    if (name == "Startup") {
      // The loading screen alone, as it shows while the catalogue loads: what would start
      // loading it (and then move on) is taken away before it starts, the bench moves the bar.
      for (const char* path : {"Entry", "Ads"})
        if (Object* object = TryFind(opened, path)) object->SetActive(false);
      engine.RunFrames(2);
      scene = &engine.Scenes().PersistentScene();
      FindIn(*scene, "LoadingScreen")->GetComponent<Canvas>()->SetEnabled(true);
    }
    engine.RunFrames(2);
    engine.RunFrames(3);  // textures made
  }
  ~BundledScreen() {
    display.reset();
    AppPaths::Reset();
    std::error_code ignored;
    fs::remove_all(data, ignored);
  }
  Object& Find(const std::string& path) { return *FindIn(*scene, path); }
};

// The pixels the last frame drew (a build that draws whole frames only draws them all).
template <class D>
double PixelsDrawn(const D& display) {
  if constexpr (requires { display.LastPixelsDrawn(); })
    return static_cast<double>(display.LastPixelsDrawn());
  else
    return static_cast<double>(display.Width()) * display.Height();
}

// One change per frame, `change(frame)`; the counters are means over the run.
void RunChanges(benchmark::State& state, BundledScreen& screen, const std::function<void(int)>& change) {
  int frame = 0;
  double drawMs = 0;
  double pixels = 0;
  const auto drawnBefore = screen.display->FramesDrawn();
  for (auto _ : state) {
    change(++frame);
    screen.engine.RunFrame();
    drawMs += screen.display->LastRenderMilliseconds();
    pixels += PixelsDrawn(*screen.display);
  }
  state.counters["draw_ms"] = drawMs / std::max(frame, 1);
  state.counters["pixels_drawn"] = pixels / std::max(frame, 1);
  state.counters["frames_drawn"] =
      static_cast<double>(screen.display->FramesDrawn() - drawnBefore) / std::max(frame, 1);
}

void Recolour(Image& image, int frame) { image.SetColor({frame % 2 ? 0.5f : 0.6f, 0.4f, 0.7f, 1}); }

// The screens and, for each, the full-screen image, the label and the small image that change.
struct ScreenParts {
  const char* scene;
  const char* background;
  const char* label;
  const char* image;
};
constexpr ScreenParts kSkins{"MainSkins", "Canvas/Background", "Canvas/Header/Title", "Canvas/Header/ModsButton"};
constexpr ScreenParts kMods{"Mods", "Canvas/Background", "Canvas/Header/Title", "Canvas/Header/SkinsButton"};
constexpr ScreenParts kLoading{"Startup", "LoadingScreen/Background", "LoadingScreen/Label", "LoadingScreen/Bar/Track"};

void FullRedraw(benchmark::State& state, const ScreenParts& parts) {
  BundledScreen screen(parts.scene);
  Image& background = *screen.Find(parts.background).GetComponent<Image>();
  RunChanges(state, screen, [&](int frame) { Recolour(background, frame); });
}
void LabelText(benchmark::State& state, const ScreenParts& parts) {
  BundledScreen screen(parts.scene);
  Text& label = *screen.Find(parts.label).GetComponent<Text>();
  RunChanges(state, screen, [&](int frame) { label.SetText(frame % 2 ? "Loading mods" : "Loading skins"); });
}
void ImageRecoloured(benchmark::State& state, const ScreenParts& parts) {
  BundledScreen screen(parts.scene);
  Image& image = *screen.Find(parts.image).GetComponent<Image>();
  RunChanges(state, screen, [&](int frame) { Recolour(image, frame); });
}
// The fill glides as the loading screen moves it: a small step each frame.
void BarGlides(benchmark::State& state) {
  BundledScreen screen(kLoading.scene);
  Slider& bar = *screen.Find("LoadingScreen/Bar").GetComponent<Slider>();
  RunChanges(state, screen, [&](int frame) { bar.SetValue(static_cast<float>(frame % 600) / 600.0f); });
}

BENCHMARK_CAPTURE(FullRedraw, MainSkins, kSkins)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LabelText, MainSkins, kSkins)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ImageRecoloured, MainSkins, kSkins)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FullRedraw, Mods, kMods)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LabelText, Mods, kMods)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ImageRecoloured, Mods, kMods)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FullRedraw, Loading, kLoading)->Unit(benchmark::kMillisecond);
BENCHMARK(BarGlides)->Name("BarGlides/Loading")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LabelText, Loading, kLoading)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ImageRecoloured, Loading, kLoading)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
