#pragma once
// On the root of the game's own rating dialog: when the root is switched on, it opens the layout
// for the screen's orientation and the configured design ("ReviewDialogType" 1: the star design,
// anything else the review-button design).

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

namespace game {

class RateUsOrientationManager : public engine::Component {
 public:
  engine::GameObject* PortraitDialogType1 = nullptr;
  engine::GameObject* LandscapeDialogType1 = nullptr;
  engine::GameObject* PortraitDialogType2 = nullptr;
  engine::GameObject* LandscapeDialogType2 = nullptr;

  // The layout that opens now.
  engine::GameObject* Choose() const;

 protected:
  void OnEnable() override;
};

}  // namespace game
