/*
 * Forwards vibration requests to engine::Haptics; the component overload keeps timing of its own,
 * pausing in a routine between pulses.
 */
#include "game/flow/Vibration.h"

#include <span>

#include "engine/core/Component.h"
#include "engine/effects/Haptics.h"
#include "engine/routine/Routine.h"

namespace game {

void Vibration::Vibrate(int64_t milliseconds) { engine::Haptics::Vibrate(milliseconds); }

void Vibration::Vibrate(const std::vector<int64_t>& pattern, engine::Component& instance) {
  // The lambda captures nothing and takes the list by value, so the suspended routine keeps its
  // own copy after this call returns.
  auto play = [](std::vector<int64_t> entries) -> engine::Routine {
    for (int64_t ms : entries) {
      engine::Haptics::Vibrate(ms);
      co_await engine::WaitSecondsRealtime{static_cast<double>(ms) / 1000.0};
    }
  };
  instance.StartRoutine(play(pattern));
}

void Vibration::Vibrate(const std::vector<int64_t>& pattern, int32_t repeat) {
  engine::Haptics::Vibrate(std::span<const int64_t>(pattern), repeat);
}

void Vibration::Vibrate() { engine::Haptics::Vibrate(kDefaultPulseMilliseconds); }

void Vibration::Cancel() { engine::Haptics::Cancel(); }

}  // namespace game
