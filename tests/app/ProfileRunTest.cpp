// The profile through `clearway run`, as a player meets it across launches on one data folder:
// the first launch goes to the level, the second to the main menu, where the player names the
// profile, picks and unlocks avatars; a third launch shows what was stored. Also the script's
// `type` action: what it refuses, and its warning when there is no field to type into.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/prefs/SqlitePrefs.h"
#include "game/profile/ProfileDatabase.h"
#include "tests/app/CommandRun.h"
#include "tests/engine/prefs/TempDir.h"

namespace {

using Json = nlohmann::json;

const std::string kHeader = "MenuCanvas/TopBar/Profile";
const std::string kPanel = "ProfileCanvas/ProfilePanel/Card/";
const std::string kPicker = "ProfileCanvas/AvatarSelectPanel/Card/Grid/Avatar_";
const std::string kNewProfile = "ProfileCanvas/NewProfilePanel/Card/";
// The second launch's menu is up once its app-open ad has closed, about 6.5 s in.
constexpr double kMenuUp = 8.0;

Json Click(double at, const std::string& path) { return {{"at", at}, {"do", "click"}, {"path", path}}; }
Json ClickText(double at, const std::string& text) { return {{"at", at}, {"do", "click"}, {"text", text}}; }
Json Type(double at, const std::string& path, const std::string& text) {
  return {{"at", at}, {"do", "type"}, {"path", path}, {"text", text}};
}

class ProfileRun : public ::testing::Test {
 protected:
  struct Result {
    int status = -1;
    std::string err;
    std::vector<Json> lines;

    // The script's own warnings ("run: ...").
    std::vector<std::string> Warnings() const {
      std::vector<std::string> found;
      for (const Json& e : lines) {
        if (e["event"] != "log" || e["level"] != "warning") continue;
        const std::string text = e["text"];
        if (text.rfind("run: ", 0) == 0) found.push_back(text);
      }
      return found;
    }
    bool Warned(const std::string& text) const {
      for (const std::string& w : Warnings()) {
        if (w == text) return true;
      }
      return false;
    }
    // The values written under `key`, in order, as JSON.
    std::vector<Json> Writes(const std::string& key) const {
      std::vector<Json> values;
      for (const Json& e : lines) {
        if (e["event"] == "prefs" && e["key"] == key) values.push_back(e["value"]);
      }
      return values;
    }
    bool Has(const std::string& event, const std::string& field, const std::string& value) const {
      for (const Json& e : lines) {
        if (e["event"] == event && e.contains(field) && e[field] == value) return true;
      }
      return false;
    }
  };

  // One launch of the app on the test's data folder.
  Result Run(const Json& script, double seconds) {
    const std::filesystem::path file = dir / ("script-" + std::to_string(runs++) + ".json");
    std::ofstream(file) << script.dump();
    const clearway_test::CommandRun r =
        clearway_test::RunClearway("run --seconds " + std::to_string(seconds) + " --data-dir '" + dir.Path().string() +
                                   "' --script '" + file.string() + "'");
    return Result{r.status, r.err, clearway_test::EventsOf(r.out)};
  }
  // The first launch, which goes straight to the level.
  void FirstLaunch() { ASSERT_EQ(Run(Json::array(), 2).status, 0); }

  std::unique_ptr<engine::SqlitePrefs> Store() { return engine::SqlitePrefs::Open(dir / "prefs.db"); }

  engine::test::TempDir dir;
  int runs = 0;
};

TEST_F(ProfileRun, ANameAndAnAvatarChosenOnTheMenuAreThereOnTheNextLaunch) {
  FirstLaunch();
  const auto& avatars = game::ProfileDatabase::Shipped().Avatars;
  const double t = kMenuUp;
  const Result second = Run(Json::array({
                                // The new-profile panel greets the player: a name, an avatar, save.
                                Type(t, kNewProfile + "NameField", "Ann"),
                                Click(t + 0.5, kNewProfile + "Grid/Avatar_4"),
                                Click(t + 1.0, kNewProfile + "SaveButton"),
                                // Then the profile from the header: another name, another avatar.
                                Click(t + 1.5, kHeader),
                                Type(t + 2.0, kPanel + "NameField", "Ann Lee"),
                                Click(t + 2.5, kPanel + "AvatarButton"),
                                Click(t + 3.0, kPicker + "6"),
                                Click(t + 3.5, "ProfileCanvas/AvatarSelectPanel/Card/Close"),
                                Click(t + 4.0, kPanel + "Close"),
                            }),
                            t + 5);
  ASSERT_EQ(second.status, 0) << second.err;
  EXPECT_TRUE(second.Warnings().empty()) << second.Warnings().front();
  const std::vector<Json> names = second.Writes("PlayerName");
  ASSERT_GE(names.size(), 2u);
  EXPECT_EQ(std::vector<Json>(names.end() - 2, names.end()), (std::vector<Json>{"Ann", "Ann Lee"}));
  EXPECT_EQ(second.Writes("PlayerAvatarId"), (std::vector<Json>{4, 6}));
  ASSERT_FALSE(second.Writes("ProfileCreated").empty());

  // The third launch: what the header shows is found by its texts (a click by text finds the
  // first active button that shows it), and the new-profile panel stays away.
  const Result third = Run(Json::array({
                               ClickText(t, "You"),
                               ClickText(t, avatars[6].sprite),
                               ClickText(t, "#0200"),
                               ClickText(t + 0.5, "Ann Lee"),
                               Click(t + 1.0, kNewProfile + "SaveButton"),
                           }),
                           t + 2);
  ASSERT_EQ(third.status, 0) << third.err;
  EXPECT_EQ(third.Warnings(), (std::vector<std::string>{
                                  "run: click \"You\": nothing to click",
                                  "run: click \"" + kNewProfile + "SaveButton\": nothing to click",
                              }));
  std::unique_ptr<engine::SqlitePrefs> store = Store();
  ASSERT_TRUE(store);
  EXPECT_EQ(store->GetString("PlayerName", ""), "Ann Lee");
  EXPECT_EQ(store->GetInt("PlayerAvatarId", -1), 6);
  EXPECT_EQ(store->GetInt("ProfileCreated", 0), 1);
}

TEST_F(ProfileRun, ALockedAvatarIsUnlockedOnlyByARewardedVideoWatchedToTheEnd) {
  FirstLaunch();
  const double t = kMenuUp;
  const std::string unlock = kPicker + "9/UnlockButton";
  const Json open = Json::array(
      {Click(t, kNewProfile + "SaveButton"), Click(t + 0.2, kHeader), Click(t + 0.4, kPanel + "AvatarButton")});

  // Closed a second in: not watched, nothing unlocked, the button is still there.
  Json early = open;
  early.push_back(Click(t + 1, unlock));
  early.push_back({{"at", t + 2}, {"do", "closeAd"}});
  early.push_back(Click(t + 3, kPicker + "9"));
  const Result closed = Run(early, t + 4);
  ASSERT_EQ(closed.status, 0) << closed.err;
  EXPECT_TRUE(closed.Has("ad", "action", "show")) << "the video plays first";
  EXPECT_TRUE(closed.Writes("AvatarUnlocked").empty());
  EXPECT_TRUE(closed.Writes("PlayerAvatarId").empty()) << "a locked avatar takes no tap";

  // Watched to its end: unlocked and chosen.
  Json watched = open;
  watched.push_back(Click(t + 1, unlock));
  const Result unlocked = Run(watched, t + 25);
  ASSERT_EQ(unlocked.status, 0) << unlocked.err;
  EXPECT_TRUE(unlocked.Has("ad", "action", "reward"));
  bool placed = false;
  for (const Json& e : unlocked.lines) {
    placed = placed || (e["event"] == "analytics" && e["params"].value("Placeholder", "") == "Reward" &&
                        e["params"].value("SubPlaceholder", "") == "AvatarUnlock");
  }
  EXPECT_TRUE(placed) << "the video is asked for as Reward / \"AvatarUnlock\"";
  EXPECT_EQ(unlocked.Writes("AvatarUnlocked"), std::vector<Json>{1});
  EXPECT_EQ(unlocked.Writes("PlayerAvatarId"), std::vector<Json>{9});
}

TEST_F(ProfileRun, TheTypeActionIsCheckedLikeTheOthersAndWarnsWhenThereIsNoField) {
  struct Refused {
    Json action;
    const char* reason;
  };
  const Refused refused[] = {
      {{{"at", 1}, {"do", "type"}, {"path", "A/B"}}, "script: action 0: type needs \"text\""},
      {{{"at", 1}, {"do", "type"}, {"text", "Ann"}}, "script: action 0: type needs \"path\""},
      {{{"at", 1}, {"do", "type"}, {"path", ""}, {"text", "Ann"}},
       "script: action 0: \"path\" needs a non-empty string"},
      {{{"at", 1}, {"do", "type"}, {"path", "A/B"}, {"text", 5}}, "script: action 0: \"text\" needs a string"},
      {{{"at", 1}, {"do", "type"}, {"path", "A/B"}, {"text", "x"}, {"vehicle", "car_1"}},
       "script: action 0: unknown key \"vehicle\" for type"},
  };
  for (const Refused& c : refused) {
    const Result r = Run(Json::array({c.action}), 1);
    EXPECT_EQ(r.status, 2) << c.action.dump();
    EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
    EXPECT_TRUE(r.lines.empty()) << c.action.dump();
  }

  // A first launch is in the level: no profile field there, nor a field at a button's path.
  const Result r = Run(
      Json::array({Type(1, kPanel + "NameField", "Ann"), Type(1, "Canvas/PauseButton", ""), Type(1, "Nowhere", "x")}),
      2);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.Warnings(), (std::vector<std::string>{
                              "run: type \"" + kPanel + "NameField\": nothing to type into",
                              "run: type \"Canvas/PauseButton\": nothing to type into",
                              "run: type \"Nowhere\": nothing to type into",
                          }));
}

}  // namespace
