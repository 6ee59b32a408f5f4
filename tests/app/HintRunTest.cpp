// The hint as a player meets it, driven through `clearway run`: a data folder seeded with the
// hint's stock, a script that presses the hint and taps what it shows, and the JSON lines read back.
// Each run is a first launch, so the app goes from the start scene straight into level 1 (three
// cars; car_1 waits for the other two).

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/prefs/SqlitePrefs.h"
#include "tests/app/CommandRun.h"
#include "tests/engine/prefs/TempDir.h"

namespace {

using Json = nlohmann::json;

constexpr double kFrame = 0.005;
const std::string kHint = "Canvas/PowerUps/Hint";

class HintRun : public ::testing::Test {
 protected:
  void Store(const std::vector<std::pair<std::string, int>>& values) {
    std::unique_ptr<engine::SqlitePrefs> prefs = engine::SqlitePrefs::Open(dir / "prefs.db");
    ASSERT_TRUE(prefs && prefs->IsPersistent());
    for (const auto& [key, value] : values) prefs->SetInt(key, value);
  }
  int Stored(const std::string& key) {
    std::unique_ptr<engine::SqlitePrefs> prefs = engine::SqlitePrefs::Open(dir / "prefs.db");
    return prefs ? prefs->GetInt(key, -1) : -1;
  }

  // One launch on the test's data folder, with the in-level shop offer turned off.
  std::vector<Json> Run(const Json& script, double seconds) {
    const std::filesystem::path scriptFile = dir / "script.json", platformFile = dir / "platform.json";
    std::ofstream(scriptFile) << script.dump();
    std::ofstream(platformFile) << R"({"remoteConfig": {"values": {"popUpGapLevel": 0}}})";
    const clearway_test::CommandRun r = clearway_test::RunClearway(
        "run --seconds " + std::to_string(seconds) + " --data-dir '" + dir.Path().string() + "' --script '" +
        scriptFile.string() + "' --platform '" + platformFile.string() + "'");
    EXPECT_EQ(r.status, 0) << r.err;
    return clearway_test::EventsOf(r.out);
  }

  static std::vector<const Json*> Find(const std::vector<Json>& lines, const std::string& event,
                                       const std::string& field, const std::string& value) {
    std::vector<const Json*> found;
    for (const Json& e : lines) {
      if (e["event"] == event && e.value(field, "") == value) found.push_back(&e);
    }
    return found;
  }
  // The hint's own console lines ("Hint: car_2"), in order.
  static std::vector<std::string> HintLines(const std::vector<Json>& lines) {
    std::vector<std::string> found;
    for (const Json& e : lines) {
      if (e["event"] == "log" && e["text"].get<std::string>().rfind("Hint: ", 0) == 0) found.push_back(e["text"]);
    }
    return found;
  }
  static std::vector<std::string> ScriptWarnings(const std::vector<Json>& lines) {
    std::vector<std::string> found;
    for (const Json& e : lines) {
      if (e["event"] == "log" && e["level"] == "warning" && e["text"].get<std::string>().rfind("run: ", 0) == 0) {
        found.push_back(e["text"]);
      }
    }
    return found;
  }
  static std::vector<const Json*> PowerUpUses(const std::vector<Json>& lines) {
    std::vector<const Json*> found;
    for (const Json* e : Find(lines, "analytics", "name", "PowerUpUsed")) {
      if ((*e)["service"] == "firebase") found.push_back(e);
    }
    return found;
  }

  static Json Click(double at, const std::string& path) { return {{"at", at}, {"do", "click"}, {"path", path}}; }
  static Json Tap(double at, const std::string& vehicle) { return {{"at", at}, {"do", "tap"}, {"vehicle", vehicle}}; }

  engine::test::TempDir dir;
};

// Each press names the vehicle to send; sending it clears the way for the next. Every use is
// stored as it is spent and reported as a power-up use under the hint's own name.
TEST_F(HintRun, PressingTheHintAndTappingWhatItShowsWinsTheLevel) {
  Store({{"HintPowerUnlocked", 1}, {"HintPowerCount", 3}});
  const std::vector<std::string> order = {"car_2", "car_3", "car_1"};
  Json script = Json::array();
  for (size_t i = 0; i < order.size(); ++i) {
    script.push_back(Click(3.0 + 2.0 * static_cast<double>(i), kHint));
    script.push_back(Tap(3.5 + 2.0 * static_cast<double>(i), order[i]));
  }
  const std::vector<Json> run = Run(script, 10.0);

  EXPECT_EQ(HintLines(run), (std::vector<std::string>{"Hint: car_2", "Hint: car_3", "Hint: car_1"}));
  const std::vector<const Json*> stock = Find(run, "prefs", "key", "HintPowerCount");
  ASSERT_EQ(stock.size(), 3u);
  for (size_t i = 0; i < stock.size(); ++i) {
    EXPECT_EQ((*stock[i])["value"], 2 - static_cast<int>(i));
    EXPECT_NEAR((*stock[i])["t"].get<double>(), 3.0 + 2.0 * static_cast<double>(i), kFrame);
  }
  const std::vector<const Json*> uses = PowerUpUses(run);
  ASSERT_EQ(uses.size(), 3u);
  const Json expected = {
      {"LevelType", "Classic"}, {"LevelNo", 1}, {"StandardPowerUpName", "PowerUp3"}, {"GamePowerUpName", "Hint"}};
  for (const Json* use : uses) EXPECT_EQ((*use)["params"], expected) << use->dump();
  bool won = false;
  for (const Json* e : Find(run, "analytics", "name", "LevelComplete")) won = won || (*e)["params"]["LevelNo"] == 1;
  EXPECT_TRUE(won);
  EXPECT_TRUE(ScriptWarnings(run).empty()) << ScriptWarnings(run).front();
  EXPECT_EQ(Stored("HintPowerCount"), 0);
}

// With no stock the press plays a rewarded video (`Reward` / "HintPowerOnAd"). Watched to its
// end, its reward is the hint, shown as the ad closes: the granted use is spent on it, nothing
// more. Closed early, nothing changes.
TEST_F(HintRun, WithNoStockARewardedVideoWatchedToItsEndShowsTheHint) {
  const double press = 3.0;
  for (const bool watched : {true, false}) {
    SCOPED_TRACE(watched ? "watched" : "closed early");
    std::filesystem::remove(dir / "prefs.db");
    Store({{"HintPowerUnlocked", 1}, {"HintPowerCount", 0}});
    Json script = Json::array({Click(press, kHint)});
    if (watched) {
      script.push_back(Tap(press + 6.0, "car_2"));
    } else {
      script.push_back({{"at", press + 1.0}, {"do", "closeAd"}});
    }
    const std::vector<Json> run = Run(script, press + 7.0);

    bool asked = false;
    for (const Json* e : Find(run, "log", "text", "Quillora: Trying to show ad for Reward")) {
      asked = asked || std::abs((*e)["t"].get<double>() - press) < kFrame;
    }
    EXPECT_TRUE(asked);
    const std::vector<const Json*> stock = Find(run, "prefs", "key", "HintPowerCount");
    if (watched) {
      ASSERT_EQ(stock.size(), 2u) << "granted, then spent";
      EXPECT_EQ((*stock[0])["value"], 1);
      EXPECT_EQ((*stock[1])["value"], 0);
      EXPECT_GT((*stock[0])["t"].get<double>(), press + 4.9) << "once the ad has closed";
      EXPECT_EQ((*stock[1])["t"], (*stock[0])["t"]);
      EXPECT_EQ(HintLines(run), std::vector<std::string>{"Hint: car_2"});
      EXPECT_EQ(PowerUpUses(run).size(), 1u);
      EXPECT_TRUE(ScriptWarnings(run).empty()) << ScriptWarnings(run).front();
    } else {
      EXPECT_TRUE(stock.empty());
      EXPECT_TRUE(HintLines(run).empty());
      EXPECT_TRUE(PowerUpUses(run).empty());
    }
    EXPECT_EQ(Stored("HintPowerCount"), 0);
  }
}

}  // namespace
