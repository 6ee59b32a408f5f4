/*
 * Converts between a wall-clock time point and a fixed 28-character UTC text. Both directions work
 * in 100 ns ticks: Format drops anything finer, and Parse checks the shape, then the digits, then
 * the ranges before it builds a time.
 */
#include "game/race/RoundTripTime.h"

#include <chrono>
#include <cstdio>
#include <utility>

namespace game {
namespace {

using namespace std::chrono;
using Ticks = duration<int64_t, std::ratio<1, 10'000'000>>;  // 100 ns, the stored resolution

// Reads `count` decimal digits at `at`; false when any is not a digit.
bool Digits(const std::string& s, size_t at, size_t count, int64_t& out) {
  // There is no bounds check here: the caller must have made sure of the length, as Parse does.
  out = 0;
  for (size_t i = at; i < at + count; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    out = out * 10 + (s[i] - '0');
  }
  return true;
}

}  // namespace

std::string RoundTripTime::Format(TimePoint t) {
  // floor rounds towards the past, so the time of day is never negative: half a second before 1970
  // becomes the previous day at 23:59:59.5.
  const auto ticks = floor<Ticks>(t);
  const auto day = floor<days>(ticks);
  const year_month_day date{day};
  const hh_mm_ss<Ticks> time{ticks - day};
  const Ticks fraction = time.subseconds();
  char buf[48];
  std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT%02d:%02d:%02d.%07lldZ", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                static_cast<int>(time.seconds().count()), static_cast<long long>(fraction.count()));
  return buf;
}

std::optional<RoundTripTime::TimePoint> RoundTripTime::Parse(const std::string& text) {
  // 0123456789012345678901234567
  // YYYY-MM-DDTHH:MM:SS.fffffffZ
  if (text.size() != 28) return std::nullopt;
  for (auto [at, c] : {std::pair{4, '-'}, {7, '-'}, {10, 'T'}, {13, ':'}, {16, ':'}, {19, '.'}, {27, 'Z'}}) {
    if (text[static_cast<size_t>(at)] != c) return std::nullopt;
  }
  int64_t y, mo, d, h, mi, s, f;
  if (!Digits(text, 0, 4, y) || !Digits(text, 5, 2, mo) || !Digits(text, 8, 2, d) || !Digits(text, 11, 2, h) ||
      !Digits(text, 14, 2, mi) || !Digits(text, 17, 2, s) || !Digits(text, 20, 7, f)) {
    return std::nullopt;
  }
  const year_month_day date{year{static_cast<int>(y)}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
  // ok() knows month lengths and leap years, so 2023-02-29 is refused; a leap second written as 60
  // is refused too.
  if (!date.ok() || h > 23 || mi > 59 || s > 59) return std::nullopt;
  // Seven fraction digits are exactly a tick count: .5000000 gives 5000000 ticks, half a second.
  const auto ticks = sys_days{date} + hours{h} + minutes{mi} + seconds{s} + Ticks{f};
  return time_point_cast<TimePoint::duration>(ticks);
}

}  // namespace game
