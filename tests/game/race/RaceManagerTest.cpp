/*
 * Drives whole races through RaceManager without waiting for an hour: a test enters a race, moves
 * the wall clock or steps the frame loop, and lets a tick decide what happens. A tick is
 * RaceManager::Update, called directly or by the once-a-second schedule of PlayerPrefsManager.
 * Expectations look at the service's static state and at the PlayerPrefs keys, because a relaunch
 * drops the first and rebuilds it from the second. Levels changed by hand in memory therefore have
 * to be saved before a relaunch can find them. The last test needs no race and checks the text
 * form in which times are stored.
 */
#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/economy/Wallet.h"
#include "game/gameplay/UserData.h"
#include "game/profile/ProfileData.h"
#include "game/race/RoundTripTime.h"
#include "tests/game/race/RaceFixture.h"

namespace game {
namespace {

using engine::PlayerPrefs;
using std::chrono::minutes;
using std::chrono::seconds;
using testing::RaceFixture;

class RaceManagerTest : public RaceFixture {};

// Needs an entered race, since it writes through RaceManager::player and into the opponents
// already drawn; `at` throws if more levels are given than there are opponents. The caps go up to
// 30 because a drawn cap can be as low as 1, which would be below the levels set here. Saving at
// the end keeps the store in step with memory.
void SetLevels(float player, const std::vector<float>& opponents) {
  RaceManager::player->currentLevels = player;
  for (size_t i = 0; i < opponents.size(); ++i) {
    RaceManager::aiPlayers.at(i).currentLevels = opponents[i];
    RaceManager::aiPlayers.at(i).maxLevels = 30.0f;
  }
  RaceManager::SaveRaceData();
}

// The state a finished race leaves behind. The fallbacks -1 and "x" differ from the expected
// values, so a key that was deleted rather than written back fails too.
void ExpectFreshRace() {
  EXPECT_EQ(PlayerPrefs::GetInt("RaceStarted", -1), 0);
  EXPECT_EQ(PlayerPrefs::GetInt("RaceEnded", -1), 0);
  EXPECT_EQ(PlayerPrefs::GetString("RaceEndTime", "x"), "");
  EXPECT_FALSE(RaceManager::IsRunning());
  EXPECT_EQ(RaceManager::player->currentLevels, 0.0f);
  // A reset leaves four opponents at level zero instead of an empty list. A failed ASSERT returns
  // from this helper only, and the calling test goes on.
  ASSERT_EQ(RaceManager::aiPlayers.size(), 4u);
  for (const Player& ai : RaceManager::aiPlayers) EXPECT_EQ(ai.currentLevels, 0.0f) << ai.name;
  EXPECT_EQ(RaceManager::GetRemainingTime(), RaceManager::TimeSpan::zero());
}

// Entered at 10:00 with the default length, the race must be stored as 10:00 to 11:00. Slot 0 of
// the stored records is the player and slots 1 to 4 are the opponents.
TEST_F(RaceManagerTest, EnteringStoresTheRaceWindowAndFourDistinctOpponents) {
  Enter(250);
  EXPECT_TRUE(RaceManager::IsRunning());
  EXPECT_EQ(PlayerPrefs::GetInt("RaceStarted"), 1);
  EXPECT_EQ(PlayerPrefs::GetString("RaceStartTime"), "2024-05-01T10:00:00.0000000Z");
  EXPECT_EQ(PlayerPrefs::GetString("RaceEndTime"), "2024-05-01T11:00:00.0000000Z");
  EXPECT_EQ(PlayerPrefs::GetString("Player_0_name"), "You");
  EXPECT_EQ(PlayerPrefs::GetInt("Player_0_coins"), 250);
  std::vector<std::string> names;
  for (int i = 1; i <= 4; ++i) {
    names.push_back(PlayerPrefs::GetString(Player::Key(i, "name")));
    const float cap = PlayerPrefs::GetFloat(Player::Key(i, "maxLevels"));
    EXPECT_GE(cap, 1.0f);
    EXPECT_LE(cap, 30.0f);
    // Caps are whole numbers: the cast drops a fraction, so a cap of 12.5 would be compared with
    // 12 and fail.
    EXPECT_EQ(cap, static_cast<float>(static_cast<int>(cap)));
    EXPECT_NE(names.back(), "You");
  }
  // std::unique only finds equal neighbours, so the names are sorted first; an unchanged end then
  // means that no name was drawn twice.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(std::unique(names.begin(), names.end()), names.end());
  EXPECT_EQ(RaceManager::GetRemainingTime(), minutes(60));

  // Entering again while it runs joins the same race.
  JumpClock(600);
  // Ten minutes on and with 0 coins passed in, the stored start and the 250 coins stay as they
  // were, so joining must not rewrite the record.
  RaceManager::Initialize(Player("You", 0));
  EXPECT_EQ(PlayerPrefs::GetString("RaceStartTime"), "2024-05-01T10:00:00.0000000Z");
  EXPECT_EQ(PlayerPrefs::GetInt("Player_0_coins"), 250);
}

// One finished race: the levels at the end, and the prize and log line that must follow.
struct PrizeCase {
  const char* name;
  std::string playerName;
  float player;
  std::vector<float> opponents;
  std::string topOpponentName;  // empty: as drawn
  int prize;
  std::string line;  // empty: none paid
};

// Places follow the exact fractional levels. Against 20, 14, 12.9 and 3, a player at 12 has three
// opponents ahead and is fourth, while 13 passes 12.9 and is third. The last two cases show that
// the prize goes with the player's own record and not with the name "You".
TEST_F(RaceManagerTest, AtTimeUpTheFirstThreePlacesOfThePlayersOwnRecordArePaid) {
  const std::vector<float> field = {20.0f, 14.0f, 12.9f, 3.0f};
  const PrizeCase cases[] = {
      {"12 is behind 12.9: fourth", "You", 12.0f, field, "", 0, ""},
      {"13 passes 12.9: third", "You", 13.0f, field, "", 100, "You won third place and received 100 coins!"},
      {"second", "You", 15.0f, field, "", 300, "You won second place and received 300 coins!"},
      {"first", "You", 25.0f, field, "", 500, "You won the race and received 500 coins!"},
      {"renamed player still paid", "Sam", 25.0f, field, "", 500, "Sam won the race and received 500 coins!"},
      {"an opponent called You is not the player", "Sam", 12.0f, field, "You", 0, ""},
  };
  for (const PrizeCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The case before ended in a reset race, so dropping the process state and calling Initialize
    // starts a new one with this case's player name.
    RaceManager::ResetProcessState();
    PlayerPrefs::SetInt("coins", 1000);
    RaceManager::Initialize(Player(c.playerName, Wallet::Balance()));
    // Renamed before SetLevels, whose save then stores the new name as well.
    if (!c.topOpponentName.empty()) RaceManager::aiPlayers[0].name = c.topOpponentName;
    SetLevels(c.player, c.opponents);
    // Exactly the race length. The frame loop is not run here, so the clock stands at the end time
    // to the tick.
    JumpClock(3600);
    engine::LogCapture log;
    RaceManager::Update();
    EXPECT_EQ(log.Count("Race has ended!"), 1u);
    // Whoever a prize line names, it must be the one the case expects. Where `line` is empty no
    // message can equal it, so a prize announced for an opponent fails as well.
    for (const char* other : {" won the race and received 500 coins!", " won second place and received 300 coins!",
                              " won third place and received 100 coins!"}) {
      for (const std::string& m : log.Messages()) {
        if (m.find(other) != std::string::npos) {
          EXPECT_EQ(m, c.line);
        }
      }
    }
    if (!c.line.empty()) {
      EXPECT_EQ(log.Count(c.line), 1u);
    }
    // Stored at once, in memory too.
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 1000 + c.prize);
    EXPECT_EQ(UserData::coins, 1000 + c.prize);
    EXPECT_GE(log.Count("Race has been reset."), 1u);
    ExpectFreshRace();
    // Takes the hour back, so that each case starts at 10:00.
    JumpClock(-3600);
  }
}

// The level count wins long before time is up, but only a tick notices it. Completing a level just
// stores the new count.
TEST_F(RaceManagerTest, ThirtyLevelsWithinTheHourWinAtTheNextTick) {
  PlayerPrefsManager& ticks = StartTicking();
  Enter(40);
  ticks.StartRaceUpdate();
  // One short of 30, so the tick in the next second must leave the race running.
  for (int i = 0; i < 29; ++i) RaceManager::CompletePlayerLevel();
  Play(1.0);
  EXPECT_TRUE(RaceManager::IsRunning());
  RaceManager::CompletePlayerLevel();
  EXPECT_EQ(PlayerPrefs::GetFloat("Player_0_currentLevels"), 30.0f);
  EXPECT_TRUE(RaceManager::IsRunning()) << "the win is found at the next tick";
  engine::LogCapture log;
  Play(1.0);
  EXPECT_EQ(log.Count("You reached the maximum level and won the race!"), 1u);
  // The 40 coins held at entry plus the first prize of 500.
  EXPECT_EQ(PlayerPrefs::GetInt("coins"), 540);
  ExpectFreshRace();
  // With the race reset the tick stops by itself.
  Play(1.0);
  EXPECT_FALSE(ticks.RaceTickScheduled());
}

// A level every 45 to 75 seconds means between 1/75 and 1/45 of a level per one-second tick. After
// 75 ticks an opponent has therefore gained between 1 and about 1.67 levels.
TEST_F(RaceManagerTest, OpponentsGainALevelEvery45To75SecondsOfRunningAppAndStopAtTheirCap) {
  PlayerPrefsManager& ticks = StartTicking();
  Enter();
  // A cap of 1 is within reach of even the slowest pace in 75 ticks, so this opponent has to stop
  // there while the others go on.
  RaceManager::aiPlayers[0].maxLevels = 1.0f;
  for (size_t i = 1; i < RaceManager::aiPlayers.size(); ++i) RaceManager::aiPlayers[i].maxLevels = 30.0f;
  RaceManager::SaveRaceData();
  ticks.StartRaceUpdate();  // the first tick now, then one a second
  ticks.StartRaceUpdate();  // the room opened again: still one schedule
  Play(74.9);               // 75 ticks in all
  EXPECT_EQ(RaceManager::aiPlayers[0].currentLevels, 1.0f);
  for (size_t i = 1; i < RaceManager::aiPlayers.size(); ++i) {
    const float levels = RaceManager::aiPlayers[i].currentLevels;
    // The margin of 1e-4 allows for the rounding of 75 small float additions.
    EXPECT_GE(levels, 75.0f / 75.0f - 1e-4f);
    EXPECT_LE(levels, 75.0f / 45.0f + 1e-4f);
  }
  Play(120.0);
  EXPECT_EQ(RaceManager::aiPlayers[0].currentLevels, 1.0f);
  // Opponents are stored one slot up because slot 0 is the player, so Player_1 is aiPlayers[0].
  EXPECT_EQ(PlayerPrefs::GetFloat("Player_1_currentLevels"), 1.0f);
}

// Opponents move by ticks and not by elapsed time, whereas the countdown follows the wall clock
// through a closed app.
TEST_F(RaceManagerTest, TimeAwayMovesTheClockButNoOpponent) {
  PlayerPrefsManager& ticks = StartTicking();
  Enter();
  ticks.StartRaceUpdate();
  Play(9.9);  // 10 ticks
  std::vector<float> before;
  for (const Player& ai : RaceManager::aiPlayers) before.push_back(ai.currentLevels);
  Relaunch(30 * 60);
  for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(RaceManager::aiPlayers[i].currentLevels, before[i]);
  const auto remaining = std::chrono::duration_cast<seconds>(RaceManager::GetRemainingTime());
  // Of the 60 minutes, 30 went by while closed and about 10 seconds while playing, which leaves
  // about 1790 seconds.
  EXPECT_NEAR(static_cast<double>(remaining.count()), 30 * 60 - 10, 1.0);
  // One tick later each has gained one tick's worth at most.
  RaceManager::Update();
  // Catching up on the time away would show here: 30 minutes at the slowest pace are 1800 / 75 =
  // 24 levels, against at most 1/45 for one tick.
  for (size_t i = 0; i < before.size(); ++i) EXPECT_LE(RaceManager::aiPlayers[i].currentLevels, before[i] + 1.0f / 45.0f);
}

// The end itself counts as over: 3599 seconds leave the race running, 3600 end it, and so does a
// relaunch hours later.
TEST_F(RaceManagerTest, TimeUpComesAtTheFirstTickAtOrAfterTheEndEvenAfterARestart) {
  struct Case {
    double closedFor;
    bool ended;
  };
  for (const Case c : {Case{3599.0, false}, Case{3600.0, true}, Case{5 * 3600.0, true}}) {
    SCOPED_TRACE(c.closedFor);
    RaceManager::ResetProcessState();
    // Back to 10:00, so the end is 11:00 in each case, whether Enter joins a race that an earlier
    // case left running or starts a new one.
    jump = {};
    Enter();
    Relaunch(c.closedFor);
    EXPECT_TRUE(RaceManager::IsRunning()) << "nothing ends a race but a tick";
    engine::LogCapture log;
    RaceManager::Update();
    EXPECT_EQ(log.Count("Race has ended!"), c.ended ? 1u : 0u);
    EXPECT_EQ(RaceManager::IsRunning(), !c.ended);
  }
}

// Two hours back from 10:00 is 08:00, when the stored end of 11:00 would be three hours away. The
// countdown is held at one race length, and the next load moves the stored window to 08:00 to
// 09:00.
TEST_F(RaceManagerTest, TheRemainingTimeNeverExceedsOneRaceWhenTheClockGoesBack) {
  Enter();
  JumpClock(-2 * 3600);
  EXPECT_EQ(RaceManager::GetRemainingTime(), minutes(60));
  engine::LogCapture log;
  Relaunch(0);
  EXPECT_TRUE(log.Contains("the clock went back"));
  EXPECT_EQ(PlayerPrefs::GetString("RaceEndTime"), "2024-05-01T09:00:00.0000000Z");
  EXPECT_EQ(PlayerPrefs::GetString("RaceStartTime"), "2024-05-01T08:00:00.0000000Z");
  // The moved window is a real one: at 08:59:59 the race still runs, and one second later a tick
  // ends it.
  JumpClock(3599);
  RaceManager::Update();
  EXPECT_TRUE(RaceManager::IsRunning());
  JumpClock(1);
  RaceManager::Update();
  EXPECT_FALSE(RaceManager::IsRunning());
}

// No tick has run since the end, so the race still counts as running and the late level has to be
// refused by the clock. The stored level stays at 1.
TEST_F(RaceManagerTest, ALevelCompletedAfterTheEndDoesNotCount) {
  Enter();
  RaceManager::CompletePlayerLevel();
  JumpClock(3600);
  engine::LogCapture log;
  RaceManager::CompletePlayerLevel();
  EXPECT_EQ(PlayerPrefs::GetFloat("Player_0_currentLevels"), 1.0f);
  EXPECT_TRUE(log.Contains("does not count"));
}

// A blank name marks a record as missing. The new record takes the 90 coins stored now, not the 70
// held at entry, and the level just completed is counted on it.
TEST_F(RaceManagerTest, AMissingPlayerRecordIsRecreatedWithTheStoredCoins) {
  Enter(70);
  PlayerPrefs::SetString("Player_0_name", "");
  PlayerPrefs::SetInt("coins", 90);
  engine::LogCapture log;
  RaceManager::CompletePlayerLevel();
  EXPECT_TRUE(log.Contains("no player record was stored"));
  EXPECT_EQ(PlayerPrefs::GetString("Player_0_name"), "You");
  EXPECT_EQ(PlayerPrefs::GetInt("Player_0_coins"), 90);
  EXPECT_EQ(PlayerPrefs::GetFloat("Player_0_currentLevels"), 1.0f);

  // Lost again, found by a reload and a tick.
  PlayerPrefs::SetString("Player_0_name", "");
  // The reload reads the blank name, and after the tick the player is back at the front of the
  // list with the four opponents behind.
  Relaunch(1);
  RaceManager::Update();
  EXPECT_EQ(RaceManager::GetPlayers().front().name, "You");
  EXPECT_EQ(RaceManager::GetPlayers().size(), 5u);
}

// Slots 3 and 4 still hold opponents of the earlier race, so they must be blanked or the reload
// would bring them back.
TEST_F(RaceManagerTest, AShortNameListGivesFewerOpponentsAndNoStaleOnes) {
  Enter();  // four opponents stored
  RaceManager::ResetRace();
  ProfileData& profile = world->CreateObject("ProfileData").AddComponent<ProfileData>();
  // Only Ann and Bob can be drawn: "You" is the player's name, the second "Ann" is a duplicate and
  // the last entry is blank.
  profile.profileDatabase.names = {"Ann", "You", "Bob", "Ann", ""};
  engine::LogCapture log;
  RaceManager::Initialize(Player("You", 0));
  EXPECT_TRUE(log.Contains("only 2 opponent names could be drawn"));
  EXPECT_EQ(PlayerPrefs::GetString("Player_3_name", "x"), "");
  EXPECT_EQ(PlayerPrefs::GetString("Player_4_name", "x"), "");
  Relaunch(1);
  ASSERT_EQ(RaceManager::aiPlayers.size(), 2u);
  std::vector<std::string> names{RaceManager::aiPlayers[0].name, RaceManager::aiPlayers[1].name};
  // Sorted because the order of the draw is not fixed.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Ann", "Bob"}));
  RaceManager::Update();
  EXPECT_EQ(RaceManager::Standings().size(), 3u);
}

// The start is no time at all, and the end lacks the seven fractional digits that the stored form
// requires. Loaded at 10:02, the race then runs from 10:02 to 11:02.
TEST_F(RaceManagerTest, UnreadableRaceTimesFallBackToNowAndOneRaceLater) {
  Enter();
  PlayerPrefs::SetString("RaceStartTime", "yesterday");
  PlayerPrefs::SetString("RaceEndTime", "2024-05-01T10:00:00Z");
  Relaunch(120);
  EXPECT_EQ(RoundTripTime::Format(*RaceManager::raceStartTime), "2024-05-01T10:02:00.0000000Z");
  EXPECT_EQ(RaceManager::GetRemainingTime(), minutes(60));
}

// With 90 minutes set before entry the end is 11:30. The later values of 10 and 5 must not shorten
// or cap the race under way.
TEST_F(RaceManagerTest, TheRaceLengthAndLevelsAreTakenOnFirstUse) {
  GameConstant::raceTimeMinutes = 90;
  GameConstant::raceLevels = 12;
  Enter();
  GameConstant::raceTimeMinutes = 10;  // fetched later: applies from the next start
  GameConstant::raceLevels = 5;
  EXPECT_EQ(PlayerPrefs::GetString("RaceEndTime"), "2024-05-01T11:30:00.0000000Z");
  EXPECT_EQ(RaceManager::MaxRaceLevels(), 12);
  EXPECT_EQ(PlayerPrefs::GetFloat("Player_0_maxLevels"), 12.0f);
}

TEST(RaceTimeFormat, WritesSevenFractionalDigitsAndReadsOnlyThatForm) {
  using namespace std::chrono;
  // 123456 microseconds and 700 nanoseconds are 0.1234567 seconds, the finest step that seven
  // digits can hold, so formatting and parsing give back the same instant.
  const auto t = sys_days{year{2024} / 5 / 1} + hours{10} + minutes{2} + seconds{3} + microseconds{123456} +
                 nanoseconds{700};
  EXPECT_EQ(RoundTripTime::Format(t), "2024-05-01T10:02:03.1234567Z");
  EXPECT_EQ(RoundTripTime::Parse("2024-05-01T10:02:03.1234567Z"), t);
  // Each text departs from the form in one way: empty, no fraction, a space for the T, a day
  // February lacks, hour 24, minute 60, an offset for the Z, a letter among the digits.
  for (const char* bad : {"", "2024-05-01T10:02:03Z", "2024-05-01 10:02:03.1234567Z", "2024-02-30T10:00:00.0000000Z",
                          "2024-05-01T24:00:00.0000000Z", "2024-05-01T10:60:00.0000000Z",
                          "2024-05-01T10:02:03.1234567+00:00", "2024-05-01T10:02:03.12345a7Z"}) {
    EXPECT_FALSE(RoundTripTime::Parse(bad).has_value()) << bad;
  }
}

}  // namespace
}  // namespace game
