// The result panel of a finished level: how the world rank moves, the lists around it, and the
// timeline that animates the player's row, played on the level screen at the fixed step.

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/flow/LevelScreen.h"
#include "game/flow/MultiplayerHandler.h"
#include "game/flow/WinLosePanel.h"
#include "game/gameplay/GameConstant.h"
#include "game/profile/LeaderBoardItem.h"
#include "game/profile/ProfileData.h"
#include "tests/game/economy/CoinFixture.h"

namespace game {
namespace {

// Checks the result panel both as plain arithmetic and as a running animation. The two static
// helpers, for the new rank and for number text, are tested without a scene. The other tests build
// the level screen, open the panel through the handler's ShowLeaderBoard and advance the loop to
// chosen moments of the timeline. Rank, level counters and player name have to be set before the
// panel opens, because the stored rank and the rows are worked out from them. Times are measured
// from the moment of opening, so several openings can follow one another in one test.
class ResultPanel : public testing::CoinWorld {
 protected:
  ResultPanel() {
    Open("GameScene", [](engine::Scene& scene) { BuildLevelScreen(scene); });
    // Read after Open, because the handler belongs to the scene that was just built.
    handler = MultiplayerHandler::instance;
  }
  WinLosePanel& Panel() { return handler->winLosePanelUi; }
  // Plays on to `seconds` after the panel was opened at `opened`.
  void PlayTo(double opened, double seconds) { Play(opened + seconds - Now()); }
  // Suits plain digits: stoi stops at the first other character, so a text of "1,111" would come
  // back as 1.
  static int RankOf(const LeaderBoardItem* row) { return std::stoi(row->rankText->text); }

  MultiplayerHandler* handler = nullptr;
};

// The rank drops by stored / (total - current) in whole numbers. 200 after level 6 of 70 gives 200
// / 64 = 3, so 197; level 69 divides by 1 and lands on 0. From the last level on, the divisor
// would be zero or negative, and the rank stays. With 12345 after level 1 the share is 12345 / 69
// = 178, which leaves 12167.
TEST(WinLosePanelRank, MovesByItsShareAndNeverPastTheLastLevel) {
  struct Case {
    int stored, total, current, expected;
  } cases[] = {
      {200, 70, 6, 197},  {200, 70, 69, 0}, {200, 70, 70, 200}, {200, 70, 71, 200},
      {200, 70, 140, 200}, {0, 70, 6, 0},   {7, 0, 0, 7},       {12345, 70, 1, 12167},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WinLosePanel::UpdatedRank(c.stored, c.total, c.current), c.expected)
        << c.stored << " after level " << c.current << " of " << c.total;
  }
}

// The separator goes in front of every third digit from the right and never straight after a minus
// sign: -1234 becomes "-1,234" while 999 stays bare.
TEST(WinLosePanelRank, CountTextHasThousandsSeparators) {
  const std::pair<int, const char*> cases[] = {{0, "0"},           {999, "999"},     {1000, "1,000"},
                                               {1234567, "1,234,567"}, {-1234, "-1,234"}, {100000, "100,000"}};
  for (const auto& [value, text] : cases) EXPECT_EQ(WinLosePanel::N0(value), text);
}

// The stored rank may reach 0 or stay negative; the floor of 1 applies to what is shown, and is
// not written back to the store.
TEST_F(ResultPanel, StoresTheNewRankAndShowsAtLeastOne) {
  struct Case {
    int stored, current;
    bool won;
    int storedAfter, shown;
  } cases[] = {
      {200, 6, true, 197, 197}, {200, 69, true, 0, 1}, {200, 70, true, 200, 200},
      {200, 71, true, 200, 200}, {0, 12, true, 0, 1},  {-3, 12, false, -3, 1},
      // A failed level keeps the scene's counters (0 and 0): the rank stays.
      {150, 0, false, 150, 150},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.stored) + " after level " + std::to_string(c.current));
    ProfileData::SetPlayerRank(c.stored);
    // With both counters at 0 the divisor of the rank's share is 0, which takes the same branch as
    // a finished last level and leaves 150 alone.
    handler->totalLevels = c.current == 0 ? 0 : 70;
    handler->currentLevel = c.current;
    const double opened = Now();
    handler->ShowLeaderBoard(c.won);
    EXPECT_EQ(Panel().worldRanking, c.shown);
    // 4.5 s lies past the last step of the timeline, so the next case opens the panel after this
    // run has ended.
    PlayTo(opened, 4.5);
    EXPECT_EQ(ProfileData::PlayerRank(), c.storedAfter);
    // The value is 1 after every case although the store is shared by them, so it works as a flag
    // and not as a count of openings.
    EXPECT_EQ(store.GetInt("MultiplayerPlayed", 0), 1);
    // The count ended on the player's own row, which shows the rank; no row shows less than 1.
    ASSERT_NE(Panel().worldPlayerItem, nullptr);
    EXPECT_EQ(RankOf(Panel().worldPlayerItem), c.shown);
    EXPECT_EQ(Panel().worldPlayerItem->nameText->text, ProfileData::PlayerName());
    for (auto* rows : {&Panel().worldLeaderBoardItems, &Panel().localLeaderBoardItems}) {
      for (const LeaderBoardItem* row : *rows) EXPECT_GE(RankOf(row), 1);
    }
  }
}

TEST_F(ResultPanel, NamesNeverRepeatWithinAListNorTakeThePlayersName) {
  ProfileData::SetPlayerName("Ana");
  GameConstant::country = "Portugal";
  // Twenty rounds of alternating wins and losses give the name draw many chances to repeat itself.
  for (int round = 0; round < 20; ++round) {
    const double opened = Now();
    handler->ShowLeaderBoard(round % 2 == 0);
    PlayTo(opened, 4.5);
    for (auto* rows : {&Panel().worldLeaderBoardItems, &Panel().localLeaderBoardItems}) {
      std::set<std::string> names;
      for (const LeaderBoardItem* row : *rows) {
        EXPECT_FALSE(row->nameText->text.empty());
        names.insert(row->nameText->text);
      }
      // The set drops duplicates, so equal sizes prove that the names differ. The player's own
      // name must be there exactly once: on the player's row and on no drawn one.
      EXPECT_EQ(names.size(), rows->size());
      EXPECT_EQ(names.count("Ana"), 1u);
    }
  }
  EXPECT_EQ(Panel().localButton->gameObject().Child(0).GetComponent<engine::Text>()->text, "Portugal");
}

// The timeline's steps, each looked at just before and just after its time.
TEST_F(ResultPanel, TimelineRunsItsStepsAtTheirTimes) {
  // The second pass reuses the same scene, so it also checks that opening the panel again resets
  // scales, buttons and list position.
  for (const bool won : {true, false}) {
    SCOPED_TRACE(won ? "won" : "lost");
    ProfileData::SetPlayerRank(1234);
    handler->totalLevels = 70;
    handler->currentLevel = 60;  // 1234 - 1234/10 = 1111
    WinLosePanel& p = Panel();
    const double opened = Now();
    handler->ShowLeaderBoard(won);
    engine::GameObject* title = won ? p.winTitleImg : p.loseTitleImg;
    engine::GameObject* otherTitle = won ? p.loseTitleImg : p.winTitleImg;
    // A win scrolls the list from 0 to 1 and a loss from 1 to 0, so the end position is 1 -
    // listStart in both passes.
    const float listStart = won ? 0.0f : 1.0f;
    LeaderBoardItem* row = p.worldPlayerItem;
    // The moving row is a copy added as the last child of leaderBoardParent. It is looked up on
    // every call because it does not exist until the timeline makes it, and null comes back while
    // the parent has no children.
    auto copy = [&]() -> LeaderBoardItem* {
      engine::GameObject* parent = p.leaderBoardParent;
      return parent->ChildCount() ? parent->Child(parent->ChildCount() - 1).GetComponent<LeaderBoardItem>() : nullptr;
    };
    // Counted per pass, so a copy left under the parent by the earlier pass does not upset the
    // comparison.
    const size_t copiesBefore = p.leaderBoardParent->ChildCount();
    EXPECT_TRUE(p.panelCg->gameObject().ActiveSelf());
    EXPECT_FALSE(otherTitle->ActiveSelf());
    EXPECT_EQ(RankOf(row), 1111) << "rows show the rank without separators";

    PlayTo(opened, 0.2);
    // Partway through the fade: the panel is neither clear nor solid, and the title has not begun
    // to grow.
    EXPECT_GT(p.panelCg->alpha, 0.0f);
    EXPECT_LT(p.panelCg->alpha, 1.0f);
    EXPECT_FLOAT_EQ(title->transform().LocalScale().x, 0.0f);
    PlayTo(opened, 0.5);
    EXPECT_FLOAT_EQ(p.panelCg->alpha, 1.0f);
    EXPECT_FLOAT_EQ(title->transform().LocalScale().x, 1.0f) << "the title stays up";
    EXPECT_FALSE(p.leaderBoardBg->ActiveSelf());
    EXPECT_FLOAT_EQ(p.worldButton->gameObject().transform().LocalScale().x, 0.0f);
    // The tabs cannot be pressed while the timeline still moves the lists.
    EXPECT_FALSE(p.worldButton->interactable);
    PlayTo(opened, 0.8);
    EXPECT_TRUE(p.leaderBoardBg->ActiveSelf());
    EXPECT_FLOAT_EQ(p.worldLeaderBoardScroll->VerticalNormalizedPosition(), listStart);
    PlayTo(opened, 1.7);
    EXPECT_FLOAT_EQ(p.leaderBoardBg->transform().LocalScale().x, 1.0f);
    EXPECT_EQ(p.leaderBoardParent->ChildCount(), copiesBefore);
    PlayTo(opened, 2.3);
    // Between 1.7 s and 2.3 s the copy appears and grows to 1.2, while the real row takes the
    // colour of the other rows so that the player is not highlighted twice.
    ASSERT_EQ(p.leaderBoardParent->ChildCount(), copiesBefore + 1);
    EXPECT_NEAR(copy()->gameObject().transform().LocalScale().x, 1.2f, 1e-4);
    EXPECT_EQ(row->background->color, p.otherLeaderBoardBg);
    EXPECT_FALSE(copy()->arrow->gameObject().ActiveSelf());
    PlayTo(opened, 3.25);
    EXPECT_TRUE(copy()->arrow->gameObject().ActiveSelf());
    EXPECT_EQ(copy()->arrow->text, (won ? p.greenArrow : p.redArrow).glyph);
    EXPECT_EQ(copy()->rankText->text, "1,111") << "the count has separators";
    // The arrow shows while the list is on its way, so the position must lie strictly between the
    // two ends.
    const float midway = p.worldLeaderBoardScroll->VerticalNormalizedPosition();
    EXPECT_GT(midway, 0.0f);
    EXPECT_LT(midway, 1.0f);
    PlayTo(opened, 3.8);
    EXPECT_FALSE(copy()->arrow->gameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(p.worldLeaderBoardScroll->VerticalNormalizedPosition(), 1.0f - listStart);
    EXPECT_TRUE(copy()->gameObject().ActiveSelf());
    EXPECT_TRUE(p.worldButton->interactable);
    EXPECT_TRUE(p.localButton->interactable);
    // The local rank is half the world rank in whole numbers: 1111 / 2 = 555.
    EXPECT_EQ(RankOf(p.localLeaderBoardItems[2]), 1111 / 2);
    PlayTo(opened, 4.3);
    // The copy is hidden and the real row takes over, now in the winning or losing colour.
    EXPECT_FALSE(copy()->gameObject().ActiveSelf());
    EXPECT_EQ(RankOf(row), 1111);
    EXPECT_EQ(row->background->color, won ? p.playerLeaderBoardWinBg : p.playerLeaderBoardLoseBg);
    for (engine::Button* b : {p.worldButton, p.localButton, p.RematchButton, p.HomeButton}) {
      EXPECT_FLOAT_EQ(b->gameObject().transform().LocalScale().x, 1.0f) << b->gameObject().Name();
    }
    EXPECT_EQ(ProfileData::PlayerRank(), 1111);
  }
}

TEST_F(ResultPanel, TabsSwitchTheListsAndHomeGoesToTheMenuAtNormalSpeed) {
  // An empty scene is enough as the target of the home button.
  world.scenes().Register("MainMenu", [](engine::Scene&) {});
  const double opened = Now();
  handler->ShowLeaderBoard(true);
  PlayTo(opened, 4.5);
  WinLosePanel& p = Panel();
  ASSERT_TRUE(p.localButton->Click());
  EXPECT_TRUE(p.localLeaderBoardScroll->gameObject().ActiveSelf());
  EXPECT_FALSE(p.worldLeaderBoardScroll->gameObject().ActiveSelf());
  EXPECT_EQ(p.localButton->gameObject().GetComponent<engine::Image>()->color, p.selectedButton);
  ASSERT_TRUE(p.worldButton->Click());
  EXPECT_TRUE(p.worldLeaderBoardScroll->gameObject().ActiveSelf());
  EXPECT_EQ(p.localButton->gameObject().GetComponent<engine::Image>()->color, p.unselectedButton);

  // Paused beforehand, so that a time scale of 1 afterwards can only come from the way home.
  world.clock().SetTimeScale(engine::Clock::kPausedTimeScale);
  ASSERT_TRUE(p.HomeButton->Click());
  // The scene change takes effect within the next frame, not inside the click.
  loop.StepFrame();
  EXPECT_EQ(world.ActiveScene().Name(), "MainMenu");
  EXPECT_FLOAT_EQ(world.clock().TimeScale(), 1.0f);
}

}  // namespace
}  // namespace game
