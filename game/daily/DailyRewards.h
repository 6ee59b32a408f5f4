#pragma once
// The daily-reward calendar: seven days of rewards, one claim a day. Day 1 is claimable at once;
// each later day becomes claimable 24 hours after the last claim (a missed day waits, it is not
// lost), and after day 7 the week starts again at day 1. The state lives in the store:
// "LastReward" (the last claimed day, 0 before the first) and "LastRewardTime" (when it was
// claimed, UTC ISO-8601, e.g. "2026-12-25T09:00:00Z"). A stored claim time in the future (the
// clock was moved back) is brought back to now, so a player waits at most 24 hours.
//
// Whoever shows the calendar listens for two events: the claim (with its day number) and the
// initialisation (an error flag and a message), raised once on the first frame after the start.

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace game {

struct CalendarReward {
  std::string unit;
  int reward = 0;
  std::string sprite;  // an icon glyph
};

class DailyRewards : public engine::Component {
 public:
  using Seconds = std::chrono::duration<double>;
  static constexpr Seconds kClaimInterval{24.0 * 3600.0};

  std::vector<CalendarReward> rewards = ShippedRewards();
  int availableReward = 0;  // the claimable day, 0 when none
  int lastReward = 0;       // the last claimed day
  Seconds debugTime{0};     // added to the clock (the debug controls move it)

  static std::vector<CalendarReward> ShippedRewards();

  // Day 1 .. rewards.size(); a day out of range answers an empty reward.
  const CalendarReward& GetReward(int day) const;
  // Recomputes availableReward and lastReward from the store and the clock.
  void CheckRewards();
  // Claims the available day (nothing when none): stores it and raises the claim event.
  void ClaimPrize();
  // Once a frame: keeps the time left up to date.
  void TickTime();
  // Time left until the next claim; zero or negative when a reward is claimable.
  Seconds GetTimeDifference() const { return timeLeft_; }
  // Forgets every claim (and the debug offset).
  void Reset();

  int AddClaimListener(std::function<void(int day)> listener);
  int AddInitializeListener(std::function<void(bool error, const std::string& message)> listener);
  void RemoveListener(int id);

  // The calendar's clock: the wall clock plus the debug offset.
  std::chrono::system_clock::time_point Now() const;

  // "2026-12-25T09:00:00Z" and back (also with fractions of a second or "+00:00"); an unreadable
  // text answers nullopt.
  static std::string FormatUtc(std::chrono::system_clock::time_point t);
  static std::optional<std::chrono::system_clock::time_point> ParseUtc(const std::string& text);

 protected:
  void Update() override;

 private:
  std::vector<std::pair<int, std::function<void(int)>>> claimListeners_;
  std::vector<std::pair<int, std::function<void(bool, const std::string&)>>> initListeners_;
  int nextListener_ = 1;
  bool initialized_ = false;
  Seconds timeLeft_{0};
  std::optional<std::chrono::system_clock::time_point> nextClaim_;  // none before the first claim
};

}  // namespace game
