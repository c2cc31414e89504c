// The catalogues at any size, in process, headless at 1280x720 on the manual clock, for
// bench/large_catalogue.py (which makes the assets copies). Prints one JSON object.
//
//   bench_large_catalogue ASSETS mods    the tap on the skins header's mods button to the
//                                        first frame drawn with the Mods scene; the longest
//                                        frame until the screen stops changing; resident
//                                        memory then; the idle frame; a scroll frame
//   bench_large_catalogue ASSETS skins   the skins catalogue's idle frame
//   bench_large_catalogue ASSETS search  on the Mods scene, each keystroke typed into the
//                                        search field to its frame drawn with the grid's
//                                        new items (typing "lumberjack", then emptying it)
//
// Frame times are wall time of the main thread's frame (what a user waits for); the idle
// and scroll frames are also given in the main thread's CPU time.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/RegisterComponents.h"
#include "platform/base/Log.h"
#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Display.h"
#include "platform/services/AppPaths.h"
#include "platform/ui/Layout.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"

namespace {

namespace fs = std::filesystem;
using WallClock = std::chrono::steady_clock;

double Ms(WallClock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// VmRSS or VmHWM of this process in MiB.
double StatusMiB(const std::string& key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(key + ":", 0) == 0) return std::stod(line.substr(key.size() + 1)) / 1024.0;
  return -1;
}

platform::Object* FindPath(const std::string& scene, const std::string& path) {
  platform::SceneHandle handle = platform::SceneLoader::GetSceneByName(scene);
  if (!handle.IsValid()) return nullptr;
  platform::Object* object = nullptr;
  std::size_t at = 0;
  while (at <= path.size()) {
    const std::size_t slash = std::min(path.find('/', at), path.size());
    const std::string part = path.substr(at, slash - at);
    if (!object) {
      for (platform::Object* root : handle.RootObjects())
        if (root->Name() == part) object = root;
    } else {
      object = object->FindChild(part);
    }
    if (!object) return nullptr;
    at = slash + 1;
  }
  return object;
}

// The app's paths and components, set up before the engine is made.
struct Configured {
  fs::path data = fs::temp_directory_path() / ("modshelf-bench-large-" + std::to_string(::getpid()));
  explicit Configured(const fs::path& assets) {
    platform::log::SetConsoleEnabled(false);
    RegisterComponents();
    platform::AppSettings settings;
    settings.assets = assets;
    settings.data = data;
    settings.language = "en";
    platform::AppPaths::Configure(settings);
  }
  ~Configured() {
    std::error_code ignored;
    fs::remove_all(data, ignored);
  }
};

platform::DisplayOptions HeadlessOptions() {
  platform::DisplayOptions options;
  options.headless = true;
  options.vsync = false;
  options.width = 1280;
  options.height = 720;
  return options;
}

// Fixed 1/60 s steps as the manual clock, but frames take worker results as they come
// instead of waiting for them, as the app's real clock does: a frame is as long as the main
// thread's own work, and the time a scene takes to read shows in the switch, not in a frame.
class UnwaitedClock final : public platform::Clock {
 public:
  double Advance() override { return static_cast<double>(++frames_) / 60.0; }
  void WaitForNextFrame(double) override {}
  bool IsDeterministic() const override { return false; }
  double Now() const override { return static_cast<double>(frames_) / 60.0; }

 private:
  std::uint64_t frames_ = 0;
};

platform::Engine::Options EngineOptions(const fs::path& assets) {
  platform::Engine::Options options;
  options.assets = assets;
  options.clock = std::make_unique<UnwaitedClock>();
  return options;
}

struct Bench {
  Configured configured;
  platform::Engine engine;
  platform::Display display;

  explicit Bench(const fs::path& assets)
      : configured(assets), engine(EngineOptions(assets)), display(engine, HeadlessOptions()) {
    engine.Scenes().SetAssetsRoot(assets);
  }

  // Runs frames until none drew anything for `quietMs` (work still on a worker shows up
  // later), or for `limitMs` in all; answers the longest frame.
  double Settle(double quietMs = 300, double limitMs = 20000) {
    double longest = 0;
    const auto begin = WallClock::now();
    auto lastDrawn = begin;
    while (Ms(WallClock::now() - lastDrawn) < quietMs && Ms(WallClock::now() - begin) < limitMs) {
      const std::uint64_t drawn = display.FramesDrawn();
      const auto start = WallClock::now();
      engine.RunFrame();
      const auto end = WallClock::now();
      longest = std::max(longest, Ms(end - start));
      if (display.FramesDrawn() != drawn) lastDrawn = end;
    }
    return longest;
  }

  struct PerFrame {
    double wallMs;
    double cpuMs;
  };
  template <typename Step>
  PerFrame Frames(int count, Step step) {
    const double cpu = ThreadCpuMs();
    const auto start = WallClock::now();
    for (int i = 0; i < count; ++i) {
      step(i);
      engine.RunFrame();
    }
    return {Ms(WallClock::now() - start) / count, (ThreadCpuMs() - cpu) / count};
  }
};

int Fail(const std::string& why) {
  std::fprintf(stderr, "bench_large_catalogue: %s\n", why.c_str());
  return 1;
}

int RunMods(Bench& bench) {
  bench.engine.Scenes().OpenNow("MainSkins");
  bench.Settle();
  platform::Object* button = FindPath("MainSkins", "Canvas/Header/ModsButton");
  if (!button) return Fail("no MainSkins/Canvas/Header/ModsButton");
  const platform::Vec2 at = platform::Layout::ScreenRect(*button).Center();
  const auto tapped = WallClock::now();
  bench.display.Events().Press(at);
  bench.display.Events().Release(at);
  double longest = 0, switchMs = -1;
  int frames = 0;
  for (; switchMs < 0 && Ms(WallClock::now() - tapped) < 180000; ++frames) {
    const std::uint64_t drawn = bench.display.FramesDrawn();
    const auto start = WallClock::now();
    bench.engine.RunFrame();
    const auto end = WallClock::now();
    longest = std::max(longest, Ms(end - start));
    if (bench.display.FramesDrawn() != drawn && platform::SceneLoader::GetSceneByName("Mods").IsValid() &&
        !platform::SceneLoader::GetSceneByName("MainSkins").IsValid())
      switchMs = Ms(end - tapped);
  }
  if (switchMs < 0) return Fail("the Mods scene never showed");
  longest = std::max(longest, bench.Settle());
  const double rss = StatusMiB("VmRSS");
  const double peak = StatusMiB("VmHWM");
  const auto idle = bench.Frames(2000, [](int) {});
  platform::Object* scroll = FindPath("Mods", "Canvas/Scroll");
  auto* view = scroll ? scroll->GetComponent<platform::ScrollView>() : nullptr;
  if (!view) return Fail("no ScrollView on Mods/Canvas/Scroll");
  // Down the list and back at a fling's pace, so that entries come into view and leave it;
  // the same way at every size (the bundled catalogue's whole height), once to warm up (its
  // pictures decoded and arrived), then measured.
  constexpr float kTravel = 2000;
  if (view->MaxOffset() < kTravel) return Fail("the mods grid is too short to scroll " + std::to_string(kTravel));
  constexpr int kScrollFrames = 400;
  const auto downAndBack = [&](int i) {
    constexpr int half = kScrollFrames / 2;
    constexpr float step = kTravel / half;
    view->SetOffset(step * static_cast<float>(i < half ? i + 1 : kScrollFrames - i - 1));
  };
  bench.Frames(kScrollFrames, downAndBack);
  bench.Settle();
  const auto scrolled = bench.Frames(kScrollFrames, downAndBack);
  std::printf(
      "{\"switch_ms\": %.3f, \"open_longest_frame_ms\": %.3f, \"open_frames\": %d, \"rss_mib\": %.1f, "
      "\"peak_mib\": %.1f, \"idle_us\": %.3f, \"idle_cpu_us\": %.3f, \"scroll_ms\": %.4f, \"scroll_cpu_ms\": %.4f, "
      "\"max_offset\": %.0f}\n",
      switchMs, longest, frames, rss, peak, idle.wallMs * 1000, idle.cpuMs * 1000, scrolled.wallMs, scrolled.cpuMs,
      static_cast<double>(view->MaxOffset()));
  return 0;
}

int RunSearch(Bench& bench) {
  bench.engine.Scenes().OpenNow("Mods");
  bench.Settle();
  platform::Object* search = FindPath("Mods", "Canvas/Filter/Search");
  auto* field = search ? search->GetComponent<platform::TextField>() : nullptr;
  if (!field) return Fail("no TextField on Mods/Canvas/Filter/Search");
  std::vector<double> keystrokes;
  auto keystroke = [&](auto edit) {
    const std::uint64_t drawn = bench.display.FramesDrawn();
    const auto start = WallClock::now();
    edit();
    bench.engine.RunFrame();
    keystrokes.push_back(Ms(WallClock::now() - start));
    return bench.display.FramesDrawn() != drawn;
  };
  const std::string word = "lumberjack";
  for (int round = 0; round < 5; ++round) {
    for (char c : word)
      if (!keystroke([&] { field->Insert(std::string(1, c)); })) return Fail("a keystroke drew no frame");
    for (std::size_t i = 0; i < word.size(); ++i)
      if (!keystroke([&] { field->HandleKey(platform::Key::Backspace); })) return Fail("a backspace drew no frame");
  }
  std::sort(keystrokes.begin(), keystrokes.end());
  std::printf("{\"keystroke_median_ms\": %.3f, \"keystroke_max_ms\": %.3f, \"keystrokes\": %zu}\n",
              keystrokes[keystrokes.size() / 2], keystrokes.back(), keystrokes.size());
  return 0;
}

int RunSkins(Bench& bench) {
  bench.engine.Scenes().OpenNow("MainSkins");
  bench.Settle();
  const auto idle = bench.Frames(5000, [](int) {});
  std::printf("{\"skins_idle_us\": %.3f, \"skins_idle_cpu_us\": %.3f, \"rss_mib\": %.1f}\n", idle.wallMs * 1000,
              idle.cpuMs * 1000, StatusMiB("VmRSS"));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return Fail("usage: bench_large_catalogue ASSETS mods|skins|search");
  const fs::path assets = fs::absolute(argv[1]);
  const std::string mode = argv[2];
  if (mode != "mods" && mode != "skins" && mode != "search") return Fail("the mode is mods, skins or search");
  try {
    Bench bench(assets);
    return mode == "mods" ? RunMods(bench) : mode == "search" ? RunSearch(bench) : RunSkins(bench);
  } catch (const std::exception& error) {
    return Fail(error.what());
  }
}
