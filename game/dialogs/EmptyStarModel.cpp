/*
 * Passes a tap on one empty star, with its number, to the rating dialog's manager.
 */
#include "game/dialogs/EmptyStarModel.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/dialogs/RateUSManager.h"

namespace game {

void EmptyStarModel::OnEnable() {
  if (engine::Button* button = gameObject().GetComponent<engine::Button>()) {
    button->onClick.AddListener([this] { onRateClicked(); });
  }
}

void EmptyStarModel::OnDisable() {
  // Clears every click listener on the button, so repeated openings do not stack taps.
  if (engine::Button* button = gameObject().GetComponent<engine::Button>()) button->onClick.RemoveAllListeners();
}

void EmptyStarModel::onRateClicked() {
  if (manager) manager->onRateClicked(currentIndex);
}

}  // namespace game
