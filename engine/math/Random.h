#pragma once
// The game's random numbers: one seeded generator, so a run can be replayed exactly. The app
// seeds it from the clock for real play; tests and headless commands keep a fixed seed.

#include <cstdint>
#include <random>

namespace engine {

class Random {
 public:
  static constexpr uint32_t kDefaultSeed = 20261222u;
  static void Seed(uint32_t seed) { Engine().seed(seed); }
  // A uniformly drawn integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  static int Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
    return d(Engine());
  }
  // A float in [0, 1).
  static float Value() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(Engine()); }

 private:
  static std::mt19937& Engine() {
    static std::mt19937 e(kDefaultSeed);
    return e;
  }
};

}  // namespace engine
