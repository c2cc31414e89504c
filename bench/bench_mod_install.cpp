// Installing a large mod through the launch window's real path (streaming read into one
// buffer, atomic durable write: temporary file, fsync, rename) against
// `dd bs=4M conv=fsync` of the same file, in one run. The file is 256 MiB unless
// MODSHELF_BENCH_MIB says otherwise. The install also reports, as counters, the peak of
// the process's anonymous memory above what it held before (sampled every 10 ms)
// and the times of its two halves.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "BenchMemory.h"
#include "app/RegisterComponents.h"
#include "content/Utilities.h"
#include "mods/LaunchModWindow.h"
#include "platform/core/Engine.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/core/SceneManager.h"
#include "platform/services/AppPaths.h"
#include "platform/services/File.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using bench::FileBytes;
using bench::PeakSampler;

// The assets and data folders of the run, with the mod written once, in chunks.
const fs::path& Root() {
  static const fs::path root = [] {
    fs::path folder = fs::temp_directory_path() / ("modshelf-bench-install-" + std::to_string(getpid()));
    fs::create_directories(folder / "assets/streaming");
    fs::create_directories(folder / "assets/scenes");
    fs::create_directories(folder / "data");
    std::ofstream out(folder / "assets/streaming/big.mcaddon", std::ios::binary | std::ios::trunc);
    std::vector<char> chunk(1 << 20);
    for (std::size_t i = 0; i < chunk.size(); ++i) chunk[i] = static_cast<char>(i * 131 + 7);
    for (std::size_t written = 0; written < FileBytes(); written += chunk.size()) out.write(chunk.data(), chunk.size());
    out.close();
    // On disk before anything is timed: its write-back must not compete with the installs.
    if (int fd = ::open((folder / "assets/streaming/big.mcaddon").c_str(), O_RDONLY); fd >= 0) {
      ::fsync(fd);
      ::close(fd);
    }
    std::ofstream(folder / "assets/scenes/Bench.scene.json") << R"({"objects": [
      {"id": "entry", "components": [{"type": "BenchRecord", "_modData": {"ModPath": "big.mcaddon"}}]},
      {"id": "window", "components": [{"type": "LaunchModWindow", "_downloadButton": {"ref": "download"},
                                       "_installButton": {"ref": "install"}, "_backButton": {"ref": "back"}}]},
      {"id": "download", "components": [{"type": "CooldownButton"}]},
      {"id": "install", "components": [{"type": "CooldownButton"}]},
      {"id": "back", "components": [{"type": "CooldownButton"}]}]})";
    return folder;
  }();
  return root;
}

// Removes the run's folder at exit; it keeps its own copy of the path, which outlives it.
struct Cleanup {
  fs::path folder;
  ~Cleanup() {
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }
};

class BenchRecord : public platform::Component {
 public:
  std::shared_ptr<const ModData> record;
  static void DescribeFields(platform::FieldList<BenchRecord>& fields) { fields.Field("_modData", &BenchRecord::record); }
};

void Configure() {
  static Cleanup cleanup{Root()};
  RegisterComponents();
  platform::ComponentRegistry::Global().Register<BenchRecord>("BenchRecord");
  platform::AppSettings settings;
  settings.assets = Root() / "assets";
  settings.data = Root() / "data";
  platform::AppPaths::Configure(settings);
}

void BM_InstallMod(benchmark::State& state) {
  Configure();
  platform::Engine engine;
  engine.Scenes().SetAssetsRoot(Root() / "assets");
  platform::SceneHandle scene = engine.Scenes().OpenNow("Bench");
  auto record = scene.RootObjects().at(0)->GetComponent<BenchRecord>()->record;
  auto* window = scene.RootObjects().at(1)->GetComponent<LaunchModWindow>();
  window->Initialize(record);

  double peakMiB = 0;
  for (auto _ : state) {
    PeakSampler sampler;
    auto install = window->InstallMod();
    while (!install.IsDone()) engine.RunFrame();
    peakMiB = std::max(peakMiB, sampler.StopMiB());
    if (install.Error()) {
      state.SkipWithError("install failed");
      break;
    }
  }
  state.counters["peak_anon_MiB"] = peakMiB;
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(FileBytes()));
}
BENCHMARK(BM_InstallMod)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// The two halves of the install apart: the streaming read, then the atomic durable write.
void BM_InstallHalves(benchmark::State& state) {
  Configure();
  platform::Engine engine;
  const fs::path target = Root() / "data/big.mcaddon";
  double readMs = 0, writeMs = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    auto read = Loading::Utilities::GetFileDataBytes("big.mcaddon");
    while (!read.IsDone()) engine.RunFrame();
    if (read.Error()) {
      state.SkipWithError("read failed");
      break;
    }
    platform::ByteBuffer bytes = std::move(read).Result();
    const auto between = Clock::now();
    auto write = platform::File::WriteAllBytesAsync(target, std::move(bytes));
    while (!write.IsDone()) engine.RunFrame();
    if (write.Error()) {
      state.SkipWithError("write failed");
      break;
    }
    const auto end = Clock::now();
    readMs += std::chrono::duration<double, std::milli>(between - start).count();
    writeMs += std::chrono::duration<double, std::milli>(end - between).count();
  }
  state.counters["read_ms"] = readMs / static_cast<double>(state.iterations());
  state.counters["write_ms"] = writeMs / static_cast<double>(state.iterations());
}
BENCHMARK(BM_InstallHalves)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// The baseline: `dd if=FILE of=COPY bs=4M conv=fsync`, process start included.
void BM_DdConvFsync(benchmark::State& state) {
  const std::string in = "if=" + (Root() / "assets/streaming/big.mcaddon").string();
  const std::string out = "of=" + (Root() / "data/dd-copy.mcaddon").string();
  for (auto _ : state) {
    char* argv[] = {const_cast<char*>("dd"), const_cast<char*>(in.c_str()), const_cast<char*>(out.c_str()),
                    const_cast<char*>("bs=4M"), const_cast<char*>("conv=fsync"), const_cast<char*>("status=none"),
                    nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, "dd", nullptr, nullptr, argv, environ) != 0) {
      state.SkipWithError("cannot start dd");
      break;
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("dd failed");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(FileBytes()));
}
BENCHMARK(BM_DdConvFsync)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
