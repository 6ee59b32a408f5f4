#pragma once
// The first collider a ray meets.

#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"

namespace engine {

class BoxCollider;

struct RaycastHit {
  BoxCollider* collider = nullptr;
  GameObject* gameObject = nullptr;
  glm::vec3 point{0.0f};   // where the ray enters the collider's footprint, at the ray's height
  glm::vec3 normal{0.0f};  // outward normal of the side it entered, on the ground plane
  float distance = 0.0f;   // from the ray's origin to point
};

}  // namespace engine
