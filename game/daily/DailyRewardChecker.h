#pragma once
// Offers the daily-reward window only on coming back to the menu from a level, never on the first
// visit after a launch.

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

namespace game {

class DailyRewardChecker : public engine::Component {
 public:
  // Held as a reference that notices the window going first when the scene is torn down.
  engine::ObjectRef<engine::GameObject> DailyRewardMainObj;

 protected:
  void Start() override;
  void OnDisable() override;
};

}  // namespace game
