#pragma once
// A scene-configured animation of one UI object: any mix of position, rotation, scale, fade,
// shake and fill channels, each switched on by its flag, started when the component is enabled.
// Position, rotation, scale and fade run on real time (they go on while the game is paused);
// position, rotation and fade use `ease`, scale the library's default ease.

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"
#include "engine/tween/RotateMode.h"
#include "engine/ui/Image.h"

namespace game {

class TweenManager : public engine::Component {
 public:
  // position (anchored position of the object's rect)
  bool isPosition = false;
  bool isX = false;
  float startX = 0.0f;
  float endX = 0.0f;
  bool isY = false;
  float startY = 0.0f;
  float endY = 0.0f;
  float positionDelay = 0.0f;
  engine::LoopType PositionLoopType = engine::LoopType::Restart;
  bool isLoopable = false;
  // rotation (local Euler angles, degrees)
  bool isRotation = false;
  bool isRX = false;
  float startRX = 0.0f;
  float endRX = 0.0f;
  bool isRY = false;
  float startRY = 0.0f;
  float endRY = 0.0f;
  bool isRZ = false;
  float startRZ = 0.0f;
  float endRZ = 0.0f;
  engine::RotateMode rotateMode = engine::RotateMode::Fast;
  float RotationDelay = 0.0f;  // kept for the scene; the rotation waits `positionDelay`
  engine::LoopType rotateLooptype = engine::LoopType::Restart;
  bool isRotationLoopable = false;
  // scale
  bool isScale = false;
  float startScale = 2.0f;
  float endScale = 1.0f;
  float delayDuration = 0.0f;
  bool isScaleLoop = false;
  engine::LoopType scaleLoopType = engine::LoopType::Yoyo;
  // fade
  bool isFade = false;
  float startFadeVal = 1.0f;
  float endFadeVal = 0.0f;
  float fadeDaly = 0.0f;
  engine::LoopType fadeLoopType = engine::LoopType::Yoyo;
  bool isLoop = false;
  bool isChild = false;  // child images (same loops) and child texts (one pass) fade too
  // shake (anchored position)
  bool isShake = false;
  float strength = 0.0f;
  float shakeDuration = 0.0f;
  // fill
  bool isImageFilled = false;
  engine::Image* Fillimage = nullptr;  // null: the object's own image
  float startFillValue = 0.0f;
  float EndFillValue = 1.0f;
  engine::Ease imageFillEase = engine::Ease::Linear;
  engine::LoopType ImageFillLoopType = engine::LoopType::Restart;
  int ImageFillLoopNubmer = 1;
  // star particles: the first whose switch is set is shown after the shake step
  engine::GameObject* staroneparticle = nullptr;
  engine::GameObject* startwoparticle = nullptr;
  engine::GameObject* starthreeparticle = nullptr;
  bool isStaroneparticle = false;
  bool isStartwoparticle = false;
  bool isStarthreeparticle = false;
  // common
  float duration = 1.0f;
  engine::Ease ease = engine::Ease::Linear;
  bool playSound = false;
  bool playSoundOnStart = false;

 protected:
  void OnEnable() override;
  void OnCloned(const engine::CloneMap& map) override;

 private:
  void StartPosition();
  void StartRotation();
  void StartScale();
  void StartFade();
  void StartFill();
  // The shake (when isShake) and the star particle.
  void ShakeStep();
};

}  // namespace game
