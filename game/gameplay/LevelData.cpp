#include "game/gameplay/LevelData.h"

#include "engine/core/GameObject.h"
#include "game/gameplay/GameConstant.h"
#include "game/gameplay/WalkingPeople.h"

namespace game {

void LevelData::Start() {
  // While a banner or the pop-up covers the board, its intro waits (scaled to nothing, hidden)
  // until whatever closes the overlay brings it back.
  if (GameConstant::FUTshowing && carAnimation) {
    carAnimation->transform().SetLocalScale({0.0f, 0.0f, 0.0f});
    carAnimation->gameObject().SetActive(false);
  }
  for (WalkingPeople* p : walkingPeoples) {
    if (p) p->gameObject().SetActive(walkingPeople);
  }
}

}  // namespace game
