/*
 * Plays the coin's exit as two chained tweens, a quarter-second local move to the given point and
 * then a quarter-second fade of the sprite's alpha, and destroys the object when the last one
 * completes.
 */
#include "game/gameplay/CoinMovement.h"

#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/flow/SoundController.h"

namespace game {

void CoinMovement::ParentRotation(const glm::vec3& startPos) {
  const glm::vec3 e = transform().LocalEulerAngles();
  // Only x is replaced; the y and z angles the coin already had are kept.
  transform().SetLocalEulerAngles({90.0f, e.y, e.z});
  if (SoundController::instance) SoundController::instance->CoinPickSound();
  engine::Transform* t = &transform();
  engine::SpriteRenderer* sprite = gameObject().GetComponent<engine::SpriteRenderer>();
  engine::GameObject* self = &gameObject();
  engine::World* w = &world();
  auto fly = w->tweens().To([t] { return t->LocalPosition(); }, [t](const glm::vec3& p) { t->SetLocalPosition(p); },
                            startPos, 0.25f, t);
  fly.SetEase(engine::Ease::InOutSine).OnComplete([w, self, sprite] {
    auto destroy = [w, self] { w->Destroy(*self); };
    // Without a sprite there is nothing to fade, so the object goes as soon as the move ends.
    if (!sprite) {
      destroy();
      return;
    }
    w->tweens()
        .To([sprite] { return sprite->color.w; }, [sprite](const float& a) { sprite->color.w = a; }, 0.0f, 0.25f,
            sprite)
        .OnComplete(destroy);
  });
}

}  // namespace game
