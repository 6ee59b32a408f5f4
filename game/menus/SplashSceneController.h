#pragma once
// The start scene's loading screen: a percentage and a bar that fill over durationInSeconds of
// game time, and the logo that appears a second (real time) after the scene starts. Purely
// cosmetic: when the start scene ends is the SDK's decision, not this bar's.

#include <string>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

class SplashSceneController : public engine::Component {
 public:
  engine::Text* loadingText = nullptr;       // "{0}%"
  engine::Image* loadingFillerBar = nullptr;  // its fillAmount is the progress
  float durationInSeconds = 2.0f;            // default 2
  engine::GameObject* LogoArea = nullptr;

  // "{0}%" of timer / duration × 100, rounded to the nearest integer with halves to even.
  static std::string PercentText(float timer, float duration);

 protected:
  void Awake() override;
  void Start() override;

 private:
  engine::Routine ShowLogo();
  engine::Routine Fill();
};

}  // namespace game
