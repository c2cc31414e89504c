// Reading a large local file through WebRequest, against `cat FILE > /dev/null` on the
// same file. The file (256 MiB unless MODSHELF_BENCH_MIB says otherwise) is written once
// per run, in chunks, so the benchmark itself never holds it in memory, and removed at
// exit. A large local file is mapped, not read: see bench_stream_read for a reader that
// looks at every byte.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BenchMemory.h"
#include "platform/core/Engine.h"
#include "platform/services/WebRequest.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using bench::FileBytes;

// Removes the file at exit, so no run leaves hundreds of MiB in the temporary folder.
struct Cleanup {
  fs::path file;
  ~Cleanup() {
    std::error_code ignored;
    fs::remove(file, ignored);
  }
};

const fs::path& BenchFile() {
  static const fs::path path = [] {
    fs::path file = fs::temp_directory_path() /
                    ("modshelf-bench-" + std::to_string(getpid()) + "-" + std::to_string(FileBytes() >> 20) + "mib.bin");
    {
      std::ofstream out(file, std::ios::binary | std::ios::trunc);
      std::vector<char> chunk(1 << 20);
      for (std::size_t i = 0; i < chunk.size(); ++i) chunk[i] = static_cast<char>(i * 131 + 7);
      for (std::size_t written = 0; written < FileBytes(); written += chunk.size()) out.write(chunk.data(), chunk.size());
    }
    return file;
  }();
  static Cleanup cleanup{path};
  return path;
}

void BM_WebRequestFile(benchmark::State& state) {
  platform::Engine engine;
  const std::string path = BenchFile().string();
  for (auto _ : state) {
    auto request = platform::WebRequest::Get(path);
    request->SendWebRequest();
    engine.RunFrame();  // the manual clock waits for the transfer
    if (request->Result() != platform::WebRequestResult::Success || request->Data().size() != FileBytes()) {
      state.SkipWithError(("read failed: " + request->Error()).c_str());
      break;
    }
    benchmark::DoNotOptimize(request->Data().data());
    request->Dispose();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(FileBytes()));
}
BENCHMARK(BM_WebRequestFile)->Unit(benchmark::kMillisecond)->UseRealTime();

// The baseline: `cat FILE > /dev/null`, process start included, as a shell would run it.
void BM_CatToDevNull(benchmark::State& state) {
  const std::string path = BenchFile().string();
  for (auto _ : state) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    char* argv[] = {const_cast<char*>("cat"), const_cast<char*>(path.c_str()), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, "cat", &actions, nullptr, argv, environ) != 0) {
      state.SkipWithError("cannot start cat");
      break;
    }
    int status = 0;
    waitpid(child, &status, 0);
    posix_spawn_file_actions_destroy(&actions);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(FileBytes()));
}
BENCHMARK(BM_CatToDevNull)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
