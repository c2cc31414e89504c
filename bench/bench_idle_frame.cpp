// An idle frame, nothing changing, headless at 1280x720: a canvas of N small images
// (100, 1000, 10,000 objects). The cost per frame should not grow with N; the CPU column
// is the one to read (the table does), as wall time on a shared machine lies.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/base/Log.h"
#include "platform/core/Object.h"
#include "platform/render/Display.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"

namespace {

using namespace platform;

void IdleFrame(benchmark::State& state) {
  log::SetConsoleEnabled(false);
  Engine engine;
  DisplayOptions options;
  options.headless = true;
  Display display(engine, options);
  Scene& scene = engine.Scenes().CreateScene("Bench");
  Object& canvas = Object::Create("Canvas", scene);
  canvas.AddComponent<Canvas>();
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) {
    Object& cell = Object::Create("Cell" + std::to_string(i), scene, &canvas);
    const float x = static_cast<float>(i % 100) * 19;
    const float y = static_cast<float>(i / 100 % 56) * 19;
    cell.SetRect({{0, 0}, {0, 0}, {0, 0}, {x, y}, {16, 16}, {1, 1, 1}});
    cell.AddComponent<Image>().SetColor({0.2f + 0.001f * static_cast<float>(i % 800), 0.5f, 0.7f, 1});
  }
  engine.RunFrames(2);
  const auto drawnBefore = display.FramesDrawn();
  for (auto _ : state) engine.RunFrame();
  state.counters["objects"] = count + 1;
  state.counters["frames_drawn"] = static_cast<double>(display.FramesDrawn() - drawnBefore);
}
BENCHMARK(IdleFrame)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
