#pragma once
// The coin sprite that pops out of a vehicle leaving the board: it turns flat, flies back to a
// point behind the vehicle, fades out and removes itself.

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace game {

class CoinMovement : public engine::Component {
 public:
  bool canMove = false;  // kept for the template; the effect does not use these three
  glm::vec3 moveDirection{0.0f};
  float moveSpeed = 5.0f;

  void ParentRotation(const glm::vec3& startPos);
};

}  // namespace game
