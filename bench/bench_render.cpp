// Headless drawing of a busy screen: 60 images (a third tiled) and 60 labels on one canvas,
// 1280x720. A frame must stay well under 16.7 ms; labels are drawn to textures once per
// change, so the steady frame pays only for copying textures. Read the CPU column (the
// table does): the wall column counts the time a busy machine gives to others.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>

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
      cell.Rect() = {{0, 0}, {0, 0}, {0, 0}, {x, y}, {170, 120}, {1, 1, 1}};
      Image& image = cell.AddComponent<Image>();
      image.SetSprite(i % 3 == 0 ? tile : icon);
      if (i % 3 == 0) image.SetType(ImageType::Tiled);
      Object& caption = Object::Create("Label" + std::to_string(i), scene, &canvas);
      caption.Rect() = {{0, 0}, {0, 0}, {0, 0}, {x, y + 120}, {170, 50}, {1, 1, 1}};
      Text& text = caption.AddComponent<Text>();
      text.SetText("Mod number " + std::to_string(i));
      text.SetFontSize(28);
      labels.push_back(&text);
    }
    engine.RunFrames(2);  // textures made
  }
};

// One image changes colour every frame, so the whole frame is drawn again.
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

}  // namespace

BENCHMARK_MAIN();
