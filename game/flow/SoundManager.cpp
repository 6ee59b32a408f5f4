/*
 * Plays two effects from their own audio sources, skipping a source that is not set. Awake returns
 * straight after destroying a duplicate, so only the claimed instance is marked to outlive scene
 * loads.
 */
#include "game/flow/SoundManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/gameplay/UserData.h"

namespace game {

void SoundManager::Awake() {
  if (!ClaimInstance()) {
    world().Destroy(gameObject());
    return;
  }
  world().DontDestroyOnLoad(gameObject());
}

void SoundManager::PlayMultipleCoinCollectSound() {
  if (UserData::isSound && multipleCoinsSource) multipleCoinsSource->Play();
}

void SoundManager::PlayLevelCompleteSound() {
  if (UserData::isSound && levelCompleteSource) levelCompleteSource->Play();
}

}  // namespace game
