/*
 * Counts down 24 hours from a start instant kept in the player prefs and shows what is left. Start
 * restores that instant or, when none can be read, takes the current time and saves it at once.
 * Update works the remainder out afresh from the wall clock, so time spent with the app closed
 * counts too. When the remainder reaches zero, the present becomes the new start and is saved
 * before the display goes on.
 */
#include "game/gameplay/TimerManager.h"

#include <cstdio>

#include "engine/core/CloneMap.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/time/WallClock.h"

namespace game {
namespace {

using namespace std::chrono;

constexpr int64_t kTicksPerSecond = 10'000'000;
// Ticks from 0001-01-01 to 1970-01-01.
constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;
constexpr uint64_t kTicksMask = 0x3FFF'FFFF'FFFF'FFFFull;
constexpr uint64_t kKindUtc = 0x4000'0000'0000'0000ull;
constexpr uint64_t kKindLocal = 0x8000'0000'0000'0000ull;

int64_t ToTicks(system_clock::time_point t) {
  return kUnixEpochTicks + duration_cast<duration<int64_t, std::ratio<1, kTicksPerSecond>>>(t.time_since_epoch()).count();
}

}  // namespace

// The local kind sets the top bit, so the signed result is negative and the stored text starts
// with a minus sign.
int64_t TimerManager::EncodeLocalTime(system_clock::time_point t) {
  return static_cast<int64_t>((static_cast<uint64_t>(ToTicks(t)) & kTicksMask) | kKindLocal);
}

std::optional<system_clock::time_point> TimerManager::DecodeTime(int64_t binary) {
  const uint64_t bits = static_cast<uint64_t>(binary);
  const int64_t ticks = static_cast<int64_t>(bits & kTicksMask);
  const uint64_t kind = bits & ~kTicksMask;
  // Only the kind with both top bits set is refused; Start then begins a new countdown.
  if (kind != 0 && kind != kKindUtc && kind != kKindLocal) return std::nullopt;
  // Unspecified kinds are taken as UTC: the game only ever writes local (UTC-based) values.
  const int64_t sinceEpoch = ticks - kUnixEpochTicks;
  return system_clock::time_point(duration_cast<system_clock::duration>(
      duration<int64_t, std::ratio<1, kTicksPerSecond>>(sinceEpoch)));
}

// Fractions of a second are cut off: 5025.9 s gives 5025, which reads "01:23:45".
std::string TimerManager::FormatRemaining(system_clock::duration remaining) {
  const auto total = duration_cast<seconds>(remaining).count();
  const long long hours = (total / 3600) % 24;
  const long long minutes = (total / 60) % 60;
  const long long secs = total % 60;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", hours, minutes, secs);
  return buf;
}

void TimerManager::SaveStartTime() {
  engine::PlayerPrefs::SetString(StartTimeKey, std::to_string(EncodeLocalTime(startTime)));
  engine::PlayerPrefs::Save();
}

void TimerManager::Start() {
  std::optional<system_clock::time_point> stored;
  if (engine::PlayerPrefs::HasKey(StartTimeKey)) {
    const std::string text = engine::PlayerPrefs::GetString(StartTimeKey);
    try {
      size_t used = 0;
      const long long value = std::stoll(text, &used);
      // A number followed by other characters is refused: "12x" uses 2 of 3 characters, so nothing
      // is decoded.
      if (used == text.size()) stored = DecodeTime(value);
    } catch (const std::exception&) {
      // An unreadable value restarts the countdown below.
    }
  }
  if (stored) {
    startTime = *stored;
  } else {
    startTime = engine::WallClock::Now();
    SaveStartTime();
  }
}

void TimerManager::Update() {
  const auto now = engine::WallClock::Now();
  auto remaining = duration_cast<system_clock::duration>(timeSpan24Hours) - (now - startTime);
  if (remaining <= system_clock::duration::zero()) {
    startTime = now;
    SaveStartTime();
    remaining = duration_cast<system_clock::duration>(timeSpan24Hours);
  }
  if (timerText) timerText->SetText(FormatRemaining(remaining));
}

void TimerManager::OnCloned(const engine::CloneMap& map) { map.Remap(timerText); }

}  // namespace game
