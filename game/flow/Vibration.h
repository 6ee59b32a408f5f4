#pragma once
// The phone's vibrator, driven directly: a pulse of some milliseconds, a pattern handed to the
// vibrator with a repeat index, a pattern played over time by a component, and cancel. On this
// platform the vibrator is engine::Haptics (recorded, and a frontend may rumble).

#include <cstdint>
#include <vector>

namespace engine {
class Component;
}

namespace game {

class Vibration {
 public:
  static void Vibrate(int64_t milliseconds);
  // Every entry is both an on-time and the gap after it: 100, 200 vibrates 100 ms, waits 100 ms,
  // vibrates 200 ms, waits 200 ms. Played by a routine of `instance` (real time), so it stops
  // with that component's object.
  static void Vibrate(const std::vector<int64_t>& pattern, engine::Component& instance);
  // Hands the pattern (alternating off and on times) and the repeat index to the vibrator.
  static void Vibrate(const std::vector<int64_t>& pattern, int32_t repeat);
  // The vibrator's own default pulse.
  static void Vibrate();
  static void Cancel();
  static bool HasVibrator() { return true; }
  static bool isAndroid() { return true; }

  static constexpr int64_t kDefaultPulseMilliseconds = 400;
};

}  // namespace game
