#pragma once
// A board's intro: every car grows from nothing, one after the other, each with a "Panel Pop" as
// it lands, and the board takes no input until the last one is on its way. It plays when its
// object starts; while a first-use banner or the offer pop-up covers the board the level keeps the
// object inactive (cars scaled to nothing) and whatever closes the last overlay activates it.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Ease.h"

namespace game {

class CarAnimation : public engine::Component {
 public:
  float individualAnimationDuration = 2.0f;  // seconds one car takes to grow; default 2
  float totalDuration = 1.0f;                // seconds from the first car's start to input; default 1
  engine::Ease easeType = engine::Ease::OutElastic;
  std::vector<engine::Transform*> cars;

  // Every car to nothing in 0.01 s: the board under a banner shows no cars.
  void carScaleZero();

  // Activates the intro of the board being played (its level data's intro object). False when
  // there is no board or it has no intro.
  static bool ActivateBoardIntro();

 protected:
  void Start() override;
  void OnCloned(const engine::CloneMap& map) override;

 private:
  engine::Routine PlayIntro();
};

}  // namespace game
