#include "game/daily/DailyRewards.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>
#include <optional>

#include "engine/log/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/time/WallClock.h"

namespace game {

namespace {

constexpr const char* kLastRewardTime = "LastRewardTime";
constexpr const char* kLastReward = "LastReward";

using Clock = std::chrono::system_clock;

}  // namespace

std::vector<CalendarReward> DailyRewards::ShippedRewards() {
  return {
      {"Coins", 100, "\uf155"},
      {"Hollow Car", 1, "\uf1b9"},
      {"Coins", 200, "\uf155"},
      {"Pedestrian Vanish Power", 1, "\uf183"},
      {"Coins", 300, "\uf155"},
      {"Hollow Car", 2, "\uf1b9"},
      {"PowerUps and 150 Coins", 2, "\uf06b"},
  };
}

const CalendarReward& DailyRewards::GetReward(int day) const {
  static const CalendarReward none;
  if (day < 1 || static_cast<size_t>(day) > rewards.size()) return none;
  return rewards[static_cast<size_t>(day - 1)];
}

Clock::time_point DailyRewards::Now() const {
  return engine::WallClock::Now() + std::chrono::duration_cast<Clock::duration>(debugTime);
}

void DailyRewards::CheckRewards() {
  const int days = static_cast<int>(rewards.size());
  lastReward = std::clamp(engine::PlayerPrefs::GetInt(kLastReward, 0), 0, days);
  const std::string stored = engine::PlayerPrefs::GetString(kLastRewardTime, "");
  const Clock::time_point now = Now();
  std::optional<Clock::time_point> last = stored.empty() ? std::nullopt : ParseUtc(stored);
  if (!stored.empty() && !last) {
    // Unreadable: treated as never claimed this week, so the player is not locked out.
    engine::LogWarning("Daily rewards: unreadable " + std::string(kLastRewardTime) + " \"" + stored + "\"");
  }
  if (last && *last > now) {
    last = now;
    engine::PlayerPrefs::SetString(kLastRewardTime, FormatUtc(now));
  }
  if (!last || lastReward == 0) {
    timeLeft_ = Seconds(0);
  } else {
    timeLeft_ = std::chrono::duration_cast<Seconds>(*last + std::chrono::duration_cast<Clock::duration>(kClaimInterval) - now);
  }
  if (timeLeft_ > Seconds(0) || days == 0) {
    availableReward = 0;
    return;
  }
  if (lastReward >= days) {
    // A new week.
    lastReward = 0;
    engine::PlayerPrefs::SetInt(kLastReward, 0);
  }
  availableReward = lastReward + 1;
}

void DailyRewards::ClaimPrize() {
  CheckRewards();
  if (availableReward == 0) return;
  const int day = availableReward;
  engine::PlayerPrefs::SetInt(kLastReward, day);
  engine::PlayerPrefs::SetString(kLastRewardTime, FormatUtc(Now()));
  engine::PlayerPrefs::Save();
  CheckRewards();
  auto copy = claimListeners_;
  for (auto& [id, listener] : copy) listener(day);
}

void DailyRewards::TickTime() {
  if (availableReward > 0) return;
  const std::string stored = engine::PlayerPrefs::GetString(kLastRewardTime, "");
  const std::optional<Clock::time_point> last = stored.empty() ? std::nullopt : ParseUtc(stored);
  if (!last) return;
  timeLeft_ = std::chrono::duration_cast<Seconds>(*last + std::chrono::duration_cast<Clock::duration>(kClaimInterval) - Now());
}

void DailyRewards::Reset() {
  engine::PlayerPrefs::DeleteKey(kLastReward);
  engine::PlayerPrefs::DeleteKey(kLastRewardTime);
  debugTime = Seconds(0);
  CheckRewards();
}

int DailyRewards::AddClaimListener(std::function<void(int)> listener) {
  claimListeners_.emplace_back(nextListener_, std::move(listener));
  return nextListener_++;
}

int DailyRewards::AddInitializeListener(std::function<void(bool, const std::string&)> listener) {
  initListeners_.emplace_back(nextListener_, std::move(listener));
  return nextListener_++;
}

void DailyRewards::RemoveListener(int id) {
  std::erase_if(claimListeners_, [id](const auto& l) { return l.first == id; });
  std::erase_if(initListeners_, [id](const auto& l) { return l.first == id; });
}

void DailyRewards::Update() {
  if (initialized_) return;
  initialized_ = true;
  CheckRewards();
  auto copy = initListeners_;
  for (auto& [id, listener] : copy) listener(false, "");
}

std::string DailyRewards::FormatUtc(Clock::time_point t) {
  const std::time_t seconds = Clock::to_time_t(std::chrono::floor<std::chrono::seconds>(t));
  std::tm tm{};
  gmtime_r(&seconds, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return text;
}

std::optional<Clock::time_point> DailyRewards::ParseUtc(const std::string& text) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, used = 0;
  if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &y, &mo, &d, &h, &mi, &s, &used) != 6) return std::nullopt;
  size_t i = static_cast<size_t>(used);
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
  }
  const std::string zone = text.substr(i);
  if (zone != "Z" && zone != "+00:00") return std::nullopt;
  if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 60) return std::nullopt;
  std::tm tm{};
  tm.tm_year = y - 1900;
  tm.tm_mon = mo - 1;
  tm.tm_mday = d;
  tm.tm_hour = h;
  tm.tm_min = mi;
  tm.tm_sec = s;
  return Clock::from_time_t(timegm(&tm));
}

}  // namespace game
