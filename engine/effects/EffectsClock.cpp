/*
 * Numbers effects from one process-wide counter and takes frame and time from the clock passed in
 * or, failing that, the current one.
 */
#include "engine/effects/EffectsClock.h"

#include <utility>

#include "engine/time/Clock.h"

namespace engine {
namespace {

struct StampState {
  const Clock* clock = nullptr;
  uint64_t lastSequence = 0;
};

StampState& State() {
  static StampState state;
  return state;
}

}  // namespace

const Clock* EffectsClock::Use(const Clock* clock) { return std::exchange(State().clock, clock); }

const Clock* EffectsClock::Current() { return State().clock; }

EffectStamp EffectsClock::Stamp() { return Stamp(State().clock); }

EffectStamp EffectsClock::Stamp(const Clock* clock) {
  EffectStamp stamp;
  // Incrementing first makes the first stamp 1, so AudioOutput can start its lastSequence_ at 0
  // and miss nothing.
  stamp.sequence = ++State().lastSequence;
  if (clock) {
    stamp.frame = clock->FrameCount();
    stamp.time = clock->Time();
  }
  return stamp;
}

}  // namespace engine
