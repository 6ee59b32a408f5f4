#pragma once
// Decides, as the start scene opens, which scene the SDK hands over to: the very first launch goes
// straight into level 1 ("GameScene"), every later one to the main menu. It only writes the
// scene's name; the SDK's start-up does the switch.

#include <cstdint>

#include "engine/core/Component.h"

namespace game {

class SceneDecide : public engine::Component {
 public:
  static inline SceneDecide* instance = nullptr;  // the first one created

  // 1 once the game has been opened before (stored as "FirstTimeGameOpen"); default 0.
  int32_t firstTimeGameOpen = 0;

  // Sets the SDK's next scene from firstTimeGameOpen, marking the first launch as done.
  void SceneSwitch();

  ~SceneDecide() override;

 protected:
  // At creation, so the name is written before the SDK's start reads it.
  void Awake() override;
};

}  // namespace game
