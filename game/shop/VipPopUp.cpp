/*
 * Shows the pop-up object when the button is pressed, and does nothing if it is unset or already
 * showing.
 */
#include "game/shop/VipPopUp.h"

#include "engine/core/GameObject.h"
#include "game/gameplay/GameConstant.h"

namespace game {

void VipPopUp::ButtonPressed() {
  if (!popUpScript || popUpScript->ActiveSelf()) return;
  // Cleared before the activation, so that code run by it already sees the new value.
  GameConstant::popUpRandom = false;
  popUpScript->SetActive(true);
}

}  // namespace game
