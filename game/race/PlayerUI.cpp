/*
 * Writes one racer's figures into the widgets of a standings row and skips each widget whose
 * pointer is null, so a partly wired row still works.
 */
#include "game/race/PlayerUI.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/race/RaceManager.h"

namespace game {

void PlayerUI::SetName(const std::string& name) {
  if (playerNameText) playerNameText->SetText(name);
}

void PlayerUI::SetProgress(float currentLevel) {
  const int total = RaceManager::MaxRaceLevels();
  // Opponents advance by fractions, so 3.98 shows as 3/30 and fills the bar to 3: a level counts
  // once it is complete.
  const float whole = std::floor(currentLevel);
  if (playerLevelText) playerLevelText->SetText(std::to_string(static_cast<int>(whole)) + "/" + std::to_string(total));
  if (playerProgressSlider) {
    playerProgressSlider->SetMaxValue(static_cast<float>(total));
    playerProgressSlider->SetValue(whole);
  }
}

void PlayerUI::setParticle(bool Active) {
  if (particle) particle->SetActive(Active);
}

void PlayerUI::Hide() {
  SetName("");
  if (playerLevelText) playerLevelText->SetText("");
  if (playerProgressSlider) playerProgressSlider->SetValue(0.0f);
  setParticle(false);
}

}  // namespace game
