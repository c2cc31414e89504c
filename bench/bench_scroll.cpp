// Scrolling a grid in a scroll view, headless at 1920x1080 (and the default window's
// 1280x720): 200 entries of which 20 show against 20 of 20. Each entry is a tinted picture, an icon and a label. Entries outside
// the viewport are culled when the frame is collected, so the two should cost about the
// same; what is left over is walking the hidden entries' rects.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/base/Log.h"
#include "platform/core/Object.h"
#include "platform/render/Display.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GridLayout.h"
#include "platform/ui/Image.h"
#include "platform/ui/Picture.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"

namespace {

using namespace platform;

void Place(Object& object, float x, float y, float w, float h) {
  object.SetRect({{0, 0}, {0, 0}, {0, 0}, {x, y}, {w, h}, {1, 1, 1}});
}

struct ScrolledGrid {
  Engine engine;
  std::unique_ptr<Display> display;
  ScrollView* view = nullptr;

  explicit ScrolledGrid(int entries, int width = 1920, int height = 1080) {
    log::SetConsoleEnabled(false);
    DisplayOptions options;
    options.headless = true;
    options.width = width;
    options.height = height;
    display = std::make_unique<Display>(engine, options);
    Scene& scene = engine.Scenes().CreateScene("Bench");
    Object& canvas = Object::Create("Canvas", scene);
    canvas.AddComponent<Canvas>();
    Object& scroll = Object::Create("Scroll", scene, &canvas);
    Place(scroll, 200, 100, 1000, 500);
    scroll.AddComponent<Image>().SetColor({0.1f, 0.1f, 0.15f, 1});
    Object& content = Object::Create("Content", scene, &scroll);
    content.SetRect({{0, 1}, {1, 1}, {0, 1}, {0, 0}, {0, 0}, {1, 1, 1}});
    auto icon = std::make_shared<Sprite>(Picture::Solid(128, 128, 200, 120, 40));
    for (int i = 0; i < entries; ++i) {
      Object& entry = Object::Create("Entry" + std::to_string(i), scene, &content);
      entry.AddComponent<Image>().SetColor({0.3f + 0.1f * static_cast<float>(i % 5), 0.4f, 0.6f, 1});
      Object& picture = Object::Create("Icon", scene, &entry);
      Place(picture, 10, 40, 60, 60);
      picture.AddComponent<Image>().SetSprite(icon);
      Object& caption = Object::Create("Label", scene, &entry);
      Place(caption, 75, 10, 100, 90);
      Text& text = caption.AddComponent<Text>();
      text.SetText("Mod " + std::to_string(i));
      text.SetFontSize(28);
      text.SetFit(TextFit::Ellipsis);
    }
    auto& grid = content.AddComponent<GridLayout>();
    grid.SetCellSize({180, 110});
    grid.SetSpacing({20, 15});
    grid.SetPadding({10, 10, 10, 10});
    grid.SetColumns(5);
    view = &scroll.AddComponent<ScrollView>();
    view->SetContent(&content);
    engine.RunFrames(2);  // textures made
  }
};

// Every frame scrolls by one unit, so every frame is drawn again.
void Scroll(benchmark::State& state, int entries, int width = 1920, int height = 1080) {
  ScrolledGrid grid(entries, width, height);
  int frame = 0;
  double drawMs = 0;
  for (auto _ : state) {
    grid.view->SetOffset(static_cast<float>(++frame % 2));
    grid.engine.RunFrame();
    drawMs += grid.display->LastRenderMilliseconds();
  }
  state.counters["draw_ms"] = drawMs / static_cast<double>(frame);
  state.counters["frames_drawn"] = static_cast<double>(grid.display->FramesDrawn());
}

void BM_Scroll_20Of200Visible(benchmark::State& state) { Scroll(state, 200); }
void BM_Scroll_20Of20Visible(benchmark::State& state) { Scroll(state, 20); }
void BM_Scroll_20Of200Visible_1280x720(benchmark::State& state) { Scroll(state, 200, 1280, 720); }
BENCHMARK(BM_Scroll_20Of200Visible)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Scroll_20Of20Visible)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Scroll_20Of200Visible_1280x720)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
