// The daily-reward window through `clearway run`: never on the first menu visit after a launch,
// one second after coming back from a level, a claim credited and stored at once, the doubling
// rewarded video (watched: paid again; closed early: not, and the window closes a second later),
// and the week's combined prize.

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/prefs/SqlitePrefs.h"
#include "tests/app/CommandRun.h"
#include "tests/engine/prefs/TempDir.h"

namespace {

using Json = nlohmann::json;

const std::string kClaim = "DailyReward/Window/Card/ClaimButton";
const std::string kDouble = "DailyReward/Window/RewardPanel/Card/Reward2xButton";
const std::string kWindow = "DailyReward/Window";

class DailyRewardRun : public ::testing::Test {
 protected:
  // A first launch (into the level), so that the runs of a test are later launches (the menu).
  DailyRewardRun() { Launch("[]", 2); }

  void Store(const std::string& key, int value) {
    std::unique_ptr<engine::SqlitePrefs> prefs = engine::SqlitePrefs::Open(dir / "prefs.db");
    ASSERT_TRUE(prefs);
    prefs->SetInt(key, value);
  }
  void Store(const std::string& key, const std::string& value) {
    std::unique_ptr<engine::SqlitePrefs> prefs = engine::SqlitePrefs::Open(dir / "prefs.db");
    ASSERT_TRUE(prefs);
    prefs->SetString(key, value);
  }

  // One launch with this script; every line parsed.
  std::vector<Json> Launch(const std::string& script, double seconds, const std::string& platform = "") {
    const auto file = dir / ("script-" + std::to_string(runs) + ".json");
    std::ofstream(file) << script;
    std::string args = "run --seconds " + std::to_string(seconds) + " --data-dir '" + dir.Path().string() +
                       "' --script '" + file.string() + "'";
    if (!platform.empty()) {
      const auto p = dir / ("platform-" + std::to_string(runs) + ".json");
      std::ofstream(p) << platform;
      args += " --platform '" + p.string() + "'";
    }
    ++runs;
    const clearway_test::CommandRun r = clearway_test::RunClearway(args);
    EXPECT_EQ(r.status, 0) << r.err;
    std::vector<Json> lines;
    for (const std::string& line : clearway_test::LinesOf(r.out)) lines.push_back(Json::parse(line));
    return lines;
  }

  // Plays level 1 from the menu for a moment and goes home through the pause panel; the menu is
  // back at kHome.
  static constexpr double kHome = 13.0;
  static std::string BackFromALevel(const std::string& more) {
    return R"([{"at": 8, "do": "click", "text": "PLAY"},
               {"at": 11, "do": "click", "path": "Canvas/PauseButton"},
               {"at": 12, "do": "closeAd"},
               {"at": 13, "do": "click", "path": "Canvas/PausePanel/Card/HomeButton"})" +
           more + "]";
  }
  static std::string Click(double at, const std::string& path) {
    return R"(, {"at": )" + std::to_string(at) + R"(, "do": "click", "path": ")" + path + "\"}";
  }

  // The values `key` was written with, and when.
  static std::vector<std::pair<double, Json>> Writes(const std::vector<Json>& lines, const std::string& key) {
    std::vector<std::pair<double, Json>> w;
    for (const Json& e : lines) {
      if (e["event"] == "prefs" && e["key"] == key) w.emplace_back(e["t"].get<double>(), e["value"]);
    }
    return w;
  }
  static bool Warned(const std::vector<Json>& lines, const std::string& text) {
    for (const Json& e : lines) {
      if (e["event"] == "log" && e["text"] == text) return true;
    }
    return false;
  }
  static std::string NothingToClick(const std::string& path) {
    return "run: click \"" + path + "\": nothing to click";
  }

  engine::test::TempDir dir;
  int runs = 0;
};

TEST_F(DailyRewardRun, TheFirstVisitAfterALaunchOffersNothing) {
  const std::vector<Json> run = Launch("[" + Click(12, kClaim).substr(2) + "]", 14);
  EXPECT_TRUE(Warned(run, NothingToClick(kClaim)));
  EXPECT_TRUE(Writes(run, "LastReward").empty());
}

TEST_F(DailyRewardRun, BackFromALevelTheWindowOpensASecondLaterAndAClaimIsStoredAtOnce) {
  const double claim = kHome + 1.1;
  const std::vector<Json> run = Launch(BackFromALevel(Click(kHome + 0.9, kClaim) + Click(claim, kClaim)), claim + 0.5);
  EXPECT_TRUE(Warned(run, NothingToClick(kClaim))) << "not before the second has passed";
  const auto coins = Writes(run, "coins");
  ASSERT_FALSE(coins.empty());
  EXPECT_EQ(coins.back().second, 100);
  EXPECT_NEAR(coins.back().first, claim, 0.006) << "credited at the claim, before any coin lands";
  const auto day = Writes(run, "LastReward");
  ASSERT_EQ(day.size(), 1u);
  EXPECT_EQ(day[0].second, 1);
  EXPECT_EQ(Writes(run, "LastRewardTime").at(0).second, "2026-12-25T09:00:14Z");
}

TEST_F(DailyRewardRun, DoublingPaysAgainOnlyForAVideoWatchedToItsEnd) {
  // Watched: paid again when the ad closes, and the window closes 2 s later. Closed early: no
  // second payment, and the announcement stays until the player closes it.
  const std::string closeReward = kWindow + "/RewardPanel/Card/CloseReward";
  struct Case {
    const char* name;
    const char* viewer;
    int coins;
    bool closedByItself;
  };
  for (const Case c : {Case{"watched", R"({"viewer": {"closeAfter": 2}})", 200, true},
                       Case{"closed early", R"({"viewer": {"formats": {"Rewarded": {"outcome": "closeEarly"}}}})", 100,
                            false}}) {
    SCOPED_TRACE(c.name);
    Store("LastReward", 0);
    Store("LastRewardTime", "");
    Store("coins", 0);
    const double press = kHome + 3;
    const std::vector<Json> run = Launch(
        BackFromALevel(Click(kHome + 1.5, kClaim) + Click(press, kDouble) + Click(press + 4.5, closeReward)),
        press + 5, c.viewer);
    EXPECT_EQ(Writes(run, "coins").back().second, c.coins);
    EXPECT_EQ(Warned(run, NothingToClick(closeReward)), c.closedByItself);
  }
}

TEST_F(DailyRewardRun, TheWeeksLastDayGivesBothPowerUpsAndCoins) {
  Store("LastReward", 6);
  Store("LastRewardTime", "2026-12-24T08:00:00Z");
  Store("coins", 10);
  Store("HollowCarPowerCount", 1);
  const double claim = kHome + 1.5;
  const std::vector<Json> run = Launch(BackFromALevel(Click(claim, kClaim)), claim + 4);
  for (const auto& [key, value] : std::vector<std::pair<std::string, int>>{
           {"HollowCarPowerCount", 3}, {"PedestrianVanishPowerCount", 2}, {"coins", 160}, {"LastReward", 7}}) {
    const auto w = Writes(run, key);
    ASSERT_FALSE(w.empty()) << key;
    EXPECT_EQ(w.back().second, value) << key;
    EXPECT_NEAR(w.back().first, claim, 0.006) << key << " at the claim";
  }
}

}  // namespace
