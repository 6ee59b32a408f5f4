#pragma once
// The tween manager's own random numbers (for shakes). A small PCG32 generator rather than the
// standard distributions, whose output differs between standard libraries: the same seed must
// give the same shakes on every machine.

#include <cstdint>

namespace engine {

class TweenRandom {
 public:
  static constexpr uint64_t kDefaultSeed = 0x5eed'c1ea'0a11'2024ull;

  explicit TweenRandom(uint64_t seed = kDefaultSeed) { Seed(seed); }

  void Seed(uint64_t seed);
  uint32_t NextU32();
  // Uniform in [0, 1).
  float Next01();
  // Uniform in [lo, hi).
  float Range(float lo, float hi) { return lo + (hi - lo) * Next01(); }

 private:
  uint64_t state_ = 0;
  uint64_t increment_ = 1;
};

}  // namespace engine
