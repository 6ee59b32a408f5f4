/*
 * Adds each frame's real delta to a real and a scaled total, kept as doubles, and stores the
 * frame's own deltas as floats.
 */
#include "engine/time/Clock.h"

#include <cassert>

namespace engine {

void Clock::Advance(double realDelta) {
  assert(realDelta >= 0);
  realDelta_ = static_cast<float>(realDelta);
  deltaTime_ = static_cast<float>(realDelta * timeScale_);
  realTime_ += realDelta;
  time_ += realDelta * timeScale_;
  ++frameCount_;
}

void Clock::SetTimeScale(float scale) {
  assert(scale >= 0 && "time scale must not be negative");
  // Takes effect where NDEBUG removes the assert.
  timeScale_ = scale < 0 ? 0 : scale;
}

}  // namespace engine
