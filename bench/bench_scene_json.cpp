// Parsing scene-file text with objects of many members: the cost per member should stay
// flat as the object grows (the repeated-member check is linear).
#include <benchmark/benchmark.h>

#include <string>

#include "platform/scene/SceneJson.h"

namespace {

std::string ObjectOf(int members) {
  std::string text = "{";
  for (int i = 0; i < members; ++i) text += (i ? ", \"m" : "\"m") + std::to_string(i) + "\": 0";
  return text + "}";
}

void BM_ParseLargeObject(benchmark::State& state) {
  const std::string text = ObjectOf(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(platform::ParseSceneJson(text));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ParseLargeObject)->Arg(1000)->Arg(10000)->Arg(80000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
