#pragma once
// RandomSource: the simulated network's dice. A 32-bit Mersenne Twister, whose output the
// C++ standard fixes exactly, turned into numbers by our own arithmetic, so that a seed
// gives the same sequence with every standard library.
#include <cstdint>
#include <random>

namespace platform::adsdk {

class RandomSource {
 public:
  explicit RandomSource(std::uint32_t seed = 1) : engine_(seed) {}

  void Reseed(std::uint32_t seed) { engine_.seed(seed); }
  // A number from 0 (included) to 1 (excluded), from one draw.
  double NextUnit();
  // True with probability `p`; always draws once, so the sequence does not depend on p.
  bool Chance(double p);

 private:
  std::mt19937 engine_;
};

}  // namespace platform::adsdk
