// The player's day count: whole days since the first launch, from the local date-time stored on
// that launch under "FirstSessionDate".
//
// The text is ISO-like local time, "2026-12-25T09:00:00", which reads back to the same moment to
// the second. Days are counted on the local calendar clock (wall time minus wall time), as a
// player reckons them: a daylight-saving change does not turn a calendar day into 23 hours and
// cost the player a day.

#include <charconv>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <optional>
#include <string>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/time/WallClock.h"
#include "quillora/AdRevenue.h"
#include "quillora/SdkLog.h"

namespace quillora {
namespace {

const char* const kKey = "FirstSessionDate";

struct LocalDateTime {
  int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
  static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}

// Days from 1970-01-01 to the given date of the proleptic Gregorian calendar.
int64_t DaysFromCivil(int64_t y, int m, int d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

int64_t WallSeconds(const LocalDateTime& t) {
  return DaysFromCivil(t.year, t.month, t.day) * 86400 + t.hour * 3600 + t.minute * 60 + t.second;
}

std::optional<LocalDateTime> Now() {
  const std::time_t now = std::chrono::system_clock::to_time_t(engine::WallClock::Now());
  std::tm local{};
  if (!localtime_r(&now, &local)) return std::nullopt;
  return LocalDateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                       local.tm_hour,        local.tm_min,     local.tm_sec};
}

std::string Format(const LocalDateTime& t) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
  return buf;
}

// Exactly "yyyy-MM-ddTHH:mm:ss" naming a real moment, or null.
std::optional<LocalDateTime> Parse(const std::string& text) {
  if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
      text[16] != ':') {
    return std::nullopt;
  }
  auto field = [&](size_t pos, size_t len) -> std::optional<int> {
    int v = 0;
    const char* first = text.data() + pos;
    for (size_t i = 0; i < len; ++i) {
      if (first[i] < '0' || first[i] > '9') return std::nullopt;
    }
    std::from_chars(first, first + len, v);
    return v;
  };
  const auto y = field(0, 4), mo = field(5, 2), d = field(8, 2), h = field(11, 2), mi = field(14, 2),
             s = field(17, 2);
  if (!y || !mo || !d || !h || !mi || !s) return std::nullopt;
  if (*mo < 1 || *mo > 12 || *d < 1 || *d > DaysInMonth(*y, *mo) || *h > 23 || *mi > 59 || *s > 59) {
    return std::nullopt;
  }
  return LocalDateTime{*y, *mo, *d, *h, *mi, *s};
}

}  // namespace

int32_t CalculateDaysPlayingGame() {
  const std::optional<LocalDateTime> now = Now();
  if (!now) {
    SdkLog("Exception in Day Calculation : the local time is not known");
    return 0;
  }
  if (!engine::PlayerPrefs::HasKey(kKey)) {
    engine::PlayerPrefs::SetString(kKey, Format(*now));
    SdkLog("User Play Day is 0");
    return 0;
  }
  const std::string stored = engine::PlayerPrefs::GetString(kKey);
  const std::optional<LocalDateTime> first = Parse(stored);
  if (!first) {
    // The stored text stays as it is: day 0 for this launch only.
    SdkLog("Exception in Day Calculation : '" + stored + "' is not a date-time of the form yyyy-MM-ddTHH:mm:ss");
    return 0;
  }
  // Whole days, truncated toward zero.
  const int64_t days = (WallSeconds(*now) - WallSeconds(*first)) / 86400;
  const int32_t result = static_cast<int32_t>(days);
  SdkLog("User Play Day is " + std::to_string(result));
  return result;
}

}  // namespace quillora
