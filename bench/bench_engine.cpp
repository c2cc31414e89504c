// The cost of engine frames: an empty frame, frames with many updating components and
// timers that are pending (never due), and frames where every timer is due each frame
// (each waiter is resumed and waits again), so that resuming them is what is measured.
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
  Ticker() { SetNeedsUpdate(true); }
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

platform::Task<> EveryFrame(const bool& stop, bool delay) {
  while (!stop) {
    // One millisecond is due in the next frame of the 1/60 s manual clock.
    if (delay)
      co_await platform::Delay(std::chrono::milliseconds(1));
    else
      co_await platform::NextFrame();
  }
}

// range(0) waiters, each due every frame; range(1): 1 for short delays, 0 for next-frame waits.
void FrameWithDueTimers(benchmark::State& state) {
  platform::log::SetConsoleEnabled(false);
  platform::Engine engine;
  bool stop = false;
  std::vector<platform::Task<>> waiters;
  for (int i = 0; i < state.range(0); ++i) waiters.push_back(EveryFrame(stop, state.range(1) != 0));
  for (auto _ : state) engine.RunFrame();
  stop = true;
  engine.RunFrames(2);  // every waiter ends before the engine goes
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(FrameWithDueTimers)->Args({100, 1})->Args({1000, 1})->Args({1000, 0});

}  // namespace

BENCHMARK_MAIN();
