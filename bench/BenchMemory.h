#pragma once
// What the whole-file benchmarks share: the size of their file (256 MiB unless
// MODSHELF_BENCH_MIB says otherwise), and a sampler of the process's anonymous resident
// memory every 10 ms, whose peak above the level it started at shows whether a transfer
// holds the file in memory.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

namespace bench {

inline std::size_t FileBytes() {
  const char* mib = std::getenv("MODSHELF_BENCH_MIB");
  return static_cast<std::size_t>(mib ? std::atol(mib) : 256) << 20;
}

inline std::size_t AnonymousKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("RssAnon:", 0) == 0) return std::strtoul(line.c_str() + 8, nullptr, 10);
  return 0;
}

class PeakSampler {
 public:
  PeakSampler() : base_(AnonymousKiB()), thread_([this] {
    while (!stop_) {
      peak_ = std::max<std::size_t>(peak_, AnonymousKiB());
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }) {}
  ~PeakSampler() { Stop(); }
  PeakSampler(const PeakSampler&) = delete;
  PeakSampler& operator=(const PeakSampler&) = delete;
  // The peak above the level at the start, in MiB.
  double StopMiB() {
    Stop();
    return peak_ > base_ ? static_cast<double>(peak_ - base_) / 1024 : 0;
  }

 private:
  void Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }
  std::size_t base_;
  std::atomic<std::size_t> peak_{0};
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace bench
