// The level flow as a player meets it, driven through `clearway run` exactly as a tool would: a
// data folder seeded with saved progress, a script of taps and clicks, and the JSON lines read
// back. Unless a test says otherwise a run is a first launch (the store has no "FirstTimeGameOpen"),
// so the app goes from the start scene straight into the level at the stored index.
//
// The tap orders below clear their boards; they were found once with the board tools' solver and
// spread out so that each vehicle has left before the next one goes (a crash costs a move and
// refuses taps while it plays back). The runs are deterministic, so the orders stay valid as long
// as the boards do.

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

// Frames are 1/200 s: "at the press" means within a frame of it.
constexpr double kFrame = 0.005;

// What a person does, and when (seconds since the start of the run).
class Script {
 public:
  Script& Tap(double at, const std::string& vehicle) { return Add({{"at", at}, {"do", "tap"}, {"vehicle", vehicle}}); }
  Script& Click(double at, const std::string& path) { return Add({{"at", at}, {"do", "click"}, {"path", path}}); }
  Script& ClickText(double at, const std::string& text) { return Add({{"at", at}, {"do", "click"}, {"text", text}}); }
  Script& CloseAd(double at) { return Add({{"at", at}, {"do", "closeAd"}}); }
  // One tap per vehicle, `gap` apart from `from` on; returns the time of the last one.
  double Taps(double from, double gap, const std::vector<std::string>& order) {
    double at = from;
    for (const std::string& vehicle : order) {
      Tap(at, vehicle);
      at += gap;
    }
    return at - gap;
  }
  std::string Text() const { return actions_.dump(); }

 private:
  Script& Add(Json action) {
    actions_.push_back(std::move(action));
    return *this;
  }
  Json actions_ = Json::array();
};

// The JSON lines of one run, with the questions the tests ask of them.
class Events {
 public:
  explicit Events(std::vector<Json> lines) : lines_(std::move(lines)) {}

  const std::vector<Json>& Lines() const { return lines_; }

  std::vector<std::string> Scenes() const {
    std::vector<std::string> names;
    for (const Json& e : lines_) {
      if (e["event"] == "scene") names.push_back(e["name"]);
    }
    return names;
  }
  // The first `scene` event after time `after`, or null.
  const Json* SceneAfter(double after) const {
    for (const Json& e : lines_) {
      if (e["event"] == "scene" && e["t"].get<double>() > after) return &e;
    }
    return nullptr;
  }
  std::vector<const Json*> Prefs(const std::string& key) const {
    std::vector<const Json*> writes;
    for (const Json& e : lines_) {
      if (e["event"] == "prefs" && e["key"] == key) writes.push_back(&e);
    }
    return writes;
  }
  bool Wrote(const std::string& key, int value) const {
    for (const Json* e : Prefs(key)) {
      if ((*e)["value"] == value) return true;
    }
    return false;
  }
  // The write of `key` in the frame of `at`, or null.
  const Json* WriteAt(const std::string& key, double at) const {
    for (const Json* e : Prefs(key)) {
      if (std::abs((*e)["t"].get<double>() - at) < kFrame / 2) return e;
    }
    return nullptr;
  }
  std::vector<const Json*> Analytics(const std::string& name) const {
    std::vector<const Json*> found;
    for (const Json& e : lines_) {
      if (e["event"] == "analytics" && e["service"] == "firebase" && e["name"] == name) found.push_back(&e);
    }
    return found;
  }
  // The first progression event `name` of that level (and, when given, that reason), or null.
  const Json* Progression(const std::string& name, int levelNo, const std::string& reason = "") const {
    for (const Json* e : Analytics(name)) {
      const Json& p = (*e)["params"];
      if (p["LevelNo"] == levelNo && (reason.empty() || p["LevelFailReason"] == reason)) return e;
    }
    return nullptr;
  }
  bool Logged(const std::string& text) const {
    for (const Json& e : lines_) {
      if (e["event"] == "log" && e["text"] == text) return true;
    }
    return false;
  }
  bool Toasted(const std::string& text) const {
    for (const Json& e : lines_) {
      if (e["event"] == "toast" && e["text"] == text) return true;
    }
    return false;
  }
  // The script's own warnings ("run: ..."), each with its time.
  std::vector<std::pair<double, std::string>> ScriptWarnings() const {
    std::vector<std::pair<double, std::string>> found;
    for (const Json& e : lines_) {
      if (e["event"] != "log" || e["level"] != "warning") continue;
      const std::string text = e["text"];
      if (text.rfind("run: ", 0) == 0) found.emplace_back(e["t"].get<double>(), text);
    }
    return found;
  }
  // The script's warnings in one text, for failure messages.
  std::string DescribeWarnings() const {
    std::string all;
    for (const auto& [t, warning] : ScriptWarnings()) all += "\n  " + std::to_string(t) + " " + warning;
    return all;
  }
  bool WarnedAt(double at, const std::string& text) const {
    for (const auto& [t, warning] : ScriptWarnings()) {
      if (warning == text && std::abs(t - at) < kFrame / 2) return true;
    }
    return false;
  }

 private:
  std::vector<Json> lines_;
};

std::string NothingToClick(const std::string& what) { return "run: click \"" + what + "\": nothing to click"; }

// Screen paths the flow opens (docs/screens.md).
const std::string kInitialContinue = "Canvas/InitialLevelCompletePanel/Card/ContinueButton";
const std::string kNoThanks = "Canvas/LevelCompletePanel/Card/NoThanksButton";
const std::string kReviveByAd = "Canvas/LevelFailPanel/Card/ReviveAdButton";
const std::string kReviveByCoins = "Canvas/LevelFailPanel/Card/ReviveCoinsButton";
const std::string kRetry = "Canvas/LevelFailPanel/Card/RetryButton";
const std::string kPause = "Canvas/PauseButton";
const std::string kRestart = "Canvas/PausePanel/Card/RestartButton";
const std::string kResume = "Canvas/PausePanel/Card/ResumeButton";
const std::string kHollowCar = "Canvas/PowerUps/HollowCar";
const std::string kPedestrianVanish = "Canvas/PowerUps/PedestrianVanish";
const std::string kBossBanner = "Canvas/BossLevelFUT/Card/ContinueButton";

// Orders that clear the boards.
const std::vector<std::string> kLevel1 = {"car_2", "car_3", "car_1"};
const std::vector<std::string> kLevel5 = {"car_1", "car_2", "car_3", "car_6", "car_7", "car_5", "car_4"};
const std::vector<std::string> kLevel6 = {"car_1", "car_2", "car_3", "car_6", "car_5", "car_4"};
const std::vector<std::string> kLevelB2 = {"car_4",  "car_5",  "car_7",  "car_1",  "car_9",  "car_13", "car_18",
                                           "car_16", "car_3",  "car_8",  "car_11", "car_14", "car_2",  "car_6",
                                           "car_19", "car_10", "car_12", "car_15", "car_17"};
// Level_tut_1 with car_5 sent through everything by the Hollow Car, which also opens the others.
const std::vector<std::string> kLevelTut1 = {"car_5", "car_1", "car_2", "car_3", "car_4", "car_8", "car_6", "car_7"};

// Level_16 has a pedestrian walking to and fro across the routes of car_5, car_10 and car_13:
// those three go in the middle of the gaps of its walk, with about 0.8 s to spare either way (the
// whole plan still clears the board untouched when shifted by that much). The board is placed
// 1.545 s into the run.
const std::vector<std::pair<std::string, double>> kLevel16 = {
    {"car_1", 3.0},   {"car_3", 4.5},   {"car_4", 6.0},  {"car_2", 7.5},   {"car_9", 9.0},
    {"car_12", 10.5}, {"car_14", 12.0}, {"car_11", 13.5}, {"car_6", 15.0}, {"car_5", 17.0},
    {"car_8", 18.5},  {"car_7", 20.0},  {"car_10", 22.2}, {"car_13", 24.7}};

class LevelFlowRun : public ::testing::Test {
 protected:
  // Writes into the data folder's store before a run (the game holds it while it runs).
  void Store(const std::string& key, int value) {
    std::unique_ptr<engine::SqlitePrefs> prefs = engine::SqlitePrefs::Open(dir / "prefs.db");
    ASSERT_TRUE(prefs && prefs->IsPersistent());
    prefs->SetInt(key, value);
  }
  void Store(const std::vector<std::pair<std::string, int>>& values) {
    for (const auto& [key, value] : values) Store(key, value);
  }
  int Stored(const std::string& key, int absent = -1) {
    std::unique_ptr<engine::SqlitePrefs> prefs = engine::SqlitePrefs::Open(dir / "prefs.db");
    return prefs ? prefs->GetInt(key, absent) : absent;
  }

  // One launch of the app on the test's data folder; every line must be one JSON object and the
  // run must go to its end.
  // `platformJson`: how the phone's services answer (when empty, a healthy phone whose remote
  // values turn the in-level shop offer off: these runs play their boards without it, and the
  // offer has tests of its own).
  Events Run(const Script& script, double seconds, std::string platformJson = "") {
    const std::filesystem::path file = dir / ("script-" + std::to_string(runs) + ".json");
    std::string platform;
    if (platformJson.empty()) platformJson = R"({"remoteConfig": {"values": {"popUpGapLevel": 0}}})";
    {
      const std::filesystem::path platformFile = dir / ("platform-" + std::to_string(runs) + ".json");
      std::ofstream(platformFile) << platformJson;
      platform = " --platform '" + platformFile.string() + "'";
    }
    ++runs;
    std::ofstream(file) << script.Text();
    const clearway_test::CommandRun r = clearway_test::RunClearway(
        "run --seconds " + std::to_string(seconds) + " --data-dir '" + dir.Path().string() + "' --script '" +
        file.string() + "'" + platform);
    EXPECT_EQ(r.status, 0) << r.err;
    std::vector<Json> lines = clearway_test::EventsOf(r.out);
    EXPECT_FALSE(lines.empty());
    return Events(std::move(lines));
  }

  // Level 1 played into its out-of-moves failure: car_1 is blocked, and each of its six taps
  // (one move each) crashes; the sixth spends the last move. The fail panel is up at this time.
  static constexpr double kLevel1Failed = 23.0;
  static void FailLevel1(Script& script) {
    for (int i = 0; i < 6; ++i) script.Tap(3.0 + 4.0 * i, "car_1");
  }

  engine::test::TempDir dir;
  int runs = 0;
};

// --- won -----------------------------------------------------------------------------------

struct WonCase {
  const char* name;
  int index;
  int coinsBefore;
  const char* banner;     // closed before the board is played, or null
  const char* bannerKey;  // what the banner stores as shown
  std::vector<std::string> order;
  std::string button;
  const char* nextScene;
  double handOver;  // seconds from the press to the next scene
};

TEST_F(LevelFlowRun, AWonLevelPaysOneCoinPerVehicleAndGoesOn) {
  const WonCase cases[] = {
      // The plain panel of levels 1-5 goes on at once.
      {"level 1", 0, 0, nullptr, nullptr, kLevel1, kInitialContinue, "GameScene", 0.0},
      // After level 5 the player returns to the menu.
      {"level 5", 4, 0, nullptr, nullptr, kLevel5, kInitialContinue, "MainMenu", 0.0},
      // Level 6 opens with the leaderboard banner; its larger panel goes on 3 s after the press,
      // and the reward adds to the coins already saved.
      {"level 6", 5, 10, "Canvas/LeaderBoardFUT/Card/ContinueButton", "LeaderBoardRoad", kLevel6, kNoThanks,
       "GameScene", 3.0},
  };
  for (const WonCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(dir / "prefs.db");
    if (c.index > 0) Store("currentLevelIndex", c.index);
    if (c.coinsBefore > 0) Store("coins", c.coinsBefore);
    Script script;
    if (c.banner) script.Click(3.0, c.banner);
    const double lastTap = script.Taps(5.0, 1.5, c.order);
    const double press = lastTap + 4.0;
    script.Click(press, c.button);
    script.Click(press + 1.0, c.button);  // the panel takes one press
    const Events run = Run(script, press + c.handOver + 1.5);

    const int levelNo = c.index + 1;
    const int vehicles = static_cast<int>(c.order.size());
    const int coins = c.coinsBefore + vehicles;
    // A first launch: straight from the start scene into the level, then the next scene.
    EXPECT_TRUE(run.Wrote("FirstTimeGameOpen", 1));
    EXPECT_EQ(run.Scenes(), (std::vector<std::string>{"Splash", "GameScene", c.nextScene}));
    const Json* complete = run.Progression("LevelComplete", levelNo);
    ASSERT_NE(complete, nullptr);
    EXPECT_EQ((*complete)["params"]["LevelFailReason"], "NotApplicable");
    EXPECT_LT((*complete)["t"].get<double>(), press);

    // The reward is stored at the press, once: every write of the total is the new total.
    EXPECT_NE(run.WriteAt("coins", press), nullptr);
    for (const Json* write : run.Prefs("coins")) EXPECT_EQ((*write)["value"], coins) << write->dump();
    const Json* next = run.SceneAfter(press - kFrame);
    ASSERT_NE(next, nullptr);
    EXPECT_GE((*next)["t"].get<double>() - press, c.handOver - kFrame / 2);
    EXPECT_LT((*next)["t"].get<double>() - press, c.handOver + 0.1);
    for (const Json* write : run.Prefs("coins")) EXPECT_LE((*write)["t"].get<double>(), (*next)["t"].get<double>());
    const std::vector<const Json*> index = run.Prefs("currentLevelIndex");
    ASSERT_EQ(index.size(), 1u);
    EXPECT_EQ((*index[0])["value"], levelNo);
    EXPECT_LE((*index[0])["t"].get<double>(), (*next)["t"].get<double>());

    // Every click and tap found what it aimed at, but for the second press.
    EXPECT_TRUE(run.WarnedAt(press + 1.0, NothingToClick(c.button)));
    EXPECT_EQ(run.ScriptWarnings().size(), 1u) << run.DescribeWarnings();
    EXPECT_EQ(Stored("coins"), coins);
    EXPECT_EQ(Stored("currentLevelIndex"), levelNo);
    if (c.bannerKey) {
      EXPECT_EQ(Stored(c.bannerKey), 1);
    }
  }
}

// --- failed --------------------------------------------------------------------------------

TEST_F(LevelFlowRun, OutOfMovesFailsTheLevelAndCoinsBuyFiveMoreMoves) {
  Store("coins", 150);
  Script script;
  FailLevel1(script);
  const double revive = kLevel1Failed + 2.0;
  script.Click(revive, kReviveByCoins);
  script.Click(revive + 1.0, kRetry);  // gone with its panel 0.2 s after the revive
  // Taps go through again, and the fifth blocked one spends the last of the five moves bought.
  for (int i = 0; i < 5; ++i) script.Tap(revive + 2.0 + 4.0 * i, "car_1");
  const double again = revive + 2.0 + 4.0 * 4;
  script.ClickText(again + 1.0, "REVIVE");  // the second failure still offers a revive
  const Events run = Run(script, again + 2.0);

  const std::vector<const Json*> failed = run.Analytics("LevelFailed");
  std::vector<double> outOfMoves;
  for (const Json* e : failed) {
    if ((*e)["params"]["LevelFailReason"] == "OutOfMoves") outOfMoves.push_back((*e)["t"]);
  }
  ASSERT_EQ(outOfMoves.size(), 2u);
  EXPECT_NEAR(outOfMoves[0], kLevel1Failed, kFrame);
  EXPECT_NEAR(outOfMoves[1], again, kFrame) << "a revive gives five moves";
  const std::vector<const Json*> failures = run.Prefs("level1");
  ASSERT_EQ(failures.size(), 2u) << "a revive is not a failure; the second failure is";
  EXPECT_EQ((*failures[0])["value"], 1);
  EXPECT_EQ((*failures[1])["value"], 2);

  const Json* paid = run.WriteAt("coins", revive);
  ASSERT_NE(paid, nullptr);
  EXPECT_EQ((*paid)["value"], 50);
  EXPECT_EQ(run.Prefs("coins").size(), 1u);
  EXPECT_TRUE(run.WarnedAt(revive + 1.0, NothingToClick(kRetry))) << "the fail panel stays open after a revive";
  EXPECT_EQ(run.ScriptWarnings().size(), 1u) << run.DescribeWarnings();
  EXPECT_EQ(Stored("coins"), 50);
  EXPECT_EQ(Stored("level1"), 2);
}

// A rewarded video that is not there (no fill) or not watched to the end pays nothing, and a
// revive cannot be bought with too few coins (the level scene has no shop to send the player to).
// Each leaves the panel as it was, with its way out (Try again).
TEST_F(LevelFlowRun, ARevivalOrSkipThatCannotGoAheadLeavesTheFailPanelAsItWas) {
  const std::string noFill = R"({"ads": {"max": {"units": {"clearway-max-rewarded": )"
                             R"(["fail", "fail", "fail", "fail", "fail", "fail", "fail", "fail"]}}}})";
  struct Case {
    const char* name;
    int failuresBefore;
    int coins;
    std::string button;  // a path, or a caption when `byCaption`
    bool byCaption;
    const char* absent;  // the caption the ad button does not have on this failure
    std::string platform;
    bool closeEarly;      // the player closes the ad before its end
    const char* refusal;  // what the refusal shows (a toast) or logs
    bool toast;
  };
  const Case cases[] = {
      {"revive by ad, no fill", 0, 0, kReviveByAd, false, "SKIP", noFill, false,
       "Rewarded Videos are Not Available. Check your internet connection.", true},
      {"third failure: skip by ad, closed early", 2, 0, "SKIP", true, "REVIVE", "", true,
       "Quillora: HandleRewardedVideoAdClosed event received", false},
      {"revive for coins without enough", 0, 99, kReviveByCoins, false, "SKIP", "", false,
       "ReviveOnCoin ELSE Inside Reviviving FN with Revive Value 100", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(dir / "prefs.db");
    if (c.failuresBefore > 0) Store("level1", c.failuresBefore);
    if (c.coins > 0) Store("coins", c.coins);
    Script script;
    FailLevel1(script);
    const double ask = kLevel1Failed + 2.0;
    auto press = [&](double at) { c.byCaption ? script.ClickText(at, c.button) : script.Click(at, c.button); };
    press(ask);
    if (c.closeEarly) {
      script.CloseAd(ask + 1.0);
    } else {
      script.ClickText(ask + 0.5, c.absent);
      press(ask + 1.0);  // pressed again: it still answers
    }
    const double retry = ask + 3.0;
    script.Click(retry, kRetry);
    const Events run = Run(script, retry + 1.0, c.platform);

    EXPECT_TRUE(run.Wrote("level1", c.failuresBefore + 1));
    EXPECT_FALSE(run.WarnedAt(ask, NothingToClick(c.button)));
    if (!c.closeEarly) {
      EXPECT_TRUE(run.WarnedAt(ask + 0.5, NothingToClick(c.absent)));
      EXPECT_FALSE(run.WarnedAt(ask + 1.0, NothingToClick(c.button)));
    }
    EXPECT_TRUE(c.toast ? run.Toasted(c.refusal) : run.Logged(c.refusal));
    // Nothing moved on: no revive, no skip, no coins spent, no next level; and the retry button
    // was still there.
    EXPECT_FALSE(run.Logged("Revive Inside Reviviving FN with Revive Value"));
    EXPECT_TRUE(run.Analytics("LevelSkip").empty());
    EXPECT_TRUE(run.Prefs("coins").empty());
    EXPECT_TRUE(run.Prefs("currentLevelIndex").empty());
    EXPECT_FALSE(run.WarnedAt(retry, NothingToClick(kRetry)));
    const Json* restarted = run.SceneAfter(kLevel1Failed);
    ASSERT_NE(restarted, nullptr);
    EXPECT_EQ((*restarted)["name"], "GameScene");
    EXPECT_NEAR((*restarted)["t"].get<double>(), retry, 2 * kFrame);
    EXPECT_EQ(Stored("currentLevelIndex", 0), 0);
    EXPECT_EQ(Stored("coins", 0), c.coins);
  }
}

// A rewarded video watched to the end pays what its button offers, once, after the ad has closed:
// five more moves for REVIVE, the next level for SKIP (reported as the level before).
TEST_F(LevelFlowRun, ARewardedVideoWatchedToItsEndRevivesOrSkips) {
  for (const bool skip : {false, true}) {
    SCOPED_TRACE(skip ? "skip" : "revive");
    std::filesystem::remove(dir / "prefs.db");
    if (skip) Store("level1", 2);
    Script script;
    FailLevel1(script);
    const double ask = kLevel1Failed + 2.0;
    skip ? script.ClickText(ask, "SKIP") : script.Click(ask, kReviveByAd);
    // The test ad lasts 5 s; the button cannot be pressed again while it is up.
    const Events run = Run(script, ask + 8.0);
    EXPECT_TRUE(run.Logged("Quillora: Trying to show ad for " + std::string(skip ? "SkipLevel" : "Revive")));
    EXPECT_EQ(run.Logged("Revive Inside Reviviving FN with Revive Value"), !skip);
    if (skip) {
      ASSERT_EQ(run.Analytics("LevelSkip").size(), 1u);
      EXPECT_EQ(run.Analytics("LevelSkip")[0]->at("params")["LevelNo"], 0);
      const Json* next = run.SceneAfter(ask);
      ASSERT_NE(next, nullptr);
      EXPECT_NEAR((*next)["t"].get<double>(), ask + 5.0, 0.05) << "once the ad has closed";
      EXPECT_EQ(Stored("currentLevelIndex", 0), 1);
    } else {
      EXPECT_EQ(run.SceneAfter(ask), nullptr) << "the level goes on";
      EXPECT_EQ(Stored("currentLevelIndex", 0), 0);
    }
  }
}

// --- pause ---------------------------------------------------------------------------------

// From the second launch on (the shipped ads configuration's threshold) a won level brings its
// interstitial 2.5 s after the win, and the pacing clock holds back the next ones: leaving the
// level and pausing the next both come within 30 s of the first ad's close.
TEST_F(LevelFlowRun, InterstitialsFollowTheWonLevelAndThePacingHoldsTheNextOnesBack) {
  Run(Script(), 2.0);  // the first launch
  Script script;
  script.ClickText(8.0, "PLAY");
  script.Taps(10.0, 2.0, {"car_2", "car_3", "car_1"});
  script.CloseAd(19.0);
  script.Click(20.0, kInitialContinue);
  script.Click(22.0, kPause);
  const Events run = Run(script, 24.0);
  std::vector<std::pair<double, std::string>> shows;
  for (const Json& e : run.Lines()) {
    if (e["event"] == "ad" && e["format"] == "Interstitial" && e["action"] == "show") {
      shows.emplace_back(e["t"].get<double>(), e["unit"].get<std::string>());
    }
  }
  ASSERT_EQ(shows.size(), 1u) << "one interstitial, after the won level";
  const Json* won = run.Progression("LevelComplete", 1);
  ASSERT_NE(won, nullptr);
  EXPECT_NEAR(shows[0].first - (*won)["t"].get<double>(), 2.5, 2 * kFrame);
  bool paid = false;
  for (const Json* e : run.Analytics("AdPaid")) {
    paid |= e->at("params")["SubPlaceholder"] == "LevelCompleteScreen";
  }
  EXPECT_TRUE(paid);
  EXPECT_TRUE(run.Logged("Quillora: Trying to show ad for Menu"));
  size_t heldBack = 0;
  for (const Json& e : run.Lines()) {
    heldBack += e["event"] == "log" && e["text"] == "Quillora: Cannot Show Ads because of time.";
  }
  EXPECT_EQ(heldBack, 2u) << "leaving the level and pausing the next one";
}

TEST_F(LevelFlowRun, PauseStopsTapsKeepsTheSwitchesAndRestartReportsTheLevelFailed) {
  Script script;
  script.Click(3.0, kPause);
  script.Click(3.5, "Canvas/PausePanel/Card/Switches/MusicButton");
  script.Click(3.6, "Canvas/PausePanel/Card/Switches/VibrationButton");
  script.Tap(4.0, "car_1");
  script.Click(5.0, kResume);
  script.Tap(5.5, "car_1");  // blocked: it crashes and is played back
  script.Click(9.0, kPause);
  script.Click(9.5, kRestart);
  script.Tap(11.0, "car_1");
  const Events run = Run(script, 12.0);

  EXPECT_NE(run.WriteAt("Music", 3.5), nullptr);
  EXPECT_TRUE(run.Wrote("Music", 0));
  EXPECT_NE(run.WriteAt("Vibration", 3.6), nullptr);
  EXPECT_TRUE(run.Wrote("Vibration", 0));
  EXPECT_TRUE(run.WarnedAt(4.0, "run: tap \"car_1\": the game is paused"));
  // Resumed, and on the restarted level, taps go through again.
  EXPECT_EQ(run.ScriptWarnings().size(), 1u) << run.DescribeWarnings();

  EXPECT_EQ(run.Progression("LevelFailed", 1, "OutOfMoves"), nullptr);
  const Json* restart = run.Progression("LevelFailed", 1, "OutOfTime");
  ASSERT_NE(restart, nullptr);
  EXPECT_NEAR((*restart)["t"].get<double>(), 9.5, kFrame);
  EXPECT_EQ((*restart)["params"]["LevelType"], "Classic");
  const Json* again = run.SceneAfter(9.5 - kFrame);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ((*again)["name"], "GameScene");
  EXPECT_EQ(run.Analytics("LevelStart").size(), 2u);
  EXPECT_EQ(Stored("Music"), 0);
  EXPECT_EQ(Stored("Vibration"), 0);
}

// The celebration's delays run on real time: a pause during it does not hold the result panel
// back, and the level that follows is not paused.
TEST_F(LevelFlowRun, TheResultPanelOpensOnTimeWhilePaused) {
  Script script;
  const double lastTap = script.Taps(3.0, 1.0, kLevel1);
  const double pause = lastTap + 0.8;  // the last vehicle has just left; the panel is not up yet
  script.Click(pause, kPause);
  const double press = pause + 1.5;
  script.Click(press, kInitialContinue);
  script.Tap(press + 1.0, "car_1");
  const Events run = Run(script, press + 2.0);

  const Json* complete = run.Progression("LevelComplete", 1);
  ASSERT_NE(complete, nullptr);
  const double won = (*complete)["t"];
  ASSERT_TRUE(won < pause && pause < won + 0.8) << "the pause is meant to fall between the win and the panel";
  EXPECT_TRUE(run.ScriptWarnings().empty()) << run.DescribeWarnings();
  EXPECT_NE(run.WriteAt("coins", press), nullptr);
  const Json* next = run.SceneAfter(press - kFrame);
  ASSERT_NE(next, nullptr);
  EXPECT_EQ((*next)["name"], "GameScene");
}

// --- banners -------------------------------------------------------------------------------

TEST_F(LevelFlowRun, FirstUseBannersShowOnceAndTheBossBannerOnEveryVisit) {
  struct Case {
    int index;
    std::string banner;
    const char* onceKey;  // stored when it shows; null for a banner shown on every visit
  };
  const Case cases[] = {
      {7, kBossBanner, nullptr},
      {6, "Canvas/WalkingPeopleFUT/Card/ContinueButton", "FirstTimeWalkingPeople"},
      {5, "Canvas/LeaderBoardFUT/Card/ContinueButton", "LeaderBoardRoad"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.banner);
    std::filesystem::remove(dir / "prefs.db");
    Store("currentLevelIndex", c.index);
    // First launch: the banner, closed by its continue; then the level again through RESTART.
    Script first;
    first.Click(3.0, c.banner);
    first.Click(5.0, c.banner);
    first.Click(6.0, kPause);
    first.Click(6.5, kRestart);
    first.Click(9.0, c.banner);
    const Events a = Run(first, 10.0);
    EXPECT_FALSE(a.WarnedAt(3.0, NothingToClick(c.banner)));
    EXPECT_TRUE(a.WarnedAt(5.0, NothingToClick(c.banner))) << "the continue closes the banner";
    EXPECT_EQ(a.Scenes(), (std::vector<std::string>{"Splash", "GameScene", "GameScene"}));
    EXPECT_EQ(a.WarnedAt(9.0, NothingToClick(c.banner)), c.onceKey != nullptr) << "after RESTART";
    if (c.onceKey) {
      EXPECT_EQ(a.Prefs(c.onceKey).size(), 1u);
      EXPECT_TRUE(a.Wrote(c.onceKey, 1));
    }

    // A second launch into the level (the menu is skipped as on a first launch); it opens after
    // the launch app-open ad of session 2.
    Store("FirstTimeGameOpen", 0);
    Script second;
    second.Click(10.0, c.banner);
    const Events b = Run(second, 11.0);
    ASSERT_EQ(b.Scenes(), (std::vector<std::string>{"Splash", "GameScene"}));
    const Json* opened = b.SceneAfter(0.1);
    ASSERT_TRUE(opened && (*opened)["t"].get<double>() < 10.0);
    EXPECT_EQ(b.WarnedAt(10.0, NothingToClick(c.banner)), c.onceKey != nullptr) << "on the next launch";
    if (c.onceKey) {
      EXPECT_EQ(Stored(c.onceKey), 1);
    }
  }
}

// --- power-up unlocks ----------------------------------------------------------------------

// Each unlock comes with its starting stock, and the next level's tutorial spends it.
TEST_F(LevelFlowRun, CompletingLevels14And16UnlocksEachPowerUpForTheTutorialThatFollows) {
  struct Case {
    const char* name = "";
    int index = 0;
    const char* banner = nullptr;  // closed before the board is played
    std::vector<std::pair<std::string, int>> before = {};
    std::vector<std::pair<std::string, double>> taps = {};
    const char* unlockedKey = "";
    const char* countKey = "";
    const char* unlockLog = "";
    const char* otherKey = "";  // the other power-up's flag, which this level leaves alone
    const char* otherLog = "";
    std::string tutorial = "";  // the next level's lesson: its button, then the power-up's
    std::string powerUp = "";
    const char* tutorialKey = "";
  };
  std::vector<std::pair<std::string, double>> levelB2;
  for (size_t i = 0; i < kLevelB2.size(); ++i) levelB2.emplace_back(kLevelB2[i], 5.0 + 1.5 * static_cast<double>(i));
  const Case cases[] = {
      // Level_B2: a hard board with its banner and no pedestrians.
      {.name = "level 14",
       .index = 13,
       .banner = kBossBanner.c_str(),
       .taps = levelB2,
       .unlockedKey = "HollowCarPowerUnlocked",
       .countKey = "HollowCarPowerCount",
       .unlockLog = "This Function Run 3",
       .otherKey = "PedestrianVanishPowerUnlocked",
       .otherLog = "This Function Run 5",
       .tutorial = "Canvas/PowerUps/CarTutorial/Card/TryButton",
       .powerUp = kHollowCar,
       .tutorialKey = "carTutorial"},
      // The Hollow Car is unlocked already (and spent): it is not granted a second time.
      {.name = "level 16",
       .index = 15,
       .before = {{"HollowCarPowerUnlocked", 1}, {"HollowCarPowerCount", 0}},
       .taps = kLevel16,
       .unlockedKey = "PedestrianVanishPowerUnlocked",
       .countKey = "PedestrianVanishPowerCount",
       .unlockLog = "This Function Run 5",
       .otherKey = "HollowCarPowerUnlocked",
       .otherLog = "This Function Run 3",
       .tutorial = "Canvas/PowerUps/PedestrianTutorial/Card/TryButton",
       .powerUp = kPedestrianVanish,
       .tutorialKey = "pedestrianTutorial"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(dir / "prefs.db");
    Store("currentLevelIndex", c.index);
    Store(c.before);
    Script script;
    if (c.banner) script.Click(3.0, c.banner);
    for (const auto& [vehicle, at] : c.taps) script.Tap(at, vehicle);
    const double press = c.taps.back().second + 4.5;
    script.Click(press, kNoThanks);
    const double opened = press + 3.0;
    script.Click(opened + 2.0, c.tutorial);
    script.Click(opened + 3.0, c.powerUp);
    const Events run = Run(script, opened + 4.0);

    const Json* complete = run.Progression("LevelComplete", c.index + 1);
    ASSERT_NE(complete, nullptr);
    const double won = (*complete)["t"];
    EXPECT_LT(won + 0.8, press);
    EXPECT_TRUE(run.ScriptWarnings().empty()) << run.DescribeWarnings();
    EXPECT_FALSE(run.Logged("Walking People Hit"));
    EXPECT_TRUE(run.Logged(c.unlockLog));
    EXPECT_NE(run.WriteAt(c.unlockedKey, won), nullptr);
    const Json* granted = run.WriteAt(c.countKey, won);
    ASSERT_NE(granted, nullptr);
    EXPECT_EQ((*granted)["value"], 1) << "the starting stock";
    EXPECT_FALSE(run.Logged(c.otherLog));
    EXPECT_TRUE(run.Prefs(c.otherKey).empty());

    const Json* next = run.SceneAfter(press);
    ASSERT_NE(next, nullptr);
    EXPECT_NEAR((*next)["t"].get<double>(), opened, kFrame);
    EXPECT_NE(run.Progression("LevelStart", c.index + 2), nullptr);
    const Json* spent = run.WriteAt(c.countKey, opened + 3.0);
    ASSERT_NE(spent, nullptr);
    EXPECT_EQ((*spent)["value"], 0);
    EXPECT_NE(run.WriteAt(c.tutorialKey, opened + 3.0), nullptr);
    EXPECT_EQ(Stored(c.unlockedKey), 1);
    EXPECT_EQ(Stored(c.countKey), 0);
    EXPECT_EQ(Stored(c.tutorialKey), 1);
  }
}

// --- the two tutorials ---------------------------------------------------------------------

TEST_F(LevelFlowRun, TheHollowCarTutorialArmsItOnceAndItsCarDrivesThrough) {
  Store({{"currentLevelIndex", 14}, {"HollowCarPowerUnlocked", 1}, {"HollowCarPowerCount", 1}});
  Script script;
  script.Tap(3.0, "car_1");  // held back until the lesson is done
  script.Click(3.5, "Canvas/PowerUps/CarTutorial/Card/TryButton");
  script.Click(4.0, kHollowCar);
  script.Click(5.0, kHollowCar);  // armed already
  const double lastTap = script.Taps(7.0, 1.5, kLevelTut1);
  const Events run = Run(script, lastTap + 4.0);

  EXPECT_TRUE(run.Logged("HollowcarUnlockat15"));
  EXPECT_TRUE(run.Logged("Check level index14"));
  EXPECT_TRUE(run.WarnedAt(3.0, "run: tap \"car_1\": it cannot be tapped"));
  EXPECT_FALSE(run.WarnedAt(3.5, NothingToClick("Canvas/PowerUps/CarTutorial/Card/TryButton")));
  const Json* tutorial = run.WriteAt("carTutorial", 4.0);
  ASSERT_NE(tutorial, nullptr);
  EXPECT_EQ((*tutorial)["value"], 1);
  const std::vector<const Json*> stock = run.Prefs("HollowCarPowerCount");
  ASSERT_EQ(stock.size(), 1u) << "one use, spent once";
  EXPECT_EQ((*stock[0])["value"], 0);
  EXPECT_NEAR((*stock[0])["t"].get<double>(), 4.0, kFrame);
  EXPECT_TRUE(run.WarnedAt(5.0, NothingToClick(kHollowCar)));
  // car_5 drove through what blocks it and let the others go: the board was cleared.
  EXPECT_EQ(run.ScriptWarnings().size(), 2u) << run.DescribeWarnings();
  EXPECT_NE(run.Progression("LevelComplete", 15), nullptr);
  EXPECT_EQ(Stored("carTutorial"), 1);
  EXPECT_EQ(Stored("HollowCarPowerCount"), 0);
}

TEST_F(LevelFlowRun, ThePedestrianTutorialBlocksTheHollowCarUntilPedestrianVanishIsUsed) {
  Store({{"currentLevelIndex", 16},
         {"carTutorial", 1},
         {"HollowCarPowerUnlocked", 1},
         {"HollowCarPowerCount", 1},
         {"PedestrianVanishPowerUnlocked", 1},
         {"PedestrianVanishPowerCount", 1}});
  Script script;
  script.Tap(3.0, "car_7");  // held back until the lesson is done
  script.Click(3.5, "Canvas/PowerUps/PedestrianTutorial/Card/TryButton");
  script.Click(4.0, kHollowCar);
  script.Click(5.0, kPedestrianVanish);
  script.Click(6.0, kPedestrianVanish);  // still running
  script.Click(7.0, kHollowCar);         // free again once the lesson is done
  script.Tap(8.0, "car_7");              // the lesson's next step
  const Events run = Run(script, 9.0);

  EXPECT_TRUE(run.WarnedAt(3.0, "run: tap \"car_7\": it cannot be tapped"));
  EXPECT_TRUE(run.WarnedAt(4.0, NothingToClick(kHollowCar)));
  EXPECT_TRUE(run.Prefs("HollowCarPowerCount").size() == 1 && run.WriteAt("HollowCarPowerCount", 7.0))
      << "the blocked click spent nothing; the one after the lesson did";
  const Json* tutorial = run.WriteAt("pedestrianTutorial", 5.0);
  ASSERT_NE(tutorial, nullptr);
  EXPECT_EQ((*tutorial)["value"], 1);
  const std::vector<const Json*> stock = run.Prefs("PedestrianVanishPowerCount");
  ASSERT_EQ(stock.size(), 1u);
  EXPECT_EQ((*stock[0])["value"], 0);
  EXPECT_NEAR((*stock[0])["t"].get<double>(), 5.0, kFrame);
  EXPECT_TRUE(run.WarnedAt(6.0, NothingToClick(kPedestrianVanish)));
  EXPECT_EQ(run.ScriptWarnings().size(), 3u) << run.DescribeWarnings();
  EXPECT_EQ(Stored("pedestrianTutorial"), 1);
  EXPECT_EQ(Stored("PedestrianVanishPowerCount"), 0);
  EXPECT_EQ(Stored("HollowCarPowerCount"), 0);
}

}  // namespace
