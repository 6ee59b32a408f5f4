/*
 * Checks that progress, settings and timers pass correctly between the key-value store, the
 * UserData statics and components run by a world. Most tests put integers in the store, let the
 * manager load them directly or through its first frame, then compare the statics, the store or a
 * tick count. Time is driven by hand: the loop advances game time for the race tick, while a
 * replaceable wall clock drives the 24-hour countdown. The last two tests need no saved progress
 * and cover the default name list and the waypoint containers.
 */
#include <chrono>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/time/FrameLoop.h"
#include "game/gameplay/TimerManager.h"
#include "tests/game/gameplay/GameFixture.h"

namespace game {
namespace {

using testing::FreshGame;
using engine::PlayerPrefs;

class SavedProgress : public FreshGame {
 protected:
  // Steps one frame before returning, so the load and the first race tick have already happened.
  // Stored values and the raceManagerUpdate callback must therefore be set before this call, or
  // the first tick misses them.
  PlayerPrefsManager& StartManager() {
    auto& m = world.CreateObject("PlayerPrefsManager").AddComponent<PlayerPrefsManager>();
    loop.StepFrame();  // Start: load, then the race tick
    return m;
  }
  engine::World world;
  // Built from `world`, so it has to be declared after it.
  engine::FrameLoop loop{world};
};

TEST_F(SavedProgress, FirstRunWithAnEmptyStoreStartsOnLevelOne) {
  StartManager();
  EXPECT_EQ(UserData::currentLevelIndex, 0);
  EXPECT_EQ(UserData::coins, 0);
  EXPECT_TRUE(UserData::isSound);
  EXPECT_TRUE(UserData::isVibrate);
}

TEST_F(SavedProgress, StoredValuesAreLoadedAndOnlyOneMeansOn) {
  // The flags are stored as integers and compared with exactly 1, not tested for non-zero: 2 and
  // -1 both load as off.
  struct Case {
    int stored;
    bool on;
  };
  for (Case c : {Case{1, true}, Case{0, false}, Case{2, false}, Case{-1, false}}) {
    UserData::ResetToDefaults();
    PlayerPrefs::SetInt("isSound", c.stored);
    PlayerPrefs::SetInt("isVibrate", c.stored);
    PlayerPrefs::SetInt("currentLevelIndex", 41);
    PlayerPrefs::SetInt("coins", 250);
    // A bare manager outside any world: no Start runs, so the two loaders are called by hand and
    // nothing else touches the statics.
    PlayerPrefsManager m;
    m.LoadSavedInt();
    m.LoadSavedBool();
    EXPECT_EQ(UserData::isSound, c.on) << c.stored;
    EXPECT_EQ(UserData::isVibrate, c.on) << c.stored;
    EXPECT_EQ(UserData::currentLevelIndex, 41);
    EXPECT_EQ(UserData::coins, 250);
  }
}

TEST_F(SavedProgress, AStoredLevelIndexOutOfRangeFallsBackToTheFirstLevel) {
  struct Case {
    int stored;
    int loaded;
  };
  // Both ends of the range are covered: kMaxLevelIndex itself is kept, one above it becomes 0, and
  // so does -1.
  const Case cases[] = {{2147483647, 0}, {PlayerPrefsManager::kMaxLevelIndex + 1, 0}, {-1, 0}, {-5, 0},
                        {0, 0},          {41, 41},                                  {PlayerPrefsManager::kMaxLevelIndex,
                                                                                     PlayerPrefsManager::kMaxLevelIndex}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    engine::LogCapture log;
    // 7 is the expected result of no case, so a load that leaves the index untouched fails instead
    // of passing by luck.
    UserData::currentLevelIndex = 7;
    PlayerPrefs::SetInt("currentLevelIndex", c.stored);
    PlayerPrefsManager m;
    m.LoadSavedInt();
    EXPECT_EQ(UserData::currentLevelIndex, c.loaded);
    // The message must appear exactly when the value was replaced. A stored 0 loads as 0 and must
    // stay silent, although its result equals the fallback.
    EXPECT_EQ(log.Contains("Stored currentLevelIndex " + std::to_string(c.stored) + " is out of range"),
              c.stored != c.loaded);
  }
}

TEST_F(SavedProgress, LevelProgressIsNeverLowered) {
  PlayerPrefsManager::SaveLevelProgress(3);
  // The -1 default tells a missing key from a stored value.
  EXPECT_EQ(store.GetInt("currentLevelIndex", -1), 3) << "stored when none is";
  PlayerPrefsManager::SaveLevelProgress(9);
  EXPECT_EQ(store.GetInt("currentLevelIndex", -1), 9);
  PlayerPrefsManager::SaveLevelProgress(4);  // after replaying level 4 from a grid
  EXPECT_EQ(store.GetInt("currentLevelIndex", -1), 9);
}

TEST_F(SavedProgress, SaveOperationsWriteThrough) {
  PlayerPrefsManager m;
  m.SaveInt(12, "currentLevelIndex");
  m.SaveBool(false, "isVibrate");
  m.SaveBool(true, "isSound");
  EXPECT_EQ(store.GetInt("currentLevelIndex"), 12);
  EXPECT_EQ(store.GetInt("isVibrate", -1), 0);
  EXPECT_EQ(store.GetInt("isSound", -1), 1);
}

// The callback runs at 0 s and then once a second while RaceStarted is 1 and RaceEnded is 0: one
// tick at start plus three in 3 s makes 4.
TEST_F(SavedProgress, RaceTicksOncePerSecondOfGameTimeAndStopsWithTheRace) {
  int ticks = 0;
  PlayerPrefsManager::raceManagerUpdate = [&] { ++ticks; };
  PlayerPrefs::SetInt("RaceStarted", 1);
  PlayerPrefs::SetInt("RaceEnded", 0);
  PlayerPrefsManager& m = StartManager();
  EXPECT_EQ(ticks, 1) << "the first tick runs at once";
  loop.RunFor(3.0);
  EXPECT_EQ(ticks, 4);
  // Repeated calls must neither add a schedule nor tick at once; either would push the count past
  // 4 + 3 = 7.
  m.StartRaceUpdate();  // the race screen opened again
  m.StartRaceUpdate();
  loop.RunFor(3.0);
  EXPECT_EQ(ticks, 7) << "still one schedule";

  world.clock().SetTimeScale(engine::Clock::kPausedTimeScale);
  loop.RunFor(10.0);
  EXPECT_EQ(ticks, 7) << "the tick runs on game time";
  world.clock().SetTimeScale(1);

  // The flag is read by the tick itself, so the schedule ends at the next tick, up to a second
  // later, and that tick no longer runs the callback.
  PlayerPrefs::SetInt("RaceEnded", 1);
  loop.RunFor(1.0);
  EXPECT_FALSE(m.RaceTickScheduled());
  loop.RunFor(5.0);
  EXPECT_EQ(ticks, 7);
}

// A tick that finds no race drops its own schedule, so setting RaceStarted later is not enough:
// StartRaceUpdate has to be called again. It ticks at once, giving 3 ticks in 2 s (at 0, 1 and 2
// s).
TEST_F(SavedProgress, WithNoRaceTheFirstTickCancelsTheSchedule) {
  int ticks = 0;
  PlayerPrefsManager::raceManagerUpdate = [&] { ++ticks; };
  PlayerPrefsManager& m = StartManager();
  EXPECT_FALSE(m.RaceTickScheduled());
  PlayerPrefs::SetInt("RaceStarted", 1);
  m.StartRaceUpdate();
  EXPECT_TRUE(m.RaceTickScheduled());
  loop.RunFor(2.0);
  EXPECT_EQ(ticks, 3);
}

TEST_F(SavedProgress, ASecondManagerRemovesItselfAndTheFirstSurvivesLoads) {
  PlayerPrefsManager& first = StartManager();
  world.CreateObject("another").AddComponent<PlayerPrefsManager>();
  // Gives the second manager time to start, find Instance taken and be removed. The survivor must
  // sit in the persistent scene, which is what carries it across scene loads.
  loop.RunFrames(2);
  EXPECT_EQ(PlayerPrefsManager::Instance, &first);
  EXPECT_EQ(world.FindObjectsOfType<PlayerPrefsManager>().size(), 1u);
  EXPECT_EQ(first.gameObject().GetScene(), &world.PersistentScene());
}

TEST_F(SavedProgress, CountdownRunsFrom24HoursRestartsWhenItExpiresAndSurvivesARestart) {
  using namespace std::chrono;
  system_clock::time_point now = system_clock::from_time_t(1'798'000'000);
  // Captures `now` by reference, so adding to the variable moves the wall clock for every later
  // frame.
  engine::WallClock::SetSource([&] { return now; });
  // The text belongs to the world passed in, so the returned reference is valid no longer than
  // that world.
  auto open = [&](engine::World& w) -> engine::Text& {
    engine::GameObject& o = w.CreateObject("Timer");
    engine::Text& text = o.AddComponent<engine::Text>();
    o.AddComponent<TimerManager>().timerText = &text;
    return text;
  };
  {
    // The inner scope destroys this world, leaving the store and `now` as the link to the next
    // one. The remaining time must thus come from the stored start: 24 h less 1:02:03 is 22:57:57,
    // and 20 h later 02:57:57.
    engine::World w;
    engine::Text& text = open(w);
    w.Frame(0.005);
    EXPECT_EQ(text.text, "00:00:00") << "a full 24 h shows its hours component, 0";
    now += hours(1) + minutes(2) + seconds(3);
    w.Frame(0.005);
    EXPECT_EQ(text.text, "22:57:57");
  }
  ASSERT_TRUE(store.HasKey("StartTime"));
  const std::string stored = store.GetString("StartTime");
  EXPECT_LT(std::stoll(stored), 0) << "the local kind sits in the top bit";
  now += hours(20);
  {
    engine::World w;  // the app restarted
    engine::Text& text = open(w);
    w.Frame(0.005);
    EXPECT_EQ(text.text, "02:57:57");
    // 3 h exceeds the 2:57:57 left, so a new start time is stored and the display returns to a
    // full 24 h, again shown as 00:00:00.
    now += hours(3);
    w.Frame(0.005);
    EXPECT_EQ(text.text, "00:00:00") << "expired: starts again from 24 h";
    EXPECT_NE(store.GetString("StartTime"), stored);
    now += seconds(1);
    w.Frame(0.005);
    EXPECT_EQ(text.text, "23:59:59");
  }
}

TEST_F(SavedProgress, DateTimeEncodingRoundTrips) {
  using namespace std::chrono;
  // The extra 250 ms show that the fraction of a second survives the encoding.
  const auto t = system_clock::from_time_t(1'798'000'000) + milliseconds(250);
  const int64_t binary = TimerManager::EncodeLocalTime(t);
  ASSERT_TRUE(TimerManager::DecodeTime(binary).has_value());
  EXPECT_EQ(duration_cast<milliseconds>(*TimerManager::DecodeTime(binary) - t).count(), 0);
  // 2026-12-22 00:00:00 UTC as UTC ticks with the local kind bit.
  const auto day = system_clock::from_time_t(1'797'897'600);
  // The mask drops the two top bits, which hold the kind, and keeps the 62-bit tick count (100 ns
  // units since year 1).
  EXPECT_EQ(static_cast<uint64_t>(TimerManager::EncodeLocalTime(day)) & 0x3FFFFFFFFFFFFFFFull,
            639'334'944'000'000'000ull);
}

TEST(GameConstants, DefaultNameDocumentHas25NamesWithFiveNumberedHandles) {
  GameConstant::ResetToDefaults();
  auto names = GameConstant::ParseNameList(GameConstant::localNames);
  ASSERT_TRUE(names.has_value());
  EXPECT_EQ(names->nameList.size(), 25u);
  int handles = 0;
  for (const std::string& n : names->nameList) {
    // A handle is the 7-character prefix plus 4 digits, such as Player#0123. The length test comes
    // first, so begin() + 7 stays within the string.
    handles += n.size() == 11 && n.rfind("Player#", 0) == 0 &&
               std::all_of(n.begin() + 7, n.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
  }
  EXPECT_EQ(handles, 5);
  // Parsing returns its result without filling the processed list. One element of the wrong type
  // rejects the whole document.
  EXPECT_FALSE(GameConstant::localNamesProcessed.has_value());
  EXPECT_FALSE(GameConstant::ParseNameList("{\"nameList\": [1]}").has_value());
  EXPECT_FALSE(GameConstant::ParseNameList("not json").has_value());
}

}  // namespace
}  // namespace game

#include "game/gameplay/WaypointsContainer.h"

namespace game {
namespace {

// Children are listed on the first frame, not when the component is added. Destroying the
// instance's object leaves Instance null after the next frame; the second container, though still
// alive, does not take over.
TEST(WaypointsContainers, ListTheirChildrenInOrderWhenTheyStartAndTheFirstIsTheInstance) {
  engine::World world;
  engine::GameObject& a = world.CreateObject("route_a");
  for (const char* n : {"0", "1", "2"}) a.AddChild(n);
  WaypointsContainer& first = a.AddComponent<WaypointsContainer>();
  engine::GameObject& b = world.CreateObject("route_b");
  b.AddChild("0");
  WaypointsContainer& second = b.AddComponent<WaypointsContainer>();
  EXPECT_TRUE(first.waypoints.empty()) << "filled when it starts";
  world.Frame(0.005);
  ASSERT_EQ(first.waypoints.size(), 3u);
  EXPECT_EQ(&first.waypoints[2]->gameObject(), &a.Child(2));
  EXPECT_EQ(second.waypoints.size(), 1u);
  EXPECT_EQ(WaypointsContainer::Instance, &first);
  world.Destroy(a);
  world.Frame(0.005);
  EXPECT_EQ(WaypointsContainer::Instance, nullptr);
}

}  // namespace
}  // namespace game
