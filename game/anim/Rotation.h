#pragma once
// Spins its object about its own forward axis at a steady rate of game time.

#include "engine/core/Component.h"

namespace game {

class Rotation : public engine::Component {
 public:
  float rotateSpeed = -5.0f;  // degrees per second; negative turns clockwise seen from the front

 protected:
  void Update() override;
};

}  // namespace game
