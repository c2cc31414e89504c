// The cost of engine frames: an empty frame, and frames with many updating components and
// pending timers.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "platform/async/Delay.h"
#include "platform/async/Task.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/base/Log.h"
#include "platform/core/Object.h"
#include "platform/core/SceneManager.h"

namespace {

class Ticker : public platform::Component {
 public:
  int ticks = 0;

 protected:
  void Update() override { ++ticks; }
};

platform::Task<> Sleeper() { co_await platform::Delay(std::chrono::hours(1)); }

void EmptyFrame(benchmark::State& state) {
  platform::log::SetConsoleEnabled(false);
  platform::Engine engine;
  for (auto _ : state) engine.RunFrame();
}
BENCHMARK(EmptyFrame);

void FrameWithComponentsAndTimers(benchmark::State& state) {
  platform::log::SetConsoleEnabled(false);
  platform::Engine engine;
  auto& scene = engine.Scenes().CreateScene("Bench");
  for (int i = 0; i < state.range(0); ++i) platform::Object::Create("o", scene).AddComponent<Ticker>();
  std::vector<platform::Task<>> sleepers;
  for (int i = 0; i < state.range(0); ++i) sleepers.push_back(Sleeper());
  for (auto _ : state) engine.RunFrame();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(FrameWithComponentsAndTimers)->Arg(100)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
