#include "game/flow/ColourBlindMode.h"

#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"

namespace game {

void ColourBlindMode::Awake() {
  instance = this;
  // As with the other switches, 1 is on and anything else is off.
  colourBlind = engine::PlayerPrefs::GetInt(prefs_colourBlindMode, 0) == 1 ? 1 : 0;
  UpdateColourBlindImage();
}

void ColourBlindMode::UpdateColourBlindImage() {
  if (colourBlindOFF) colourBlindOFF->SetActive(colourBlind != 1);
}

void ColourBlindMode::setColourBlind() {
  colourBlind = colourBlind == 1 ? 0 : 1;
  UpdateColourBlindImage();
  engine::PlayerPrefs::SetInt(prefs_colourBlindMode, colourBlind);
}

}  // namespace game
