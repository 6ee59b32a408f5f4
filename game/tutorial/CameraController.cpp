/*
 * Tweens the main camera's orthographic size once the level is placed, or at once when there is no
 * level to wait for.
 */
#include "game/tutorial/CameraController.h"

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "game/gameplay/LevelController.h"

namespace game {

void CameraController::Start() {
  const LevelController* level = LevelController::Instance;
  if (!level || level->currentLevel) {
    Zoom();
    return;
  }
  // `self` is a parameter and not a capture: the coroutine keeps its parameters, while the lambda
  // itself is gone once Start returns.
  auto afterPlacement = [](CameraController* self) -> engine::Routine {
    // Also ends when the level controller goes away, so the wait cannot outlast it.
    co_await engine::WaitUntil{[] { return !LevelController::Instance || LevelController::Instance->currentLevel; }};
    self->Zoom();
  };
  StartRoutine(afterPlacement(this));
}

void CameraController::Zoom() {
  engine::Camera* camera = engine::Camera::Main(world());
  if (!camera) return;
  // Targeted at the camera component: the tween goes with the camera when the scene does.
  const engine::Component* target = camera;
  float to = targetOrthographicSize;
  if (endOnFraming) {
    // The framing becomes the goal before the size is widened: a framing of 10 starts at 13 and
    // eases back to 10.
    to = camera->orthographicSize;
    camera->orthographicSize = to * startWider;
  }
  world()
      .tweens()
      .To([camera] { return camera->orthographicSize; },
          [camera](const float& size) { camera->orthographicSize = size; }, to, duration, target)
      .SetEase(engine::Ease::InOutSine);
}

}  // namespace game
