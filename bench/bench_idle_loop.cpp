// Whole-process measurement: the real-clock engine loop with nothing to do, for a number of
// seconds (default 2; `bench_idle_loop 10`); with nothing due it sleeps in the clock's
// longest naps, about two frames a second. Run it under `/usr/bin/time -v` to see the CPU
// share an idle app takes.
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/core/Clock.h"
#include "platform/core/Engine.h"

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 2.0;
  platform::Engine::Options options;
  options.clock = std::make_unique<platform::RealClock>(60.0);
  platform::Engine engine(std::move(options));
  // Due only at the end, so the loop sleeps as an idle app's does.
  engine.AddHook(
      platform::FramePhase::Late, [&] {
        if (engine.Now() >= seconds) engine.Quit();
      },
      [&] { return seconds; });
  engine.Run();
  std::printf("idle loop: %llu frames in %.2f s\n", static_cast<unsigned long long>(engine.FrameCount()), engine.Now());
  return 0;
}
