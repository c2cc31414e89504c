// A served install: a 256 MiB add-on (MODSHELF_BENCH_MIB otherwise) streamed from Debian's
// nginx on loopback through platform::Download (what the launch window runs for a served
// mod: body straight into the temporary, SHA-256 while it comes, fsync, rename), against
// `curl -o FILE URL && sha256sum FILE && sync` of the same file, in one run. The install
// reports the peak of the process's anonymous resident memory above what it held before,
// sampled every 10 ms: flat means it does not grow with the file.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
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
#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/services/Download.h"
#include "platform/services/Signature.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using bench::FileBytes;
using bench::PeakSampler;

int Spawn(std::vector<std::string> words) {
  std::vector<char*> argv;
  for (auto& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  pid_t child = 0;
  if (posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  return child;
}

int Wait(int child) {
  int status = 0;
  if (child <= 0 || waitpid(child, &status, 0) != child) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int FreePort() {
  int probe = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
  ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(probe);
  return ntohs(address.sin_port);
}

bool Listening(int port) {
  int probe = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  const bool up = ::connect(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(probe);
  return up;
}

// The served file, its hash, and nginx serving it from a temporary configuration; stopped
// by its pid and the folder removed when the program ends.
struct Site {
  fs::path root;
  std::string url;
  std::string sha256;
  int nginx = -1;

  Site() {
    root = fs::temp_directory_path() / ("modshelf-bench-served-" + std::to_string(getpid()));
    fs::create_directories(root / "site");
    fs::create_directories(root / "data");
    platform::Sha256Stream hash;
    {
      std::ofstream out(root / "site/big.mcaddon", std::ios::binary | std::ios::trunc);
      std::vector<std::uint8_t> chunk(1 << 20);
      for (std::size_t i = 0; i < chunk.size(); ++i) chunk[i] = static_cast<std::uint8_t>(i * 131 + 7);
      for (std::size_t written = 0; written < FileBytes(); written += chunk.size()) {
        chunk[0] = static_cast<std::uint8_t>(written >> 20);  // no two megabytes alike
        out.write(reinterpret_cast<const char*>(chunk.data()), static_cast<std::streamsize>(chunk.size()));
        hash.Update(chunk);
      }
    }
    sha256 = hash.Hex();
    // On disk and in the page cache before anything is timed, as a server's file would be.
    Wait(Spawn({"sync"}));
    const int port = FreePort();
    const std::string state = (root / "nginx").string();
    fs::create_directories(state);
    std::ofstream(state + "/nginx.conf")
        << "worker_processes 1;\ndaemon off;\n" << (::geteuid() == 0 ? "user root;\n" : "") << "pid " << state
        << "/nginx.pid;\nerror_log " << state << "/error.log warn;\nevents { worker_connections 64; }\n"
        << "http {\n  access_log off;\n  client_body_temp_path " << state << "/body;\n  proxy_temp_path " << state
        << "/proxy;\n  fastcgi_temp_path " << state << "/fastcgi;\n  uwsgi_temp_path " << state
        << "/uwsgi;\n  scgi_temp_path " << state << "/scgi;\n  default_type application/octet-stream;\n"
        << "  sendfile on;\n  server {\n    listen 127.0.0.1:" << port << ";\n    root " << (root / "site").string()
        << ";\n  }\n}\n";
    nginx = Spawn({"/usr/sbin/nginx", "-p", state, "-c", state + "/nginx.conf", "-e", state + "/error.log"});
    for (int i = 0; i < 200 && !Listening(port); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(25));
    url = "http://127.0.0.1:" + std::to_string(port) + "/big.mcaddon";
  }
  ~Site() {
    if (nginx > 0) {
      ::kill(nginx, SIGTERM);
      Wait(nginx);
    }
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }
};

Site& TheSite() {
  static Site site;
  return site;
}

// `real`: the engine on the real clock, as the app runs in a window (each step's result wakes
// its sleeping loop); else the manual clock of headless scripts (each frame waits for the step).
void BM_ServedInstall(benchmark::State& state) {
  Site& site = TheSite();
  platform::Engine::Options options;
  if (state.range(0)) options.clock = std::make_unique<platform::RealClock>();
  platform::Engine engine(std::move(options));
  double peakMiB = 0;
  for (auto _ : state) {
    PeakSampler sampler;
    auto download = platform::Download::Start(
        {site.url, site.root / "data", "big.mcaddon", static_cast<std::uint64_t>(FileBytes()), site.sha256});
    auto finished = download->Finished();
    // The real clock sleeps between frames only inside RunFor, as in the app's own loop.
    while (!finished.IsDone()) state.range(0) ? engine.RunFor(1.0 / 60) : engine.RunFrame();
    peakMiB = std::max(peakMiB, sampler.StopMiB());
    if (finished.Error()) {
      state.SkipWithError("the install failed");
      break;
    }
  }
  state.counters["peak_anon_MiB"] = peakMiB;
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(FileBytes()));
}
BENCHMARK(BM_ServedInstall)->ArgName("real")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// The baseline: fetch, hash and flush the same file with the usual tools, process starts included.
void BM_CurlSha256sumSync(benchmark::State& state) {
  Site& site = TheSite();
  const std::string copy = (site.root / "data/curl-copy.mcaddon").string();
  const std::string command = "curl -sS -o '" + copy + "' '" + site.url + "' && sha256sum '" + copy + "' >/dev/null && sync";
  for (auto _ : state) {
    if (Wait(Spawn({"sh", "-c", command})) != 0) {
      state.SkipWithError("curl, sha256sum or sync failed");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(FileBytes()));
}
BENCHMARK(BM_CurlSha256sumSync)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
