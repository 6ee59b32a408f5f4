// The level-complete panel's multiplier bar, played on the level screen at the fixed step: the
// highlight's cycle, what each cell pays, an ad that did not pay, and a reward paid once and kept
// across the scene change that follows.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/flow/LevelScreen.h"
#include "game/flow/RewardBar.h"
#include "game/economy/Wallet.h"
#include "game/flow/UIManager.h"
#include "game/gameplay/GamePlayManager.h"
#include "game/gameplay/UserData.h"
#include "tests/game/economy/CoinFixture.h"

namespace game {
namespace {

// Wins a level without driving any vehicle and watches the multiplier bar from the moment its
// panel opens. The fixture fixes 12 vehicles and level index 5, so payouts and the next index are
// known numbers. The tests let the highlight run, or choose a cell by writing XReward, and then
// end the ad either unpaid through the button or paid through RewardComplete. Coins are read back
// from the store, which outlives the scene, so a payout can be followed across a scene change.
class MultiplierBar : public testing::CoinWorld {
 protected:
  MultiplierBar() {
    GamePlayManager::currentTotalVehicles = 12;
    UserData::currentLevelIndex = 5;
    OpenLevel();
  }
  // Also used to start over within a test. The screen is rebuilt, so both pointers have to be
  // fetched again; the old ones belong to the scene that was left.
  void OpenLevel() {
    world.scenes().Register("GameScene", [](engine::Scene& scene) { BuildLevelScreen(scene); });
    world.scenes().LoadScene("GameScene");
    loop.StepFrame();
    ui = UIManager::Instance;
    bar = ui->RewardBar_->GetComponent<RewardBar>();
  }
  // The level is won and its panel (with the bar) opens.
  void Win() {
    ui->outcome = UIManager::LevelOutcome::Won;
    ui->levelCompletePanel->SetActive(true);
  }
  // Gives the index of the lit cell, or -1 when none is lit. On the way it checks that each cell
  // shows either its outline or its dull shape, never both or neither.
  int LitCell() const {
    int lit = -1;
    for (int k = 0; k < RewardBar::kCells; ++k) {
      const bool on = bar->SelectionOutline[static_cast<size_t>(k)]->gameObject().ActiveSelf();
      EXPECT_NE(on, bar->DullShapes[static_cast<size_t>(k)]->gameObject().ActiveSelf()) << "cell " << k;
      if (on) {
        EXPECT_EQ(lit, -1) << "one cell at a time";
        lit = k;
      }
    }
    return lit;
  }

  UIManager* ui = nullptr;
  RewardBar* bar = nullptr;
};

TEST_F(MultiplierBar, HighlightRunsToAndFroHoldingEachEndForTwoSteps) {
  Win();
  const double start = Now();
  std::vector<int> cells;
  std::vector<std::string> texts;
  for (int step = 1; step <= 15; ++step) {
    // Midway between two steps of 0.08 s.
    Play(start + 0.08 * step + 0.04 - Now());
    cells.push_back(bar->XReward);
    EXPECT_EQ(LitCell(), bar->XReward);
    texts.push_back(bar->buttonText->text);
  }
  // The highlight starts on cell 0 and has moved to 1 by the first sample. Cells 6 and 0 appear
  // twice in a row where it turns round.
  EXPECT_EQ(cells, (std::vector<int>{1, 2, 3, 4, 5, 6, 6, 5, 4, 3, 2, 1, 0, 0, 1}));
  // The third sample is cell 3, with a multiplier of 5: 12 * 5 = 60. The sixth is cell 6, with 2:
  // 12 * 2 = 24.
  EXPECT_EQ(texts[2], "60X") << "12 vehicles on the centre cell";
  EXPECT_EQ(texts[5], "24X");
  EXPECT_TRUE(bar->RewardXButton->interactable);
}

TEST_F(MultiplierBar, EachCellPaysTheVehiclesTimesItsMultiplierOnce) {
  // 12 vehicles times 2, 3, 4, 5, 4, 3, 2.
  const int pays[] = {24, 36, 48, 60, 48, 36, 24};
  for (int cell = 0; cell < RewardBar::kCells; ++cell) {
    SCOPED_TRACE("cell " + std::to_string(cell));
    // Written before the level opens, so that every cell starts from 100 and not from the total of
    // the cell before.
    store.SetInt(UserData::prefs_coins, 100);
    OpenLevel();
    Win();
    Play(0.2);
    bar->RewardXButtonPressed();  // no SDK here: the ad cannot be shown
    // Set after the press has frozen the highlight, which would otherwise move on from the chosen
    // cell.
    bar->XReward = cell;
    log.Clear();
    bar->RewardComplete();
    bar->RewardComplete();  // a second completion pays nothing more
    EXPECT_EQ(store.GetInt(UserData::prefs_coins, 0), 100 + pays[cell]);
    EXPECT_EQ(UserData::coins, 100 + pays[cell]);
    EXPECT_EQ(ui->rewardCash->text, std::to_string(pays[cell]));
    // The log was cleared just before the two completions, so a count of 1 shows that the second
    // one stopped early.
    EXPECT_EQ(log.Count("RewardXValue    " + std::to_string(pays[cell] / 12)), 1u);
    EXPECT_FALSE(ui->RewardBar_->ActiveSelf());
    EXPECT_FALSE(bar->RewardXButton->interactable);
    EXPECT_FALSE(ui->NoThanksButton->interactable);
  }
}

TEST_F(MultiplierBar, AnAdThatDidNotPayLeavesTheBarFrozenAndItsButtonReady) {
  store.SetInt(UserData::prefs_coins, 40);
  Win();
  Play(0.3);
  ASSERT_TRUE(bar->RewardXButton->Click());
  const int frozen = bar->XReward;
  Play(1.0);
  // A whole second is many highlight steps, so an unchanged cell means the bar stands still.
  EXPECT_EQ(bar->XReward, frozen);
  EXPECT_EQ(LitCell(), frozen);
  EXPECT_TRUE(bar->RewardXButton->interactable);
  EXPECT_TRUE(ui->NoThanksButton->interactable);
  EXPECT_TRUE(ui->RewardBar_->ActiveSelf());
  EXPECT_TRUE(bar->RewardXButton->Click()) << "it asks again";
  EXPECT_EQ(store.GetInt(UserData::prefs_coins, 0), 40);
  // The default of -1 comes back because the key was never written: no next level was started.
  EXPECT_EQ(store.GetInt("currentLevelIndex", -1), -1);
}

TEST_F(MultiplierBar, ThePaidRewardSurvivesASceneChangeAndTheNextLevelFollowsThreeSecondsLater) {
  store.SetInt(UserData::prefs_coins, 7);
  OpenLevel();
  Win();
  Play(0.3);
  bar->RewardXButtonPressed();
  bar->XReward = 3;
  const double paid = Now();
  bar->RewardComplete();
  Play(2.9);
  EXPECT_EQ(store.GetInt("currentLevelIndex", -1), -1) << "not before 3 s";
  // Counted from the payment: 2.9 s is just short of the delay and 3.05 s just past it.
  Play(paid + 3.05 - Now());
  EXPECT_EQ(store.GetInt("currentLevelIndex", -1), 6);
  EXPECT_EQ(store.GetInt(UserData::prefs_coins, 0), 7 + 60);

  // Straight away after the ad, before any coin has landed.
  store.SetInt(UserData::prefs_coins, 7);
  OpenLevel();
  Win();
  Play(0.3);
  bar->XReward = 0;
  bar->RewardComplete();
  // Leaves the level before the coins have landed, so the payout must not depend on the panel
  // still being there.
  world.scenes().LoadScene("Elsewhere");
  loop.StepFrame();
  Play(4.0);
  EXPECT_EQ(store.GetInt(UserData::prefs_coins, 0), 7 + 24);
  EXPECT_EQ(Wallet::Balance(), 7 + 24);
}

}  // namespace
}  // namespace game
