#pragma once
// A straight piece of road on the board, drawn under the vehicles. It carries no rules: vehicles
// follow their waypoints, and roads only show the player where those run.

#include <cmath>

#include <glm/trigonometric.hpp>
#include <glm/vec2.hpp>

#include "engine/core/Component.h"

namespace game {

class RoadSegment : public engine::Component {
 public:
  glm::vec2 center{0.0f};       // (x, z) on the board
  glm::vec2 size{4.0f, 10.0f};  // (width, length): across and along the road before the yaw
  float yaw = 0.0f;             // degrees; 0 runs the road along +z

  // Whether the board point (x, z) lies on this road, widened by `margin` on every side.
  bool Contains(const glm::vec2& point, float margin = 0.0f) const {
    return Contains(center, size, yaw, point, margin);
  }
  // The same for a road at `center` of `size` turned by `yaw`.
  static bool Contains(const glm::vec2& center, const glm::vec2& size, float yaw, const glm::vec2& point,
                       float margin = 0.0f) {
    // Into the road's own frame: yaw θ turns +z into (sin θ, cos θ) and +x into (cos θ, −sin θ).
    const float s = std::sin(glm::radians(yaw));
    const float c = std::cos(glm::radians(yaw));
    const glm::vec2 d = point - center;
    const float across = d.x * c - d.y * s;
    const float along = d.x * s + d.y * c;
    return std::abs(across) <= size.x * 0.5f + margin && std::abs(along) <= size.y * 0.5f + margin;
  }
};

}  // namespace game
