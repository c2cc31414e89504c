// Searching a catalogue of 10,000 mods as one types: the index made once per language
// (every name and tag folded, a collation key per name, three orders), then one keystroke
// after another of a German word, each folding the query and scanning the folded names;
// and a sort by name with a category, which only filters a kept order.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "content/CatalogueQuery.h"
#include "platform/base/BoundedJson.h"

namespace {

constexpr int kMods = 10000;

struct Catalogue {
  std::vector<CatalogueItem> items;
  std::vector<std::string> names;
  Catalogue() {
    // The German mod names, each repeated with a number, so the texts are the app's own.
    const auto table = platform::ReadBoundedJsonFile(std::filesystem::path(MODSHELF_SOURCE_DIR) /
                                                     "assets/localization/translations/de.json");
    std::vector<std::string> german;
    for (const auto& [key, value] : table.items())
      if (key.starts_with("mod.") && key.ends_with(".name")) german.push_back(value.get<std::string>());
    const std::vector<std::string> tags = {"behavior", "resources", "textures", "maps", "skins-pack"};
    for (int i = 0; i < kMods; ++i) {
      CatalogueItem item;
      item.id = "mod-" + std::to_string(i);
      item.tags = {tags[i % tags.size()], tags[(i / 7) % tags.size()], "theme_" + std::to_string(i % 400)};
      item.added = "2026-" + std::to_string(10 + i % 3) + "-" + std::to_string(10 + i % 19);
      item.files.Add("streaming/" + item.id + ".mcaddon", {static_cast<std::uint64_t>((i * 7919) % 100000), {}});
      items.push_back(std::move(item));
      names.push_back(german[i % german.size()] + " " + std::to_string(i));
    }
  }
};

const Catalogue& Shared() {
  static const Catalogue catalogue;
  return catalogue;
}

void BM_IndexTenThousandMods(benchmark::State& state) {
  const Catalogue& catalogue = Shared();
  for (auto _ : state) {
    CatalogueIndex index(catalogue.items, catalogue.names, "de", {});
    benchmark::DoNotOptimize(index.Size());
  }
}
BENCHMARK(BM_IndexTenThousandMods)->Unit(benchmark::kMillisecond);

void BM_KeystrokeOverTenThousandMods(benchmark::State& state) {
  const Catalogue& catalogue = Shared();
  const CatalogueIndex index(catalogue.items, catalogue.names, "de", {});
  const std::vector<std::string> typed = {"s", "st", "str", "stra", "straß", "straße", "STRASSE"};
  std::size_t next = 0;
  std::size_t shown = 0;
  for (auto _ : state) {
    const auto indices = index.Select({typed[next++ % typed.size()], "", CatalogueSort::Newest});
    shown += indices.size();
    benchmark::DoNotOptimize(indices.data());
  }
  state.counters["shown"] = benchmark::Counter(static_cast<double>(shown), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_KeystrokeOverTenThousandMods)->Unit(benchmark::kMicrosecond);

void BM_CategoryByNameOverTenThousandMods(benchmark::State& state) {
  const Catalogue& catalogue = Shared();
  const CatalogueIndex index(catalogue.items, catalogue.names, "de", {});
  for (auto _ : state) {
    const auto indices = index.Select({"", "resources", CatalogueSort::Name});
    benchmark::DoNotOptimize(indices.data());
  }
}
BENCHMARK(BM_CategoryByNameOverTenThousandMods)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
