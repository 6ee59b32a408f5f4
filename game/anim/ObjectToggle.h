#pragma once
// Blinks an object: every `toggleInterval` seconds of game time it is shown if hidden and hidden
// if shown. On the game clock, so it all but stops while the game is paused.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/routine/Routine.h"

namespace game {

class ObjectToggle : public engine::Component {
 public:
  engine::GameObject* targetObject = nullptr;  // nothing flips while it is not set
  float toggleInterval = 2.0f;                 // seconds of game time; default 2

 protected:
  void Start() override;
  void OnCloned(const engine::CloneMap& map) override;

 private:
  engine::Routine Toggle();
};

}  // namespace game
