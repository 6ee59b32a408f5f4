/*
 * Shows the reward object at start if comingBackFromGamePlay is set, without clearing that flag,
 * and hides it on disable.
 */
#include "game/daily/DailyRewardChecker.h"

#include "engine/core/GameObject.h"
#include "game/gameplay/GameConstant.h"

namespace game {

void DailyRewardChecker::Start() {
  if (GameConstant::comingBackFromGamePlay && DailyRewardMainObj) DailyRewardMainObj->SetActive(true);
}

void DailyRewardChecker::OnDisable() {
  if (DailyRewardMainObj) DailyRewardMainObj->SetActive(false);
}

}  // namespace game
