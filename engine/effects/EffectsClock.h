#pragma once
// The clock that stamps effects recorded outside any component: AudioManager plays and Haptics
// calls are static and know no world. The app points it at its world's clock; until then (and in
// tests that do not set it) such effects carry frame -1 and time 0, and only their sequence
// orders them. Components (AudioSource) stamp with their own world's clock.
//
// Main thread only, like the frame loop.

#include "engine/effects/EffectStamp.h"

namespace engine {

class Clock;

class EffectsClock {
 public:
  // Uses `clock` from now on (null: none) and returns the previous one. The caller keeps the
  // clock alive, or sets null before it goes.
  static const Clock* Use(const Clock* clock);
  static const Clock* Current();

  // A new stamp from the current clock, or from `clock` when given.
  static EffectStamp Stamp();
  static EffectStamp Stamp(const Clock* clock);
};

}  // namespace engine
