/*
 * Produces a repeatable stream of 64-bit numbers from a seed and shapes it into fractions, ranges
 * and yes-or-no draws, so the order of calls decides every result.
 */
#include "game/boards/BoardRandom.h"

namespace game {
namespace {
uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

uint64_t BoardRandom::Mix(uint64_t& x) {
  uint64_t z = (x += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

BoardRandom::BoardRandom(uint64_t seed) {
  // Mix advances the local seed by reference, so each state word differs in origin.
  for (uint64_t& s : s_) s = Mix(seed);
}

uint64_t BoardRandom::Next() {
  const uint64_t result = Rotl(s_[1] * 5, 7) * 9;
  const uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 45);
  return result;
}

double BoardRandom::Uniform() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }

float BoardRandom::Range(float lo, float hi) { return lo + static_cast<float>(Uniform()) * (hi - lo); }

int BoardRandom::Int(int lo, int hi) {
  // Int(2, 5) takes the remainder by 4, giving 2 to 5; an empty range consumes no draw.
  return hi <= lo ? lo : lo + static_cast<int>(Next() % static_cast<uint64_t>(hi - lo + 1));
}

bool BoardRandom::Chance(double p) { return Uniform() < p; }

}  // namespace game
