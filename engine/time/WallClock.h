#pragma once
// The calendar clock ("now"), replaceable so tests can move time and restart the app.

#include <chrono>
#include <functional>

namespace engine {

class WallClock {
 public:
  using TimePoint = std::chrono::system_clock::time_point;
  static TimePoint Now() { return source() ? source()() : std::chrono::system_clock::now(); }
  // Null: the system clock.
  static void SetSource(std::function<TimePoint()> now) { source() = std::move(now); }

 private:
  static std::function<TimePoint()>& source() {
    static std::function<TimePoint()> s;
    return s;
  }
};

}  // namespace engine
