#pragma once
// Calendar times in UTC as the race stores them: ISO 8601 with seven fractional-second digits and
// the zone letter, e.g. "2024-05-01T10:00:00.0000000Z" (100 ns resolution).

#include <optional>
#include <string>

#include "engine/time/WallClock.h"

namespace game {

class RoundTripTime {
 public:
  using TimePoint = engine::WallClock::TimePoint;

  static std::string Format(TimePoint t);
  // Only the form Format writes (any other text, or a date that does not exist, is nullopt).
  static std::optional<TimePoint> Parse(const std::string& text);
};

}  // namespace game
