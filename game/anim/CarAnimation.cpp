#include "game/anim/CarAnimation.h"

#include <glm/vec3.hpp>

#include "engine/audio/AudioManager.h"
#include "engine/core/CloneMap.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/effects/Animation.h"
#include "engine/log/Log.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "game/gameplay/GamePlayManager.h"
#include "game/gameplay/LevelController.h"
#include "game/gameplay/LevelData.h"

namespace game {

void CarAnimation::carScaleZero() {
  // A board still waiting in its template has no world to tween in: set the scale directly.
  for (engine::Transform* car : cars) {
    if (!car) continue;
    if (gameObject().IsLive()) {
      engine::Scale(world().tweens(), *car, 0.0f, 0.01f);
    } else {
      car->SetLocalScale(glm::vec3(0.0f));
    }
  }
}

bool CarAnimation::ActivateBoardIntro() {
  LevelController* lc = LevelController::Instance;
  if (!lc || !lc->currentLevel) return false;
  const LevelData* data = lc->currentLevel->GetComponent<LevelData>();
  if (!data || !data->carAnimation) return false;
  data->carAnimation->gameObject().SetActive(true);
  return true;
}

void CarAnimation::Start() { StartRoutine(PlayIntro()); }

void CarAnimation::OnCloned(const engine::CloneMap& map) {
  for (engine::Transform*& car : cars) map.Remap(car);
}

engine::Routine CarAnimation::PlayIntro() {
  carScaleZero();
  if (GamePlayManager* gpm = GamePlayManager::Instance) gpm->isTouchActive = false;
  // Each car waits its share of the whole; with no cars there is nothing to wait for.
  const float gap = cars.empty() ? 0.0f : totalDuration / static_cast<float>(cars.size());
  for (engine::Transform* car : cars) {
    if (car) {
      engine::Transform* landed = car;
      engine::Scale(world().tweens(), *car, 1.0f, individualAnimationDuration)
          .SetEase(easeType)
          .From(glm::vec3(0.0f))  // from nothing, whatever the 0.01 s shrink reached meanwhile
          .OnComplete([landed] {
            engine::AudioManager::Play("Panel Pop", 0.25f, 1.0f, 128, false);
            // The car's own (idle) animation sits on its body.
            if (auto* idle = landed->gameObject().GetComponentInChildren<engine::Animation>(true)) idle->SetEnabled(true);
          });
    }
    co_await engine::WaitSeconds{gap};
  }
  if (GamePlayManager* gpm = GamePlayManager::Instance) gpm->isTouchActive = true;
  engine::LogInfo("All car animations complete. Perform additional task here.");
}

}  // namespace game
