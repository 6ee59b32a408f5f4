/*
 * Runs the highlight of a multiplier bar as a routine and pays the level's reward times the
 * multiplier it stops on. OnEnable starts Run, which calls Step after each delay; Step moves
 * XReward and redraws the cells. The button press stops the routine, so XReward stays put while
 * the ad plays and RewardComplete reads the same cell through Multiplier(). UIManager supplies the
 * panel, the coin fly-in and the move to the next level.
 */
#include "game/flow/RewardBar.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/CloneMap.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/AddsCalling.h"
#include "game/economy/MovingCash.h"
#include "game/flow/SoundController.h"
#include "game/flow/UIManager.h"
#include "game/gameplay/GamePlayManager.h"
#include "game/gameplay/UserData.h"

namespace game {

void RewardBar::OnEnable() {
  if (RewardXButton) RewardXButton->interactable = true;
  isAnimRunning = true;
  XReward = 0;
  barRoutine = StartRoutine(Run());
}

engine::Routine RewardBar::Run() {
  co_await engine::WaitSeconds{delay};
  while (isAnimRunning) {
    Step();
    co_await engine::WaitSeconds{delay};
  }
}

void RewardBar::Step() {
  XReward += Dir;
  // The turn has to be decided before the clamps below, while XReward is still out of range. From
  // cell 6 going up, XReward becomes 7, Dir turns to -1 and the clamp puts it back to 6; the next
  // step gives 5.
  if (XReward == kCells || XReward < 0) Dir = -Dir;
  if (XReward == kCells) XReward = kCells - 1;
  if (XReward < 0) XReward = 0;
  if (buttonText) buttonText->SetText(std::to_string(GamePlayManager::currentTotalVehicles * Multiplier()) + "X");
  ActivateReward(XReward);
}

void RewardBar::ActivateReward(int index) {
  // Exactly one cell is lit for an index below kCells. A larger index matches no cell and leaves
  // every outline off.
  const int lit = std::max(index, 0);
  for (int k = 0; k < kCells; ++k) {
    if (engine::Image* dull = DullShapes[static_cast<size_t>(k)]) dull->gameObject().SetActive(k != lit);
    if (engine::Image* outline = SelectionOutline[static_cast<size_t>(k)]) outline->gameObject().SetActive(k == lit);
  }
}

void RewardBar::RewardXButtonPressed() {
  isAnimRunning = false;
  StopRoutine(barRoutine);
  // The completion may come from the SDK after this scene has gone.
  std::weak_ptr<const bool> alive = gameObject().Lifetime();
  AddsCalling::ShowRewardedVideoAd(
      quillora::Placeholders::Reward, "RewardBar",
      [this, alive] {
        if (!alive.expired()) RewardComplete();
      },
      nullptr);
}

void RewardBar::RewardComplete() {
  // One reward per bar, however often the completion arrives.
  if (paid_) return;
  paid_ = true;
  UIManager* ui = UIManager::Instance;
  if (ui && ui->RewardBar_) ui->RewardBar_->SetActive(false);
  if (RewardXButton) RewardXButton->interactable = false;
  if (ui && ui->NoThanksButton) ui->NoThanksButton->interactable = false;
  const int multiplier = Multiplier();
  // Twelve vehicles with the highlight on cell 2 (multiplier 4) pay 48.
  const int amount = GamePlayManager::currentTotalVehicles * multiplier;
  if (rwardBarCashText) rwardBarCashText->SetText(std::to_string(amount));
  if (SoundController* s = SoundController::instance) s->CashScatteringSound();
  // Stored now, as the other hand-overs do; the fly-in only counts the label up to it.
  UserData::coins += amount;
  engine::PlayerPrefs::SetInt(UserData::prefs_coins, UserData::coins);
  engine::PlayerPrefs::Save();
  // Must follow the credit: UIManager's landing callback counts from coins minus reward up to
  // coins.
  if (ui && ui->movingCash) ui->movingCash->SpawnCoins(amount);
  world()
      .tweens()
      .DelayedCall(3.0f,
                   [] {
                     // The instance is looked up when the call fires, not held over the three
                     // seconds.
                     if (UIManager* u = UIManager::Instance) u->NextLevel();
                   })
      .SetTarget(this);
  engine::LogInfo("RewardXValue    " + std::to_string(multiplier));
}

void RewardBar::OnCloned(const engine::CloneMap& map) {
  for (engine::Image*& image : DullShapes) map.Remap(image);
  for (engine::Image*& image : SelectionOutline) map.Remap(image);
  map.Remap(RewardXButton);
  map.Remap(buttonText);
  map.Remap(rwardBarCashText);
  // The clone begins with an empty handle; its own OnEnable fills it.
  barRoutine = {};
}

}  // namespace game
