#include "game/gameplay/LevelData.h"

#include "engine/core/GameObject.h"
#include "game/anim/CarAnimation.h"
#include "game/gameplay/GameConstant.h"
#include "game/gameplay/LevelController.h"
#include "game/gameplay/WalkingPeople.h"

namespace game {

void LevelData::Start() {
  // While a banner or the pop-up covers the board, its intro waits (cars scaled to nothing, the
  // intro object inactive, so it has not started) until whatever closes the overlay activates it.
  // The intro belongs to a level being played. A board placed without the level flow, or a tool
  // that plays a chosen board (sim, screenshots, the solver's timings), plays it as a puzzle from
  // its first frame: no intro.
  const LevelController* lc = LevelController::Instance;
  if (carAnimation && (!lc || !lc->addressOverride.empty() || !withIntro)) {
    carAnimation->gameObject().SetActive(false);
  } else if (GameConstant::FUTshowing && carAnimation) {
    carAnimation->carScaleZero();
    carAnimation->gameObject().SetActive(false);
  }
  for (WalkingPeople* p : walkingPeoples) {
    if (p) p->gameObject().SetActive(walkingPeople);
  }
}

}  // namespace game
