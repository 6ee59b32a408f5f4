/*
 * Turns each accepted call into an event, stamps it and appends it to one process-wide log, which
 * the readers view in place. Calls with bad input return before Record, so they use up no sequence
 * number. Clear empties the log but leaves the sequence running on.
 */
#include "engine/effects/Haptics.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/effects/EffectsClock.h"
#include "engine/effects/RecentLog.h"
#include "engine/log/Log.h"

namespace engine {
namespace {

RecentLog<HapticEvent>& TheLog() {
  static RecentLog<HapticEvent> events{Haptics::kCapacity};
  return events;
}

void Record(HapticEvent event) {
  event.stamp = EffectsClock::Stamp();
  TheLog().Append(std::move(event));
}

}  // namespace

void Haptics::HeavyImpact() {
  HapticEvent event;
  event.kind = HapticKind::HeavyImpact;
  Record(std::move(event));
}

void Haptics::Vibrate(int64_t milliseconds) {
  if (milliseconds < 0) {
    LogWarning("Vibrate ignored: negative duration " + std::to_string(milliseconds) + " ms");
    return;
  }
  HapticEvent event;
  event.kind = HapticKind::Vibrate;
  event.milliseconds = milliseconds;
  Record(std::move(event));
}

void Haptics::Vibrate(std::span<const int64_t> pattern, int repeat) {
  if (std::any_of(pattern.begin(), pattern.end(), [](int64_t ms) { return ms < 0; })) {
    LogWarning("Vibrate ignored: the pattern has a negative time");
    return;
  }
  // The sign is tested before the cast because -1 as a size_t would be huge and count as out of
  // range. With four times, repeat may be -1 to 3; an empty pattern passes only with -1.
  if (repeat < -1 || (repeat >= 0 && static_cast<size_t>(repeat) >= pattern.size())) {
    LogWarning("Vibrate ignored: repeat index " + std::to_string(repeat) + " is outside a pattern of " +
               std::to_string(pattern.size()));
    return;
  }
  HapticEvent event;
  event.kind = HapticKind::Pattern;
  // Copied, so the event stays valid after the caller's array is gone.
  event.pattern.assign(pattern.begin(), pattern.end());
  event.repeat = repeat;
  Record(std::move(event));
}

void Haptics::Cancel() {
  HapticEvent event;
  event.kind = HapticKind::Cancel;
  Record(std::move(event));
}

std::span<const HapticEvent> Haptics::Events() { return TheLog().Records(); }

size_t Haptics::Count(HapticKind kind) {
  // Events dropped for the capacity are not counted, so a count can fall as new events arrive.
  const auto events = Events();
  return static_cast<size_t>(
      std::count_if(events.begin(), events.end(), [kind](const HapticEvent& e) { return e.kind == kind; }));
}

size_t Haptics::Dropped() { return TheLog().Dropped(); }

void Haptics::Clear() { TheLog().Clear(); }

}  // namespace engine
