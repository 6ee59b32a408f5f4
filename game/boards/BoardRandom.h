#pragma once
// The board generator's random numbers: xoshiro256** seeded through splitmix64, with its own
// uniform draws, so a seed gives the same board with every compiler and standard library (the
// standard distributions are not specified bit for bit).

#include <array>
#include <cstddef>
#include <cstdint>

namespace game {

class BoardRandom {
 public:
  explicit BoardRandom(uint64_t seed);

  // One step of splitmix64 on `state`: a stream of well-mixed seeds from one number.
  static uint64_t Mix(uint64_t& state);

  uint64_t Next();
  double Uniform();                 // [0, 1)
  float Range(float lo, float hi);  // [lo, hi)
  int Int(int lo, int hi);          // [lo, hi], lo when the range is empty
  size_t Index(size_t count) { return static_cast<size_t>(Int(0, static_cast<int>(count) - 1)); }  // [0, count)
  bool Chance(double p);

 private:
  std::array<uint64_t, 4> s_{};
};

}  // namespace game
