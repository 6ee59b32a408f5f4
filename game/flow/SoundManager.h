#pragma once
// A small player for two effects in its own sources (the coins of the result panel, the level
// complete fanfare). Lives for the whole run: the first one becomes the Instance and survives
// scene loads, later ones remove their object. Plays only while the player's "isSound" choice is on.

#include "engine/core/Component.h"
#include "engine/core/InstanceRegistry.h"

namespace engine {
class AudioSource;
}

namespace game {

class SoundManager : public engine::Component, public engine::InstanceRegistry<SoundManager> {
 public:
  engine::AudioSource* multipleCoinsSource = nullptr;
  engine::AudioSource* levelCompleteSource = nullptr;

  void PlayMultipleCoinCollectSound();
  void PlayLevelCompleteSound();

 protected:
  void Awake() override;
};

}  // namespace game
