// A published catalogue of 10,000 mods (copies of the first bundled mod, pictures shared):
// its read from a file, signature check and parse into records and scene entries, against
// nlohmann::json::parse of the same bytes alone; and the memory the read document holds.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <span>
#include <string>

#include "content/CatalogueTrust.h"
#include "platform/base/BoundedFile.h"
#include "platform/base/Log.h"

namespace {

constexpr int kMods = 10000;

// The bundled document with its mods line repeated: the generator writes one item a line.
std::string LargeDocument() {
  // MODSHELF_SOURCE_DIR is fixed at compile time, so the bundled file is found whatever the
  // working directory.
  const std::string bundled =
      platform::ReadBoundedFile(std::filesystem::path(MODSHELF_SOURCE_DIR) / "assets/catalogue/catalogue.json");
  // The searched text is 12 characters long, so start lands on the first character of the first
  // item.
  const std::size_t start = bundled.find("\"mods\": [\n  ") + 12;
  const std::size_t end = bundled.find('\n', start);
  std::string item = bundled.substr(start, end - start);
  // The loop below puts its own separator before every copy but the first, so a comma kept here
  // would be doubled.
  if (item.ends_with(',')) item.pop_back();
  // Skipping the 7 characters of the searched text gives the start of the id, and idEnd its
  // closing quote. The suffix goes in just before that quote, so an id "x" becomes "x-0" to
  // "x-9999" and no two copies share one.
  const std::size_t id = item.find("\"id\": \"") + 7;
  const std::size_t idEnd = item.find('"', id);
  std::string mods;
  for (int i = 0; i < kMods; ++i)
    mods += (i ? ",\n  " : "") + item.substr(0, idEnd) + "-" + std::to_string(i) + item.substr(idEnd);
  // The array's closing bracket is written anew, because the tail is taken only from the skins key
  // onward; the other bundled mods are dropped.
  std::string text = bundled.substr(0, start) + mods + "\n ]" + bundled.substr(bundled.find(", \"skins\":"));
  const std::string never = "\"expires\": null";
  // This expiry lies beyond the 1,900,000,000 that Check() gives as the current time.
  text.replace(text.find(never), never.size(), "\"expires\": 4000000000");
  return text;
}

// The text is initialised before the constructor body signs and writes it, so the signature and
// the file cover the same bytes.
struct Published {
  std::string text = LargeDocument();
  platform::KeySeed seed{};
  platform::PublicKey key{};
  std::string signature;
  std::filesystem::path file = std::filesystem::temp_directory_path() / "modshelf-bench-catalogue.json";
  Published() {
    for (std::size_t i = 0; i < seed.size(); ++i) seed[i] = static_cast<std::uint8_t>(i + 1);
    key = platform::PublicKeyOf(seed);
    const auto bytes = platform::SignDetached(Bytes(), seed);
    static constexpr char kDigits[] = "0123456789abcdef";
    // High four bits first: 0xAF is appended as "af".
    for (std::uint8_t b : bytes) signature += {kDigits[b >> 4], kDigits[b & 15]};
    // The temporary stream closes at the end of this statement, so the whole text is flushed
    // before a benchmark reads the file.
    std::ofstream(file, std::ios::binary) << text;
  }
  ~Published() { std::filesystem::remove(file); }
  std::span<const std::uint8_t> Bytes() const {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
  }
  // The returned check points at this object's key, so it must not outlive it.
  CatalogueCheck Check() const {
    CatalogueCheck check;
    check.keys = std::span(&key, 1);
    check.now = 1'900'000'000;
    return check;
  }
};

// Built on the first call, which each benchmark makes before its timed loop; the file is removed
// when the static is destroyed at exit.
const Published& Document() {
  static const Published published;
  return published;
}

void BM_NlohmannParseAlone(benchmark::State& state) {
  const auto& doc = Document();
  for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(doc.text));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(doc.text.size()));
}
BENCHMARK(BM_NlohmannParseAlone)->Unit(benchmark::kMillisecond);

void BM_ReadVerifyAndParse(benchmark::State& state) {
  const auto& doc = Document();
  platform::log::QuietConsole quiet;
  const CatalogueCheck check = doc.Check();
  for (auto _ : state) {
    // Reading inside the loop makes file access part of the measured time.
    const std::string bytes = platform::ReadBoundedFile(doc.file, CatalogueDocument::kMaxBytes);
    auto document = AcceptPublished(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), doc.signature, check, "bench");
    benchmark::DoNotOptimize(document);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(doc.text.size()));
}
BENCHMARK(BM_ReadVerifyAndParse)->Unit(benchmark::kMillisecond);

// The heap the read document keeps: records, file tables and the scene entries.
void BM_DocumentMemory(benchmark::State& state) {
  const auto& doc = Document();
  const CatalogueCheck check = doc.Check();
  std::size_t held = 0;
  for (auto _ : state) {
    malloc_trim(0);
    const std::size_t before = mallinfo2().uordblks;
    auto document = AcceptPublished(doc.Bytes(), doc.signature, check, "bench");
    // Taken while the document is still alive, so the difference is what it keeps; the last pass's
    // value is reported.
    held = mallinfo2().uordblks - before;
    benchmark::DoNotOptimize(document);
  }
  state.counters["held_MiB"] = static_cast<double>(held) / (1 << 20);
  state.counters["document_MiB"] = static_cast<double>(doc.text.size()) / (1 << 20);
}
BENCHMARK(BM_DocumentMemory)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
