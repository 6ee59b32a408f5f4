#pragma once
// What the two coin fly-ins share: a burst of images out of one point that then fly to another,
// each removed with a coin sound when it arrives, and a pulse of the coin bar when the first one
// lands. MovingCash (level screen) and MovingCashDailyReward (main menu) decide what that first
// landing does.
//
// The effect only shows coins: a reward is credited and stored when it is earned, before the
// images start, because the next scene may open (or the app close) before any image lands.
//
// Positions. Objects under a canvas are placed by the canvas layout, not by their transforms, so
// for images under a canvas the start and end points are taken from the layout (measured at the
// canvas's reference resolution) and the images are moved by their local position, which the
// layout adds to where they stand. Objects outside any canvas use their world positions.
//
// Every tween of an image targets that image, and the pulse targets the coin bar: a scene change
// destroys them and drops whatever they still had to do.

#include <functional>
#include <memory>

#include "engine/core/CloneMap.h"
#include "engine/core/Component.h"
#include "engine/tween/Ease.h"

namespace engine {
class Camera;
class Canvas;
class GameObject;
}  // namespace engine

namespace game {

class CoinFlyIn : public engine::Component {
 public:
  enum class TweenEase {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
    Flash,
  };
  // The tweening library's ease of the same name; a value outside the list gives OutBounce.
  static engine::Ease GetEasingFunction(TweenEase type);

  engine::GameObject* Template = nullptr;        // the image to clone
  engine::GameObject* objectToFollow = nullptr;  // not used by the effect
  engine::GameObject* destination = nullptr;     // where the images fly
  float moveSpeed = 5.0f;                        // seconds of the flight to `destination`; default 5
  engine::GameObject* objectPosition = nullptr;  // where the images burst out
  engine::Camera* mainCamera = nullptr;          // not used by the effect
  engine::Canvas* overlayCanvas = nullptr;       // the images are cloned under it
  TweenEase easingType = TweenEase::OutBounce;   // ease of the flight; default OutBounce
  int numberOfCoins = 5;                         // images per fly-in, whatever the amount; default 5
  float spacing = 0.2f;                          // burst radius (canvas units under a canvas); default 0.2
  float delayBetweenCoins = 0.1f;                // stagger in seconds; default 0.1
  engine::GameObject* CashText = nullptr;        // not used by the effect
  engine::GameObject* movingCashParent = nullptr;  // parent of the flying images
  engine::GameObject* cashBar = nullptr;           // pulses when the first image lands

  static constexpr float kBarPulseScale = 1.15f;
  static constexpr float kBarPulseSeconds = 0.1f;
  static constexpr float kBurstSeconds = 0.1f;
  static constexpr float kFadeInSeconds = 0.01f;

 protected:
  // Flies `numberOfCoins` clones of `Template` (scaled to `imageScale` when it is above 0) and
  // calls `onFirstLanding` once, when the first of them arrives. Nothing flies and nothing is
  // called when there is no template or numberOfCoins <= 0.
  void Launch(float imageScale, std::function<void()> onFirstLanding);
  // Scales the coin bar up, calls `atPeak`, and scales it back; without a bar, calls at once.
  void PulseCashBar(std::function<void()> atPeak);

  void OnCloned(const engine::CloneMap& map) override;

 private:
  // Expires with this component, so an image still flying after the component went does not
  // reach into it. A clone gets its own.
  struct Alive {
    std::shared_ptr<bool> flag = std::make_shared<bool>(true);
    Alive() = default;
    Alive(const Alive&) : flag(std::make_shared<bool>(true)) {}
    Alive& operator=(const Alive&) { return *this; }
  };
  Alive alive_;
};

}  // namespace game
