#include "game/anim/ObjectAnimator.h"

#include <memory>

#include "engine/core/CloneMap.h"
#include "engine/core/World.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"

namespace game {

namespace {

// Until the tween has ended or was killed (a killed tween never completes: the run goes on).
engine::WaitUntil Finished(engine::Tween tween) {
  auto over = std::make_shared<bool>(false);
  tween.OnKill([over] { *over = true; });
  return engine::WaitUntil{[over] { return *over; }};
}

}  // namespace

void ObjectAnimator::TriggerAnimations() { StartRoutine(Animate()); }

void ObjectAnimator::OnCloned(const engine::CloneMap& map) {
  for (engine::GameObject*& o : targetObjects) map.Remap(o);
}

engine::Routine ObjectAnimator::Animate() {
  // The targets as they are now: a later change of the list does not touch this run.
  const std::vector<engine::GameObject*> targets = targetObjects;
  for (engine::GameObject* target : targets) {
    if (!target || target->IsDestroyed()) continue;
    engine::Transform& t = target->transform();
    co_await Finished(engine::Move(world().tweens(), t, targetPosition, moveDuration));
    co_await Finished(engine::Rotate(world().tweens(), t, targetRotation, rotateDuration));
    co_await Finished(engine::Scale(world().tweens(), t, targetScale, scaleDuration));
  }
}

}  // namespace game
