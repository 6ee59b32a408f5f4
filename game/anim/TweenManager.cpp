/*
 * Starts the effects chosen by its switches each time the component is enabled: move, turn, scale,
 * fade, shake and fill. Each effect first writes its start value and then tweens to its end value,
 * except the shake, which works around the current position. Several effects can run together and
 * share one duration. The scale effect also leads on to ShakeStep, which can show a star as well
 * as shake.
 */
#include "game/anim/TweenManager.h"

#include <glm/vec2.hpp>

#include "engine/core/CloneMap.h"
#include "engine/core/World.h"
#include "engine/math/Rotation.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"

namespace game {

namespace {

// Endless loops when asked, otherwise one pass.
int LoopsFor(bool endless) { return endless ? -1 : 1; }

}  // namespace

void TweenManager::OnEnable() {
  playSoundOnStart = true;
  engine::Tweens& tw = world().tweens();
  // The shake below loops without end with the rect as its target, so without this kill every new
  // enable would add another. It has to run before the effects start, or it would end the new
  // ones.
  if (auto* rect = gameObject().GetComponent<engine::RectTransform>()) tw.Kill(rect);
  if (isPosition) StartPosition();
  if (isRotation) StartRotation();
  if (isScale) StartScale();
  if (isFade) StartFade();
  if (isShake) ShakeStep();
  if (isImageFilled) StartFill();
}

void TweenManager::OnCloned(const engine::CloneMap& map) {
  map.Remap(Fillimage);
  map.Remap(staroneparticle);
  map.Remap(startwoparticle);
  map.Remap(starthreeparticle);
}

// An axis that is switched off keeps its present value at both ends. With only isX set, the rect
// at (10, 20), startX -300 and endX 0, it jumps to (-300, 20) at once, waits out the delay and
// moves to (0, 20).
void TweenManager::StartPosition() {
  auto* rect = gameObject().GetComponent<engine::RectTransform>();
  if (!rect) return;
  const glm::vec2 now = rect->anchoredPosition;
  rect->anchoredPosition = {isX ? startX : now.x, isY ? startY : now.y};
  const glm::vec2 to{isX ? endX : now.x, isY ? endY : now.y};
  engine::AnchoredPosition(world().tweens(), *rect, to, duration)
      .SetEase(ease)
      .SetDelay(positionDelay)
      .SetLoops(LoopsFor(isLoopable), PositionLoopType)
      .SetUpdate(true);
}

void TweenManager::StartRotation() {
  engine::Transform& t = transform();
  // Read before the start rotation is written, so the axes that are switched off hold the same
  // angle at both ends. The delay further down is the one the position effect uses.
  const glm::vec3 now = t.LocalEulerAngles();
  // The start is written as the Euler angles it names. (Stuffing the three numbers into a
  // quaternion's x, y, z with w = 0 gives a rotation that has nothing to do with them.)
  t.SetLocalRotation(engine::Euler(isRX ? startRX : now.x, isRY ? startRY : now.y, isRZ ? startRZ : now.z));
  const glm::vec3 to{isRX ? endRX : now.x, isRY ? endRY : now.y, isRZ ? endRZ : now.z};
  engine::LocalRotate(world().tweens(), t, to, duration, rotateMode)
      .SetEase(ease)
      .SetDelay(positionDelay)
      .SetLoops(LoopsFor(isRotationLoopable), rotateLooptype)
      .SetUpdate(true);
}

// A single pass ends in ShakeStep. An endless loop never completes, so with isScaleLoop set
// ShakeStep is not reached from here.
void TweenManager::StartScale() {
  engine::Transform& t = transform();
  t.SetLocalScale(glm::vec3(startScale));
  engine::Scale(world().tweens(), t, endScale, duration)
      .SetDelay(delayDuration)
      .SetLoops(LoopsFor(isScaleLoop), scaleLoopType)
      .SetUpdate(true)
      .OnComplete([this] { ShakeStep(); });
}

void TweenManager::StartFade() {
  engine::Tweens& tw = world().tweens();
  if (auto* image = gameObject().GetComponent<engine::Image>()) {
    image->SetAlpha(startFadeVal);
    engine::Fade(tw, *image, endFadeVal, duration)
        .SetEase(ease)
        .SetDelay(fadeDaly)
        .SetLoops(LoopsFor(isLoop), fadeLoopType)
        .SetUpdate(true);
  }
  if (!isChild) return;
  for (engine::Image* image : gameObject().GetComponentsInChildren<engine::Image>(true)) {
    // The search returns this object's own image too, which already has its fade from above; a
    // second one would compete for the same alpha.
    if (&image->gameObject() == &gameObject()) continue;
    image->SetAlpha(startFadeVal);
    engine::Fade(tw, *image, endFadeVal, duration).SetEase(ease).SetLoops(LoopsFor(isLoop), fadeLoopType).SetUpdate(true);
  }
  for (engine::Text* text : gameObject().GetComponentsInChildren<engine::Text>(true)) {
    if (&text->gameObject() == &gameObject()) continue;
    text->SetAlpha(startFadeVal);
    engine::Fade(tw, *text, endFadeVal, duration).SetEase(ease).SetUpdate(true);
  }
}

// Reached from OnEnable when isShake is set and from the end of the scale effect. The star part
// does not depend on isShake, so a scale effect can end by showing a star without any shake.
void TweenManager::ShakeStep() {
  if (isShake) {
    if (auto* rect = gameObject().GetComponent<engine::RectTransform>()) {
      engine::Tweens& tw = world().tweens();
      tw.Shake([rect] { return glm::vec3(rect->anchoredPosition, 0.0f); },
               [rect](const glm::vec3& v) { rect->anchoredPosition = {v.x, v.y}; }, shakeDuration,
               glm::vec3(strength, strength, 0.0f), 10, 90.0f, false, true, rect)
          .SetLoops(-1, engine::LoopType::Yoyo);
    }
  }
  // Only one star: the first whose switch is set.
  if (isStaroneparticle) {
    if (staroneparticle) staroneparticle->SetActive(true);
  } else if (isStartwoparticle) {
    if (startwoparticle) startwoparticle->SetActive(true);
  } else if (isStarthreeparticle) {
    if (starthreeparticle) starthreeparticle->SetActive(true);
  }
}

// Falls back to the object's own image. The loop count is passed on as set, without LoopsFor, so a
// fixed number of passes is possible here.
void TweenManager::StartFill() {
  engine::Image* image = Fillimage ? Fillimage : gameObject().GetComponent<engine::Image>();
  if (!image) return;
  image->fillAmount = startFillValue;
  engine::FillAmount(world().tweens(), *image, EndFillValue, duration)
      .SetEase(imageFillEase)
      .SetLoops(ImageFillLoopNubmer, ImageFillLoopType);
}

}  // namespace game
