// The rating dialog and the no-internet dialog through `clearway run`: a fresh install at level 3
// with the star design rated one, three and five stars; the retry while offline and after the
// network comes back.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/app/CommandRun.h"
#include "tests/engine/prefs/TempDir.h"

namespace {

using Json = nlohmann::json;

const std::string kStars = "Quillora/RateUsDialog/PortraitDialogType1/Card/";

// A platform file whose remote ads configuration offers the star dialog at level 3.
std::string Platform(bool noInternetCheck, bool online = true) {
  std::ifstream in(std::string(CLEARWAY_CONTENT_DIR) + "/sdk/AdsConfig.json");
  Json ads = Json::parse(in);
  Json& c = ads["Configs"]["Config"];
  c["byPassCutomRateUsDialog"] = false;
  c["ReviewDialogType"] = 1;
  c["UserReviewLevelNo"] = 3;
  c["SDKEnableNoInternetCheck"] = noInternetCheck;
  Json p = {{"remoteConfig", {{"values", {{"AdsConfig", ads.dump()}}}}}};
  if (!online) p["network"] = {{"online", false}};
  return p.dump();
}

class DialogsRun : public ::testing::Test {
 protected:
  std::vector<Json> Launch(const Json& script, double seconds, const std::string& platform) {
    std::ofstream(dir / "script.json") << script.dump();
    std::ofstream(dir / "platform.json") << platform;
    const clearway_test::CommandRun r = clearway_test::RunClearway(
        "run --seconds " + std::to_string(seconds) + " --data-dir '" + dir.Path().string() + "' --script '" +
        (dir / "script.json").string() + "' --platform '" + (dir / "platform.json").string() + "'");
    EXPECT_EQ(r.status, 0) << r.err;
    std::vector<Json> lines;
    for (const std::string& line : clearway_test::LinesOf(r.out)) lines.push_back(Json::parse(line));
    return lines;
  }
  // Level 3 on a fresh install, cleared by the solver's taps from 3 s on.
  static Json ClearLevel3() {
    Json s = Json::array();
    double at = 3;
    for (const char* v : {"car_1", "car_2", "car_4", "car_5", "car_3"}) s.push_back({{"at", at += 0.6}, {"do", "tap"}, {"vehicle", v}});
    return s;
  }
  void StartAtLevel3() {
    // The first launch only creates the store; the second would not be a fresh install, so the
    // level index goes into a store that has nothing else.
    const std::string db = (dir / "prefs.db").string();
    ASSERT_EQ(std::system(("sqlite3 '" + db +
                           "' \"CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) "
                           "WITHOUT ROWID; INSERT INTO prefs VALUES('currentLevelIndex',1,2);\"")
                              .c_str()),
              0);
  }
  static std::vector<std::string> Analytics(const std::vector<Json>& lines) {
    std::vector<std::string> names;
    for (const Json& e : lines) {
      if (e["event"] == "analytics") names.push_back(e["name"]);
    }
    return names;
  }
  static bool Contains(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
  }
  static bool Logged(const std::vector<Json>& lines, const std::string& text) {
    for (const Json& e : lines) {
      if (e["event"] == "log" && e["text"] == text) return true;
    }
    return false;
  }
  static int Service(const std::vector<Json>& lines, const std::string& service, const std::string& action) {
    int n = 0;
    for (const Json& e : lines) n += e["event"] == "service" && e["service"] == service && e["action"] == action;
    return n;
  }

  engine::test::TempDir dir;
};

TEST_F(DialogsRun, TheStarDialogAtLevel3RatedOneThreeAndFiveStars) {
  struct Case {
    int stars;
    const char* verdict;
    bool sheet;
  };
  for (const Case& c : {Case{1, "BadRatingGiven", false}, Case{3, "BadRatingGiven", false},
                        Case{5, "GoodRatingGiven", true}}) {
    SCOPED_TRACE(c.stars);
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) std::filesystem::remove_all(entry);
    StartAtLevel3();
    Json script = ClearLevel3();
    script.push_back({{"at", 14}, {"do", "click"}, {"path", kStars + "Stars/Star" + std::to_string(c.stars)}});
    script.push_back({{"at", 15}, {"do", "click"}, {"path", kStars + "NotNowButton"}});
    const std::vector<Json> lines = Launch(script, 20, Platform(false));
    EXPECT_TRUE(Logged(lines, "Quillora: Level Matched.Trying to Show Rating Dialog"));
    const auto names = Analytics(lines);
    EXPECT_TRUE(Contains(names, "UserRatedInGame"));
    EXPECT_TRUE(Contains(names, c.verdict));
    EXPECT_EQ(Service(lines, "review", "sheet"), c.sheet ? 1 : 0);
    // The prompt opened, so the level skipped its interstitial.
    EXPECT_FALSE(Logged(lines, "Quillora: Trying to show ad for LevelComplete"));
  }
}

TEST_F(DialogsRun, RetryWhileOfflineThenOnline) {
  StartAtLevel3();
  // The first launch stores the check's switch; on the second the player opens a level, the
  // network goes, and the pause button's interstitial meets the gate.
  Launch(Json::array(), 3, Platform(true));
  const Json script = Json::parse(R"([
    {"at": 8, "do": "click", "text": "PLAY"},
    {"at": 10, "do": "network", "online": false},
    {"at": 11, "do": "click", "path": "Canvas/PauseButton"},
    {"at": 12, "do": "click", "path": "Quillora/NoInternetDialog/Portrait/Card/RetryButton"},
    {"at": 13, "do": "network", "online": true},
    {"at": 14, "do": "click", "path": "Quillora/NoInternetDialog/Portrait/Card/RetryButton"}
  ])");
  const std::vector<Json> lines = Launch(script, 15, Platform(true));
  const auto names = Analytics(lines);
  EXPECT_TRUE(Contains(names, "NoInternetConnection"));
  EXPECT_TRUE(Contains(names, "RetryInternetCheck"));
  EXPECT_TRUE(Logged(lines, "Quillora: There is No Network Connection."));
  bool toast = false;
  for (const Json& e : lines) toast = toast || (e["event"] == "toast" && e["text"] == "Please Check Your Internet Connection Before Retrying.");
  EXPECT_TRUE(toast);
  // The second retry found the network: no second "RetryInternetCheck".
  EXPECT_EQ(std::count(names.begin(), names.end(), "RetryInternetCheck"), 1);
}

}  // namespace
