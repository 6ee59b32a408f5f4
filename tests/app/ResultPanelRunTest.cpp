// The result panel and the multiplier bar as a player meets them, through `clearway run`: a data
// folder seeded with saved progress, scripted taps and clicks, the JSON lines read back. Runs are
// first launches, so the app goes from the start scene straight into the stored level.

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/prefs/SqlitePrefs.h"
#include "tests/app/CommandRun.h"
#include "tests/engine/prefs/TempDir.h"

namespace {

using Json = nlohmann::json;

const std::string kBanner = "Canvas/LeaderBoardFUT/Card/ContinueButton";
const std::string kClaim = "Canvas/LevelCompletePanel/Card/GetReward2xButton";
const std::string kNoThanks = "Canvas/LevelCompletePanel/Card/NoThanksButton";
const std::string kRematch = "Canvas/ResultPanel/Card/RematchButton";
const std::string kHome = "Canvas/ResultPanel/Card/HomeButton";
// Level 6 cleared (the board's six vehicles), one tap every 1.5 s from 5 s on.
const std::vector<std::string> kLevel6 = {"car_1", "car_2", "car_3", "car_6", "car_5", "car_4"};
constexpr double kLastTap = 5.0 + 1.5 * 5;
constexpr double kPress = kLastTap + 6.0;  // the panel and its timeline are up

class ResultPanelRun : public ::testing::Test {
 protected:
  void Store(const std::string& key, int value) {
    std::unique_ptr<engine::SqlitePrefs> prefs = engine::SqlitePrefs::Open(dir / "prefs.db");
    ASSERT_TRUE(prefs && prefs->IsPersistent());
    prefs->SetInt(key, value);
  }
  int Stored(const std::string& key, int absent = -1) {
    std::unique_ptr<engine::SqlitePrefs> prefs = engine::SqlitePrefs::Open(dir / "prefs.db");
    return prefs ? prefs->GetInt(key, absent) : absent;
  }
  std::vector<Json> Run(const Json& script, double seconds) {
    const std::filesystem::path file = dir / "script.json";
    std::ofstream(file) << script.dump();
    const clearway_test::CommandRun r = clearway_test::RunClearway("run --seconds " + std::to_string(seconds) +
                                                                   " --data-dir '" + dir.Path().string() +
                                                                   "' --script '" + file.string() + "'");
    EXPECT_EQ(r.status, 0) << r.err;
    std::vector<Json> lines;
    for (const std::string& line : clearway_test::LinesOf(r.out)) lines.push_back(Json::parse(line));
    return lines;
  }
  static Json Click(double at, const std::string& path) { return {{"at", at}, {"do", "click"}, {"path", path}}; }
  static Json WonLevel6() {
    Json script = Json::array({Click(3.0, kBanner)});
    double at = 5.0;
    for (const std::string& v : kLevel6) {
      script.push_back({{"at", at}, {"do", "tap"}, {"vehicle", v}});
      at += 1.5;
    }
    return script;
  }
  static std::vector<Json> Writes(const std::vector<Json>& lines, const std::string& key) {
    std::vector<Json> found;
    for (const Json& e : lines) {
      if (e["event"] == "prefs" && e["key"] == key) found.push_back(e);
    }
    return found;
  }
  // The multiplier the bar paid, from its log line; 0 when it paid nothing.
  static int PaidMultiplier(const std::vector<Json>& lines) {
    for (const Json& e : lines) {
      const std::string text = e.value("text", "");
      if (e["event"] == "log" && text.rfind("RewardXValue    ", 0) == 0) return std::stoi(text.substr(16));
    }
    return 0;
  }
  static std::vector<std::string> Warnings(const std::vector<Json>& lines) {
    std::vector<std::string> found;
    for (const Json& e : lines) {
      if (e["event"] == "log" && e["level"] == "warning" && e["text"].get<std::string>().rfind("run: ", 0) == 0) {
        found.push_back(std::to_string(e["t"].get<double>()) + " " + e["text"].get<std::string>());
      }
    }
    return found;
  }

  engine::test::TempDir dir;
};

TEST_F(ResultPanelRun, AWonLevelSixShowsThePanelAndTheBarPaysOnlyAWatchedAd) {
  struct Case {
    const char* name;
    bool watched;
  } cases[] = {{"watched to the end", true}, {"closed early", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(dir / "prefs.db");
    Store("currentLevelIndex", 5);
    Store("coins", 10);
    Json script = WonLevel6();
    script.push_back(Click(kPress, kClaim));
    if (!c.watched) {
      script.push_back({{"at", kPress + 1.0}, {"do", "closeAd"}});
      script.push_back(Click(kPress + 2.0, kNoThanks));  // the other way on is still there
    }
    const std::vector<Json> run = Run(script, kPress + 10.0);
    EXPECT_TRUE(Warnings(run).empty()) << ::testing::PrintToString(Warnings(run));

    // The panel was shown: the rank moved from 200 by 200 / 64, and the play was recorded.
    EXPECT_EQ(Stored("PlayerRank"), 197);
    EXPECT_EQ(Stored("MultiplayerPlayed"), 1);
    bool asked = false;
    for (const Json& e : run) asked |= e["event"] == "log" && e["text"] == "Quillora: Trying to show ad for Reward";
    EXPECT_TRUE(asked);

    const std::vector<Json> coins = Writes(run, "coins");
    ASSERT_EQ(coins.size() >= 1, true);
    const int multiplier = PaidMultiplier(run);
    if (c.watched) {
      EXPECT_GE(multiplier, 2);
      EXPECT_LE(multiplier, 5);
      // Paid once, the moment the ad paid: every write of the total is the new total.
      for (const Json& w : coins) EXPECT_EQ(w["value"], 10 + 6 * multiplier) << w.dump();
      EXPECT_EQ(Stored("coins"), 10 + 6 * multiplier);
    } else {
      EXPECT_EQ(multiplier, 0);
      for (const Json& w : coins) EXPECT_EQ(w["value"], 10 + 6) << w.dump();
      EXPECT_EQ(Stored("coins"), 16);
    }
    EXPECT_EQ(Stored("currentLevelIndex"), 6);
  }
}

TEST_F(ResultPanelRun, AFailedLevelShowsTheLostPanelWhichStepsAside) {
  Json script = Json::array();
  for (int i = 0; i < 6; ++i) script.push_back({{"at", 3.0 + 4.0 * i}, {"do", "tap"}, {"vehicle", "car_1"}});
  constexpr double kFailed = 23.0;
  script.push_back(Click(kFailed + 5.0, kRematch));
  script.push_back(Click(kFailed + 6.0, kRematch));
  const std::vector<Json> run = Run(script, kFailed + 7.0);
  EXPECT_EQ(Stored("MultiplayerPlayed"), 1);
  EXPECT_EQ(Stored("PlayerRank"), 200) << "a failed level leaves the rank";
  const std::vector<std::string> warnings = Warnings(run);
  ASSERT_EQ(warnings.size(), 1u) << ::testing::PrintToString(warnings);
  EXPECT_NE(warnings[0].find("nothing to click"), std::string::npos) << "closed by the first press";
}

}  // namespace
