#include "engine/tween/TweenRandom.h"

namespace engine {

void TweenRandom::Seed(uint64_t seed) {
  // The usual PCG32 seeding: any seed gives a well-mixed starting state.
  state_ = 0;
  increment_ = (seed << 1u) | 1u;
  NextU32();
  state_ += seed ^ 0x9e3779b97f4a7c15ull;
  NextU32();
}

uint32_t TweenRandom::NextU32() {
  const uint64_t old = state_;
  state_ = old * 6364136223846793005ull + increment_;
  const auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
  const auto rot = static_cast<uint32_t>(old >> 59u);
  return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

float TweenRandom::Next01() {
  // 24 random bits: every value is exactly representable and strictly below 1.
  return static_cast<float>(NextU32() >> 8) * (1.0f / 16777216.0f);
}

}  // namespace engine
