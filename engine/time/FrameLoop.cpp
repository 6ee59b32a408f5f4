/*
 * Turns elapsed time into calls of World::Frame with a constant step. Advance carries the
 * remainder over in the accumulator; the Run methods count frames and leave it alone.
 */
#include "engine/time/FrameLoop.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/core/World.h"

namespace engine {

FrameLoop::FrameLoop(World& world, double step, double maxGap)
    : world_(&world), step_(step), maxGap_(maxGap) {
  assert(step > 0);
}

void FrameLoop::SetStep(double step) {
  assert(step > 0);
  if (step > 0) step_ = step;
}

int FrameLoop::Advance(double realSeconds) {
  // With the defaults, a gap of 2 seconds counts as 0.25 and runs 50 frames of 0.005.
  accumulator_ += std::clamp(realSeconds, 0.0, maxGap_);
  int frames = 0;
  // A hair of tolerance so that a gap of exactly n steps runs n frames despite rounding.
  while (accumulator_ + 1e-12 >= step_) {
    // The tolerance can leave a tiny negative rest, which would make Alpha negative.
    accumulator_ = std::max(0.0, accumulator_ - step_);
    StepFrame();
    ++frames;
  }
  return frames;
}

void FrameLoop::StepFrame() {
  world_->Frame(step_);
  ++framesRun_;
}

void FrameLoop::RunFrames(long frames) {
  for (long i = 0; i < frames; ++i) StepFrame();
}

void FrameLoop::RunFor(double realSeconds) {
  // Rounds to the nearest frame: 0.008 seconds at a step of 0.005 is 1.6, so 2 frames.
  RunFrames(std::lround(realSeconds / step_));
}

bool FrameLoop::RunUntil(const std::function<bool()>& done, double maxRealSeconds) {
  const long limit = std::lround(maxRealSeconds / step_);
  for (long i = 0; i < limit; ++i) {
    StepFrame();
    if (done()) return true;
  }
  return false;
}

}  // namespace engine
