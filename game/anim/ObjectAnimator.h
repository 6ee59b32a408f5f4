#pragma once
// Moves, turns and scales a list of objects, one after the other: each object is moved, then
// turned, then scaled, every step waiting for the one before to end.

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/routine/Routine.h"

namespace game {

class ObjectAnimator : public engine::Component {
 public:
  std::vector<engine::GameObject*> targetObjects;
  float moveDuration = 1.0f;
  glm::vec3 targetPosition{5.0f, 0.0f, 0.0f};  // world position
  float rotateDuration = 1.0f;
  glm::vec3 targetRotation{0.0f, 0.0f, 180.0f};  // world Euler angles, degrees
  float scaleDuration = 1.0f;
  glm::vec3 targetScale{2.0f, 2.0f, 2.0f};

  void TriggerAnimations();
  void SetTargetPosition(const glm::vec3& position) { targetPosition = position; }
  void SetTargetRotation(const glm::vec3& rotation) { targetRotation = rotation; }
  void SetTargetScale(const glm::vec3& scale) { targetScale = scale; }

 protected:
  void OnCloned(const engine::CloneMap& map) override;

 private:
  engine::Routine Animate();
};

}  // namespace game
