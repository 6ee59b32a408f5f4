// The race's screens: the standings rows and the strip's tables on their own, and the main menu's
// room in the whole app (the app `clearway run` runs), where its texts can be read.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/prefs/SqlitePrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/app/GameApp.h"
#include "game/race/GameplayRace.h"
#include "game/race/PlayerUI.h"
#include "game/race/RaceRoomView.h"
#include "platform/PlatformConfig.h"
#include "tests/engine/prefs/TempDir.h"
#include "tests/game/race/RaceFixture.h"

namespace game {
namespace {

using testing::RaceFixture;

// Both functions take the place, counted from 1. The badge index groups the places as 1, 2-3 and
// 4-5, while the car index is the place less one, so each of the five has its own car.
TEST(RaceStrip, PlacesTwoAndThreeShareABadgeAsDoFourAndFive) {
  struct Case {
    int position;
    int rank;
    int car;
  };
  // Places outside 1 to 5 get the last badge and the first car, so the results still fit the
  // tables.
  for (const Case c : {Case{1, 0, 0}, Case{2, 1, 1}, Case{3, 1, 2}, Case{4, 2, 3}, Case{5, 2, 4}, Case{6, 2, 0},
                       Case{0, 2, 0}, Case{-1, 2, 0}}) {
    EXPECT_EQ(GameplayRace::GetRankByPosition(c.position), c.rank) << c.position;
    EXPECT_EQ(GameplayRace::GetCarColorByRank(c.position), c.car) << c.position;
  }
}

// Fractions of a second are cut and not rounded, a time already past shows as zero, and hours run
// on beyond 24 instead of turning into days.
TEST(RaceCountdown, ShowsWholeHoursMinutesAndSeconds) {
  using namespace std::chrono;
  struct Case {
    RaceManager::TimeSpan left;
    const char* text;
  };
  for (const Case& c : {Case{minutes(60), "01:00:00"}, Case{seconds(3599) + milliseconds(999), "00:59:59"},
                        Case{seconds(0), "00:00:00"}, Case{seconds(-5), "00:00:00"}, Case{hours(25), "25:00:00"}}) {
    EXPECT_EQ(RaceRoomView::Countdown(c.left), c.text);
  }
}

// Builds the standings rows in code, so that RaceRoomView::Refresh can be checked without the
// menu. The objects belong to the fixture's world, and the returned pointers hold as long as they
// live there.
class RaceRoomRows : public RaceFixture {
 protected:
  // `count` rows, as a room has them.
  std::vector<PlayerUI*> Rows(int count) {
    std::vector<PlayerUI*> rows;
    for (int i = 0; i < count; ++i) {
      engine::GameObject& row = world->CreateObject("Row_" + std::to_string(i + 1));
      PlayerUI& ui = row.AddComponent<PlayerUI>();
      ui.playerNameText = &row.AddChild("Name").AddComponent<engine::Text>();
      ui.playerLevelText = &row.AddChild("Level").AddComponent<engine::Text>();
      ui.playerProgressSlider = &row.AddChild("Progress").AddComponent<engine::Slider>();
      ui.particle = &row.AddChild("Highlight");
      // Starts switched off, so a lit highlight can only come from Refresh.
      ui.particle->SetActive(false);
      rows.push_back(&ui);
    }
    return rows;
  }
};

// Opponents stand at 8, 5, 2.9 and 1. A player at 4.5 is behind two of them and so belongs in the
// row with index 2.
TEST_F(RaceRoomRows, RowsShowTheStandingsBestFirstWithThePlayersRowHighlighted) {
  struct Case {
    const char* name;
    int rows;
    float player;
    int playerRow;  // -1: not shown
  };
  const Case cases[] = {
      {"leading", 5, 9.0f, 0},
      {"third", 5, 4.5f, 2},
      {"last", 5, 0.0f, 4},
      {"three rows show the top three only", 3, 0.0f, -1},
      {"a sixth row stays empty", 6, 4.5f, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RaceManager::ResetProcessState();
    Enter();
    const float opponents[] = {8.0f, 5.0f, 2.9f, 1.0f};
    // These levels are set in memory and not saved, so the rows have to be filled from the running
    // service.
    RaceManager::player->currentLevels = c.player;
    for (size_t i = 0; i < 4; ++i) RaceManager::aiPlayers[i].currentLevels = opponents[i];
    engine::Text time;
    const std::vector<PlayerUI*> rows = Rows(c.rows);
    ASSERT_TRUE(RaceRoomView::Refresh(rows, &time));
    EXPECT_EQ(time.text, "01:00:00");
    // Larger than any level, so the first row passes; after it no row may show more than the one
    // above.
    float previous = 1e9f;
    for (int i = 0; i < c.rows; ++i) {
      const PlayerUI& row = *rows[static_cast<size_t>(i)];
      EXPECT_EQ(row.particle->ActiveSelf(), i == c.playerRow) << i;
      // A race has five entrants, so a sixth row has to be blanked and its bar set to zero.
      if (i >= 5) {
        EXPECT_EQ(row.playerNameText->text, "");
        EXPECT_EQ(row.playerProgressSlider->Value(), 0.0f);
        continue;
      }
      EXPECT_FALSE(row.playerNameText->text.empty());
      EXPECT_LE(row.playerProgressSlider->Value(), previous);
      previous = row.playerProgressSlider->Value();
      EXPECT_EQ(row.playerProgressSlider->MaxValue(), 30.0f);
    }
    if (c.playerRow >= 0) {
      const PlayerUI& mine = *rows[static_cast<size_t>(c.playerRow)];
      EXPECT_EQ(mine.playerNameText->text, "You");
      // The label drops the fraction: 4.5 levels read "4/30".
      EXPECT_EQ(mine.playerLevelText->text, std::to_string(static_cast<int>(c.player)) + "/30");
    }
  }
  // No race: nothing is touched.
  RaceManager::ResetRace();
  engine::Text time;
  time.text = "kept";
  // With the race reset Refresh returns false and leaves the time text as it was.
  EXPECT_FALSE(RaceRoomView::Refresh(Rows(5), &time));
  EXPECT_EQ(time.text, "kept");
}

// --- the main menu in the whole app ------------------------------------------------------------

class RaceMenu : public ::testing::Test {
 protected:
  // Closes the app while its data folder still exists. The member order, `dir` before `app`, gives
  // the same sequence.
  ~RaceMenu() override { app.reset(); }

  // Writes straight into the prefs file, ahead of the launch that is to find the value.
  void Seed(const std::string& key, int value) { engine::SqlitePrefs::Open(dir / "prefs.db")->SetInt(key, value); }

  // One launch on the test's data folder, its wall clock starting at `clockStart`.
  void Launch(const std::string& clockStart) {
    // The running app goes first, so two of them never work on the same data folder at once.
    app.reset();
    std::string error;
    auto config = platform::ParsePlatformConfig(R"({"clock": {"start": ")" + clockStart + R"("}})", &error);
    ASSERT_TRUE(config) << error;
    GameApp::Options options;
    options.platform = *config;
    options.dataDir = dir.Path();
    options.seed = 3;
    app = std::make_unique<GameApp>(options);
    ASSERT_TRUE(app->Ready()) << app->Error();
    app->Start();
  }
  // Counts from the launch and not from the call: RunUntil(3.5) after RunUntil(3.0) plays only
  // half a second more.
  void RunUntil(double seconds) {
    while (app->world().clock().RealTime() < seconds) app->loop().StepFrame();
  }
  // A failed ASSERT leaves only this helper, so the test carries on and later checks may fail as a
  // consequence.
  void Click(const std::string& path) {
    engine::GameObject* o = app->world().Find(path);
    ASSERT_NE(o, nullptr) << path;
    ASSERT_TRUE(o->GetComponent<engine::Button>()->Click()) << path;
  }
  engine::GameObject* Find(const std::string& path) { return app->world().Find(path); }
  std::string TextAt(const std::string& path) {
    engine::GameObject* o = Find(path);
    return o ? o->GetComponent<engine::Text>()->text : "<none>";
  }

  engine::test::TempDir dir;
  std::unique_ptr<GameApp> app;
};

// Entered at 09:00:03, the race ends at 10:00:03. Half a second after joining 59:59.5 is left and
// shows as 00:59:59; after the relaunch 29:54.5 shows as 00:29:54.
TEST_F(RaceMenu, TheCountdownGoesOnWhileTheAppIsClosedAndTheFeeShowsAfterTheFreeRace) {
  Seed("FirstTimeGameOpen", 1);
  Seed("currentLevelIndex", 5);
  Seed("coins", 250);
  Launch("2026-12-25T09:00:00Z");
  RunUntil(3.0);
  Click("MenuCanvas/RaceButton");
  EXPECT_EQ(Find("RaceCanvas/RoomJoinPanel/Card/Fee"), nullptr) << "the first race is free";
  Click("RaceCanvas/RoomJoinPanel/Card/JoinButton");
  RunUntil(3.5);  // entered at 09:00:03
  EXPECT_EQ(TextAt("RaceCanvas/Room/Card/Clock/Time"), "00:59:59");
  // The slash at index 1 means a single digit before it, so the fifth row is filled and its level
  // is still below 10.
  EXPECT_EQ(TextAt("RaceCanvas/Room/Card/Rows/Row_5/Level").find("/30"), 1u);
  Click("RaceCanvas/Room/Card/OkButton");
  EXPECT_EQ(Find("RaceCanvas/Room"), nullptr);

  // Thirty minutes later (a second launch shows its app-open ad before the menu).
  Launch("2026-12-25T09:30:00Z");
  RunUntil(8.0);
  // The same button now leads straight to the room, with no join panel in between, because the
  // stored race is still running.
  Click("MenuCanvas/RaceButton");
  RunUntil(8.5);  // 09:30:08.5: 29:54.5 to go
  EXPECT_EQ(TextAt("RaceCanvas/Room/Card/Clock/Time"), "00:29:54");
}

// The stored race runs out two seconds after the launch, so the prize is paid with the app already
// open. The player leads by 6 levels to 2 and gets the 500 for first place.
TEST_F(RaceMenu, APrizePaidWhileTheMenuIsOpenShowsTheWinPopup) {
  Seed("FirstTimeGameOpen", 1);
  Seed("currentLevelIndex", 5);
  Seed("coins", 250);
  {
    // Held in a block of its own, so `prefs` is gone before the app opens the same file.
    auto prefs = engine::SqlitePrefs::Open(dir / "prefs.db");
    prefs->SetInt("RaceStarted", 1);
    prefs->SetString("RaceStartTime", "2026-12-25T08:00:00.0000000Z");
    prefs->SetString("RaceEndTime", "2026-12-25T09:00:02.0000000Z");
    prefs->SetString("Player_0_name", "You");
    prefs->SetFloat("Player_0_currentLevels", 6.0f);
    prefs->SetString("Player_1_name", "Nora");
    prefs->SetFloat("Player_1_currentLevels", 2.0f);
    prefs->SetFloat("Player_1_maxLevels", 30.0f);
  }
  Launch("2026-12-25T09:00:00Z");
  // Past the end at 09:00:02, with two more seconds for a tick to find it and for the pop-up to
  // appear.
  RunUntil(4.0);
  EXPECT_EQ(TextAt("RaceCanvas/WinPopup/Card/WinText"), "Congratulations! You got 500 coins");
  Click("RaceCanvas/WinPopup/Card/OkButton");
  EXPECT_EQ(Find("RaceCanvas/WinPopup"), nullptr);
}

}  // namespace
}  // namespace game
