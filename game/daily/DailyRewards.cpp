/*
 * Keeps the reward calendar in PlayerPrefs and works out from it which day can be claimed.
 * CheckRewards is the centre: it reads the stored day and time, sets the available day and
 * remembers when the next claim falls due. ClaimPrize and Reset change the store and then run it
 * again, while TickTime only counts down from the remembered time. Listeners of both events share
 * one series of ids.
 */
#include "game/daily/DailyRewards.h"

#include <algorithm>
#include <optional>

#include "engine/log/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/time/WallClock.h"
#include "platform/PlatformConfig.h"

namespace game {

namespace {

constexpr const char* kLastRewardTime = "LastRewardTime";
constexpr const char* kLastReward = "LastReward";

using Clock = std::chrono::system_clock;

}  // namespace

// DailyRewardPanel::Grant compares these unit texts literally, so a renamed unit is no longer
// credited. In the last entry the 2 applies to each of the two power-ups.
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

// Returns a reference into rewards, or to a static empty entry, so it stays valid only while
// rewards is not changed.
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
  // Guards against a stored day beyond the list: 9 with seven rewards counts as 7.
  lastReward = std::clamp(engine::PlayerPrefs::GetInt(kLastReward, 0), 0, days);
  const std::string stored = engine::PlayerPrefs::GetString(kLastRewardTime, "");
  const Clock::time_point now = Now();
  std::optional<Clock::time_point> last = stored.empty() ? std::nullopt : ParseUtc(stored);
  if (!stored.empty() && !last) {
    // Unreadable: treated as never claimed this week, so the player is not locked out.
    engine::LogWarning("Daily rewards: unreadable " + std::string(kLastRewardTime) + " \"" + stored + "\"");
  }
  // The corrected time is stored as well. Otherwise each check would start again from its own now,
  // and the wait would stay at 24 hours until the clock caught up.
  if (last && *last > now) {
    last = now;
    engine::PlayerPrefs::SetString(kLastRewardTime, FormatUtc(now));
  }
  // The next claim's time is kept, so the once-a-frame tick reads no store.
  nextClaim_.reset();
  // Day 0 ignores a leftover time, so day 1 stays claimable after the week has been reset. For a
  // claim at 09:00 checked at 15:00, 18 hours remain.
  if (last && lastReward > 0) nextClaim_ = *last + std::chrono::duration_cast<Clock::duration>(kClaimInterval);
  timeLeft_ = nextClaim_ ? std::chrono::duration_cast<Seconds>(*nextClaim_ - now) : Seconds(0);
  if (timeLeft_ > Seconds(0) || days == 0) {
    availableReward = 0;
    return;
  }
  // Reached only after the wait, so a finished week shows all days claimed for 24 hours before day
  // 1 returns.
  if (lastReward >= days) {
    // A new week.
    lastReward = 0;
    engine::PlayerPrefs::SetInt(kLastReward, 0);
  }
  availableReward = lastReward + 1;
}

// Checks afresh before claiming, and again after storing, so listeners already see the day as
// claimed and a second call at once does nothing.
void DailyRewards::ClaimPrize() {
  CheckRewards();
  if (availableReward == 0) return;
  const int day = availableReward;
  engine::PlayerPrefs::SetInt(kLastReward, day);
  engine::PlayerPrefs::SetString(kLastRewardTime, FormatUtc(Now()));
  engine::PlayerPrefs::Save();
  CheckRewards();
  // Iterates over a copy, so a listener may add or remove listeners during the event; one removed
  // meanwhile is still called this time.
  auto copy = claimListeners_;
  for (auto& [id, listener] : copy) listener(day);
}

void DailyRewards::TickTime() {
  if (availableReward > 0 || !nextClaim_) return;
  timeLeft_ = std::chrono::duration_cast<Seconds>(*nextClaim_ - Now());
}

void DailyRewards::Reset() {
  engine::PlayerPrefs::DeleteKey(kLastReward);
  engine::PlayerPrefs::DeleteKey(kLastRewardTime);
  debugTime = Seconds(0);
  CheckRewards();
}

// One counter serves both lists, so an id is unique across them and RemoveListener needs no event
// type. Ids start at 1, so 0 matches nothing.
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
  // Rounds down to whole seconds, so a time just stored is never later than the clock it came
  // from.
  return platform::FormatIsoUtc(std::chrono::floor<std::chrono::seconds>(t).time_since_epoch().count());
}

std::optional<Clock::time_point> DailyRewards::ParseUtc(const std::string& text) {
  const std::optional<int64_t> seconds = platform::ParseIsoUtc(text);
  if (!seconds) return std::nullopt;
  return Clock::time_point(std::chrono::seconds(*seconds));
}

}  // namespace game
