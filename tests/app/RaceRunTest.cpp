// The race as a player meets it, through `clearway run`: a data folder seeded with progress (a
// player past the race's unlock level whose app opens on the main menu), a script of clicks, and
// the JSON lines read back. Two runs on one folder are two launches; a platform file's
// `clock.start` says how long the app was closed in between.

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/prefs/SqlitePrefs.h"
#include "tests/app/CommandRun.h"
#include "tests/app/RunScriptBuilder.h"
#include "tests/engine/prefs/TempDir.h"

namespace {

using Json = nlohmann::json;

constexpr double kFrame = 0.005;

// Object paths of the race's screens (docs/race.md).
const std::string kRaceButton = "MenuCanvas/RaceButton";
const std::string kJoin = "RaceCanvas/RoomJoinPanel/Card/JoinButton";
const std::string kJoinClose = "RaceCanvas/RoomJoinPanel/Card/CloseButton";
const std::string kRoomOk = "RaceCanvas/Room/Card/OkButton";
const std::string kRoomPlay = "RaceCanvas/Room/Card/PlayButton";
const std::string kShopClose = "ShopCanvas/ShopPanel/Card/CloseButton";
const std::string kTutorialJoin = "RaceTutorialDialog/RoomJoinPanel/Card/JoinButton";
const std::string kTutorialPlay = "RaceTutorialDialog/Room/Card/PlayButton";
const std::string kLevelContinue = "Canvas/InitialLevelCompletePanel/Card/ContinueButton";

using clearway_test::Script;

class Events {
 public:
  explicit Events(std::vector<Json> lines) : lines_(std::move(lines)) {}

  // Every write of `key`, in order: its time and value.
  std::vector<std::pair<double, Json>> Writes(const std::string& key) const {
    std::vector<std::pair<double, Json>> found;
    for (const Json& e : lines_) {
      if (e["event"] == "prefs" && e["key"] == key) found.emplace_back(e["t"].get<double>(), e["value"]);
    }
    return found;
  }
  // The time of the first log line equal to `text`, or -1.
  double Logged(const std::string& text) const {
    for (const Json& e : lines_) {
      if (e["event"] == "log" && e["text"] == text) return e["t"].get<double>();
    }
    return -1;
  }
  size_t Count(const std::string& text) const {
    size_t n = 0;
    for (const Json& e : lines_) n += e["event"] == "log" && e["text"] == text;
    return n;
  }
  double Scene(const std::string& name, double after = 0) const {
    for (const Json& e : lines_) {
      if (e["event"] == "scene" && e["name"] == name && e["t"].get<double>() > after) return e["t"].get<double>();
    }
    return -1;
  }
  // The script's "nothing to click" warnings, by path.
  std::set<std::string> Missed() const {
    std::set<std::string> paths;
    for (const Json& e : lines_) {
      if (e["event"] != "log" || e["level"] != "warning") continue;
      const std::string text = e["text"];
      const std::string head = "run: click \"";
      if (text.rfind(head, 0) == 0) paths.insert(text.substr(head.size(), text.find('"', head.size()) - head.size()));
    }
    return paths;
  }
  // The times of the race ticks: each one stores the opponents it moved (those not at their cap).
  std::vector<double> TickTimes(double after) const {
    std::set<double> frames;
    for (int i = 1; i <= 4; ++i) {
      for (const auto& [t, v] : Writes("Player_" + std::to_string(i) + "_currentLevels")) {
        if (t > after) frames.insert(std::round(t / kFrame) * kFrame);
      }
    }
    return {frames.begin(), frames.end()};
  }

 private:
  std::vector<Json> lines_;
};

class RaceRun : public ::testing::Test {
 protected:
  // A player on level 6 with 250 coins whose app opens on the main menu straight away.
  RaceRun() { NewFolder(); }

  // A new data folder: the first launch of a fresh install (with the progress above).
  void NewFolder() {
    folder = std::make_unique<engine::test::TempDir>();
    runs = 0;
    Seed({{"FirstTimeGameOpen", 1}, {"currentLevelIndex", 5}, {"coins", 250}});
  }
  std::filesystem::path In(const std::string& child) const { return *folder / child; }

  std::unique_ptr<engine::SqlitePrefs> Open() {
    std::unique_ptr<engine::SqlitePrefs> prefs = engine::SqlitePrefs::Open(In("prefs.db"));
    EXPECT_TRUE(prefs && prefs->IsPersistent());
    return prefs;
  }
  void Seed(const std::vector<std::pair<std::string, int>>& values) {
    auto prefs = Open();
    for (const auto& [key, value] : values) prefs->SetInt(key, value);
  }
  // A race stored as running, with the player and four opponents at these levels (caps 30).
  void SeedRace(const std::string& start, const std::string& end, float player, const std::vector<float>& opponents) {
    auto prefs = Open();
    prefs->SetInt("RaceStarted", 1);
    prefs->SetInt("RaceEnded", 0);
    prefs->SetString("RaceStartTime", start);
    prefs->SetString("RaceEndTime", end);
    const char* names[] = {"You", "Nora", "Ava Stone", "TurboTess", "Tomas Silva"};
    for (int i = 0; i < 5; ++i) {
      const std::string p = "Player_" + std::to_string(i) + "_";
      prefs->SetString(p + "name", names[i]);
      prefs->SetInt(p + "coins", 0);
      prefs->SetFloat(p + "currentLevels", i == 0 ? player : opponents.at(static_cast<size_t>(i - 1)));
      prefs->SetFloat(p + "maxLevels", 30.0f);
    }
  }
  int StoredInt(const std::string& key, int absent = -1) { return Open()->GetInt(key, absent); }
  float StoredFloat(const std::string& key) { return Open()->GetFloat(key, -1.0f); }
  std::string StoredString(const std::string& key) { return Open()->GetString(key, "?"); }

  Events Run(const Script& script, double seconds, const std::string& platformJson = "") {
    const std::filesystem::path file = In("script-" + std::to_string(runs) + ".json");
    std::string platform;
    if (!platformJson.empty()) {
      const std::filesystem::path platformFile = In("platform-" + std::to_string(runs) + ".json");
      std::ofstream(platformFile) << platformJson;
      platform = " --platform '" + platformFile.string() + "'";
    }
    ++runs;
    std::ofstream(file) << script.Text();
    const clearway_test::CommandRun r = clearway_test::RunClearway(
        "run --seconds " + std::to_string(seconds) + " --data-dir '" + folder->Path().string() + "' --script '" +
        file.string() + "'" + platform);
    EXPECT_EQ(r.status, 0) << r.err;
    return Events(clearway_test::EventsOf(r.out));
  }

  std::unique_ptr<engine::test::TempDir> folder;
  int runs = 0;
};

// --- joining -------------------------------------------------------------------------------

TEST_F(RaceRun, TheFirstRaceIsFreeLaterOnesCostTheFeeAndTooFewCoinsOpenTheShop) {
  struct Case {
    const char* name;
    int raceFree;
    int coins;
    bool joins;
    int coinsAfter;
  };
  const Case cases[] = {
      {"the first race is free", 0, 50, true, 50},
      {"the second costs 100", 1, 250, true, 150},
      {"exactly the fee", 1, 100, true, 0},
      {"99 coins: the shop, nothing charged", 1, 99, false, 99},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Seed({{"raceFree", c.raceFree}, {"coins", c.coins}});
    Script script;
    script.Click(3, kRaceButton).Click(4, kJoin).Click(5, kShopClose).Click(5, kRoomOk);
    const Events e = Run(script, 6);
    EXPECT_EQ(StoredInt("RaceStarted"), c.joins ? 1 : -1);
    EXPECT_EQ(StoredInt("coins"), c.coinsAfter);
    EXPECT_EQ(StoredInt("raceFree"), 1);
    EXPECT_EQ(StoredInt("Player_0_coins"), c.joins ? c.coinsAfter : -1);
    // The room opens on joining; the shop only when the fee cannot be paid.
    EXPECT_EQ(e.Missed().count(kRoomOk), c.joins ? 0u : 1u);
    EXPECT_EQ(e.Missed().count(kShopClose), c.joins ? 1u : 0u);
    EXPECT_EQ(e.Missed().count(kJoin), 0u);
    NewFolder();  // the next case starts from a store without a race
  }
}

TEST_F(RaceRun, TheRaceButtonShowsFromTheUnlockLevelOn) {
  for (const auto& [index, shown] : {std::pair{2, false}, {3, true}, {40, true}}) {
    SCOPED_TRACE(index);
    Seed({{"currentLevelIndex", index}});
    Script script;
    script.Click(3, kRaceButton).Click(4, kJoinClose);
    const Events e = Run(script, 5);
    EXPECT_EQ(e.Missed().count(kRaceButton), shown ? 0u : 1u);
    EXPECT_EQ(e.Missed().count(kJoinClose), shown ? 0u : 1u);
    // Closing the join panel turns the menu's native ad back on.
    if (shown) {
      EXPECT_GE(e.Logged("Quillora: NativeAd is set to True"), 4.0);
    }
    NewFolder();
  }
}

// --- ticks ---------------------------------------------------------------------------------

TEST_F(RaceRun, TheRaceTicksOnceASecondEvenWithTheRoomOpenedAgainAndOpponentsKeepTheirPace) {
  Script script;
  script.Click(3, kRaceButton).Click(4, kJoin);
  // The room closed and opened again, twice: each opening asks for the tick once more.
  script.Click(6, kRoomOk).Click(7, kRaceButton).Click(9, kRoomOk).Click(10, kRaceButton);
  // OK leaves no join panel behind: joining a running race again would only charge its fee.
  script.Click(6.5, kJoin);
  const Events e = Run(script, 64);
  EXPECT_EQ(e.Missed(), std::set<std::string>{kJoin});
  EXPECT_EQ(StoredInt("coins"), 250);
  const std::vector<double> ticks = e.TickTimes(4.0 + kFrame);
  ASSERT_GE(ticks.size(), 58u);
  for (size_t i = 1; i < ticks.size(); ++i) EXPECT_NEAR(ticks[i] - ticks[i - 1], 1.0, kFrame * 1.5) << ticks[i];
  // One tick came with the entry (4 s) and one a second after it; each moved every opponent by
  // 1/75 to 1/45 of a level, up to its cap.
  const double n = static_cast<double>(ticks.size()) + 1.0;
  for (int i = 1; i <= 4; ++i) {
    const std::string p = "Player_" + std::to_string(i) + "_";
    const float cap = StoredFloat(p + "maxLevels");
    const float levels = StoredFloat(p + "currentLevels");
    SCOPED_TRACE(p + " cap " + std::to_string(cap));
    EXPECT_LE(levels, cap);
    EXPECT_GE(levels, std::min<double>(cap, n / 75.0) - 1e-4);
    EXPECT_LE(levels, n / 45.0 + 1e-4);
  }
}

TEST_F(RaceRun, AnAppClosedForHalfAnHourFindsTheClockOnAndTheOpponentsWhereTheyWere) {
  Script join;
  join.Click(3, kRaceButton).Click(4, kJoin);
  Run(join, 10);
  const std::string end = StoredString("RaceEndTime");
  ASSERT_EQ(end, "2026-12-25T10:00:04.0000000Z");
  std::vector<float> before;
  for (int i = 1; i <= 4; ++i) before.push_back(StoredFloat("Player_" + std::to_string(i) + "_currentLevels"));

  // Thirty minutes after the first launch began; a second launch shows its app-open ad first.
  Script look;
  look.Click(8, kRaceButton);
  const Events e = Run(look, 10, R"({"clock": {"start": "2026-12-25T09:30:00Z"}})");
  EXPECT_TRUE(e.Missed().empty());
  EXPECT_EQ(StoredString("RaceEndTime"), end);
  EXPECT_EQ(StoredInt("RaceStarted"), 1);
  // Its few ticks since the menu opened moved each opponent by a few seconds' worth at most.
  for (int i = 1; i <= 4; ++i) {
    const float after = StoredFloat("Player_" + std::to_string(i) + "_currentLevels");
    EXPECT_GE(after, before[static_cast<size_t>(i - 1)]) << i;
    EXPECT_LE(after, before[static_cast<size_t>(i - 1)] + 5.0 / 45.0) << i;
  }
}

// --- the end -------------------------------------------------------------------------------

TEST_F(RaceRun, ARaceThatEndedWhileTheAppWasClosedEndsAtTheFirstTickAndPaysItsPlace) {
  struct Case {
    float player;
    int prize;
    const char* line;
  };
  const std::vector<float> field = {20.0f, 14.0f, 12.9f, 3.0f};
  const Case cases[] = {
      {25.0f, 500, "You won the race and received 500 coins!"},
      {15.0f, 300, "You won second place and received 300 coins!"},
      {13.0f, 100, "You won third place and received 100 coins!"},
      {12.0f, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.player);
    Seed({{"coins", 1000}, {"raceFree", 1}});
    // It ran from 07:00 to 08:00; the app opens at 09:00.
    SeedRace("2026-12-25T07:00:00.0000000Z", "2026-12-25T08:00:00.0000000Z", c.player, field);
    const Events e = Run(Script{}, 4);
    const double menu = e.Scene("MainMenu");
    ASSERT_GT(menu, 0);
    const double ended = e.Logged("Race has ended!");
    EXPECT_GT(ended, menu);
    EXPECT_LE(ended, menu + 1.0 + kFrame);
    EXPECT_EQ(e.Count("Race has ended!"), 1u);
    for (const char* line : {"You won the race and received 500 coins!", "You won second place and received 300 coins!",
                             "You won third place and received 100 coins!"}) {
      EXPECT_EQ(e.Count(line), c.line && std::string(c.line) == line ? 1u : 0u) << line;
    }
    EXPECT_GE(e.Logged("Race has been reset."), ended);
    EXPECT_EQ(StoredInt("coins"), 1000 + c.prize);
    EXPECT_EQ(StoredInt("RaceStarted"), 0);
    EXPECT_EQ(StoredFloat("Player_0_currentLevels"), 0.0f);
    NewFolder();
  }
}

TEST_F(RaceRun, RemoteRaceValuesOfZeroOrLessOrBeyond32BitsAreIgnored) {
  struct Case {
    const char* values;
    std::vector<std::string> logged;
  };
  const Case cases[] = {
      {R"({"RaceLevels": 0, "RaceTimeMinutes": -5, "RaceModeUnlockLevel": 0})",
       {"Remote RaceLevels of 0 ignored; keeping 30", "Remote RaceTimeMinutes of -5 ignored; keeping 60",
        "Remote RaceModeUnlockLevel of 0 ignored; keeping 3"}},
      // These would wrap into 60, 1 and 15.
      {R"({"RaceLevels": 4294967356, "GoBackAfterLevel": 4294967297, "HollowcarUnlockat": -4294967281})",
       {"Remote RaceLevels of 4294967356 is out of range; keeping 30",
        "Remote GoBackAfterLevel of 4294967297 is out of range; keeping 5",
        "Remote HollowcarUnlockat of -4294967281 is out of range; keeping 15"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.values);
    NewFolder();
    const Events e = Run(Script{}.Click(3, kRaceButton).Click(4, kJoin), 5,
                         std::string(R"({"remoteConfig": {"values": )") + c.values + "}}");
    for (const std::string& line : c.logged) EXPECT_GT(e.Logged(line), 0) << line;
    EXPECT_EQ(StoredString("RaceStartTime"), "2026-12-25T09:00:04.0000000Z");
    EXPECT_EQ(StoredString("RaceEndTime"), "2026-12-25T10:00:04.0000000Z");
    EXPECT_EQ(StoredFloat("Player_0_maxLevels"), 30.0f);
  }
}

// --- in the level --------------------------------------------------------------------------

TEST_F(RaceRun, TheIntroductionAfterLevelThreeEntersAFreeRaceThatTheLevelShowsAndCounts) {
  // A fresh install on level 3: the app opens on the level.
  NewFolder();
  Open()->DeleteKey("FirstTimeGameOpen");
  Seed({{"currentLevelIndex", 2}, {"coins", 30}});
  Script script;
  double at = 3.0;
  for (const char* car : {"car_1", "car_2", "car_4", "car_5", "car_3"}) {
    script.Tap(at, car);
    at += 2.0;
  }
  script.Click(16, kLevelContinue).Click(17, kTutorialJoin).Click(18, kTutorialPlay);
  const Events e = Run(script, 22);
  EXPECT_TRUE(e.Missed().empty());
  EXPECT_GT(e.Logged("Player is not in the race, disabling GameplayRace."), 0);
  EXPECT_EQ(StoredInt("raceFree"), 1);
  EXPECT_EQ(StoredInt("RaceStarted"), 1);
  // Nothing charged: the player entered with the coins it has (30 and the level's reward).
  EXPECT_GT(StoredInt("coins"), 30);
  EXPECT_EQ(StoredInt("Player_0_coins"), StoredInt("coins"));
  const double level = e.Scene("GameScene", 18.0);
  ASSERT_GT(level, 0);
  EXPECT_GE(e.Logged("Player is in the race, enabling GameplayRace."), level);
}

TEST_F(RaceRun, ALevelClearedDuringTheRaceCountsOneRaceLevel) {
  Script script;
  script.Click(3, kRaceButton).Click(4, kJoin).Click(5, kRoomPlay);
  double at = 10.0;
  for (const char* car : {"car_1", "car_2", "car_3", "car_6", "car_5", "car_4"}) {
    script.Tap(at, car);
    at += 2.5;
  }
  const Events e = Run(script, 28);
  EXPECT_TRUE(e.Missed().empty());
  const double level = e.Scene("GameScene");
  ASSERT_GT(level, 0);
  EXPECT_GE(e.Logged("Player is in the race, enabling GameplayRace."), level);
  EXPECT_EQ(StoredFloat("Player_0_currentLevels"), 1.0f);
}

}  // namespace
