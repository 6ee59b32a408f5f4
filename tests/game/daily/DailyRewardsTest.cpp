// The daily-reward calendar: day 1 at once, each later day 24 hours after the last claim, a new
// week after day 7, a claim time in the future brought back to now, and an unreadable one.

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/time/WallClock.h"
#include "game/daily/DailyRewards.h"
#include "tests/game/gameplay/GameFixture.h"

namespace game::testing {
namespace {

using std::chrono::hours;
using std::chrono::seconds;
using Clock = std::chrono::system_clock;

class Calendar : public FreshGame {
 protected:
  // The clock source reads `now` through `this`, so a test that moves `now` moves the game's wall
  // clock at once, and time stands still between those moves.
  Calendar() {
    now = *DailyRewards::ParseUtc("2026-12-25T09:00:00Z");
    engine::WallClock::SetSource([this] { return now; });
  }
  // `availableReward` is only as fresh as the last check, so the check runs first; 0 means that
  // nothing is due.
  int Available() {
    calendar.CheckRewards();
    return calendar.availableReward;
  }
  Clock::time_point now;
  DailyRewards calendar;
};

TEST_F(Calendar, EachDayFollowsTheLastClaimBy24HoursAndTheWeekStartsAgain) {
  std::vector<int> claimed;
  calendar.AddClaimListener([&](int day) { claimed.push_back(day); });
  EXPECT_EQ(Available(), 1) << "day 1 at once";
  calendar.ClaimPrize();
  EXPECT_EQ(engine::PlayerPrefs::GetString("LastRewardTime"), "2026-12-25T09:00:00Z");
  EXPECT_EQ(engine::PlayerPrefs::GetInt("LastReward"), 1);
  EXPECT_EQ(Available(), 0);
  EXPECT_EQ(calendar.GetTimeDifference(), DailyRewards::Seconds(24 * 3600));
  calendar.ClaimPrize();
  EXPECT_EQ(claimed, std::vector<int>{1}) << "nothing to claim, nothing claimed";

  // One second short of a day still leaves 1 s to wait, and the next step lands on exactly 24
  // hours, so the limit itself counts as due.
  now += hours(24) - seconds(1);
  EXPECT_EQ(Available(), 0);
  EXPECT_EQ(calendar.GetTimeDifference(), DailyRewards::Seconds(1));
  now += seconds(1);
  EXPECT_EQ(Available(), 2) << "exactly 24 hours later";
  // No `Available()` runs between these claims, so each claim has to notice by itself that the
  // next day has come due.
  for (int day = 2; day <= 7; ++day) {
    calendar.ClaimPrize();
    now += hours(30);  // a late claim: the next day waits, it is not lost
  }
  EXPECT_EQ(Available(), 1) << "a new week";
  EXPECT_EQ(calendar.lastReward, 0);
  calendar.ClaimPrize();
  EXPECT_EQ(claimed, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 1}));
}

TEST_F(Calendar, AClaimTimeInTheFutureIsBroughtBackSoNoOneWaitsMoreThanADay) {
  // Day 3 was claimed, but at a time over two months ahead. The check stores the current time in
  // its place and grants nothing, so day 4 comes 24 hours later.
  engine::PlayerPrefs::SetInt("LastReward", 3);
  engine::PlayerPrefs::SetString("LastRewardTime", "2027-03-01T00:00:00Z");
  EXPECT_EQ(Available(), 0);
  EXPECT_EQ(engine::PlayerPrefs::GetString("LastRewardTime"), "2026-12-25T09:00:00Z");
  now += hours(24);
  EXPECT_EQ(Available(), 4);
}

TEST_F(Calendar, ReadsTheTimeFormsItAcceptsAndSurvivesOthers) {
  struct Case {
    const char* text;
    bool readable;
  };
  // A fraction of a second and a zero offset are accepted; an offset of +02:00 is refused, not
  // converted to UTC, and so is month 13.
  for (const Case c : {Case{"2026-12-25T09:00:00Z", true}, Case{"2026-12-25T09:00:00.1234567Z", true},
                       Case{"2026-12-25T09:00:00+00:00", true}, Case{"2026-12-25T09:00:00+02:00", false},
                       Case{"yesterday", false}, Case{"2026-13-25T09:00:00Z", false}, Case{"", false}}) {
    EXPECT_EQ(DailyRewards::ParseUtc(c.text).has_value(), c.readable) << c.text;
  }
  // The day count survives the bad time: 2 was the last day claimed, so 3 is due without a wait.
  engine::PlayerPrefs::SetInt("LastReward", 2);
  engine::PlayerPrefs::SetString("LastRewardTime", "garbage");
  EXPECT_EQ(Available(), 3) << "an unreadable claim time does not lock the player out";
}

}  // namespace
}  // namespace game::testing
