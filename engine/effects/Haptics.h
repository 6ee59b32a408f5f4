#pragma once
// The phone's haptics: the haptics package's heavy pulse and the vibrator service. There is no
// motor on a desktop, so every call is recorded in a process-wide log (stamped by EffectsClock)
// that tests read and a frontend may turn into a rumble. The log keeps the newest kCapacity
// events. Main thread only.
//
// Whether to vibrate at all (the player's vibration switch) is the caller's decision.

#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/effects/HapticEvent.h"

namespace engine {

class Haptics {
 public:
  static constexpr size_t kCapacity = 10000;

  static void HeavyImpact();
  // A negative duration is bad input: logged, nothing recorded.
  static void Vibrate(int64_t milliseconds);
  // `pattern` alternates off and on times in milliseconds, starting with an off time; `repeat` is
  // the index to loop back to, or -1 to play it once. A negative time or a repeat index outside the
  // pattern is bad input: logged, nothing recorded.
  static void Vibrate(std::span<const int64_t> pattern, int repeat);
  static void Cancel();
  static bool HasVibrator() { return true; }

  // Oldest first; invalidated by the next call or Clear.
  static std::span<const HapticEvent> Events();
  // Kept events of that kind.
  static size_t Count(HapticKind kind);
  static size_t HeavyImpactCount() { return Count(HapticKind::HeavyImpact); }
  // Events dropped for the capacity since the last Clear.
  static size_t Dropped();
  static void Clear();
};

}  // namespace engine
