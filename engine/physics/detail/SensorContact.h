#pragma once
// A pair of footprints whose broad-phase boxes overlap, on two bodies of which at least one is
// dynamic: the pairs whose touching state a SensorWorld follows.

#include <cstdint>

namespace engine::detail {

struct SensorFixture;

struct SensorContact {
  // In the broad phase's order (A has the lower proxy id): the overlap test is not exactly
  // symmetric in floating point, so the order is kept the way Box2D keeps it.
  SensorFixture* fixtureA = nullptr;
  SensorFixture* fixtureB = nullptr;
  bool touching = false;
  // The world's change count when the overlap was last tested (0: never). While neither body
  // has changed since, the test would give the same answer and is skipped.
  uint64_t tested = 0;
};

}  // namespace engine::detail
