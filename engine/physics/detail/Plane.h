#pragma once
// The mapping between the 3D world and Box2D's plane: (x, z) ↔ (x, y), yaw θ ↔ angle −θ.

#include <cmath>

#include <box2d/b2_math.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/math/Rotation.h"

namespace engine::detail {

inline b2Vec2 ToPlane(const glm::vec3& v) { return b2Vec2(v.x, v.z); }

// Yaw in radians of a world rotation, ignoring pitch and roll: the heading of its forward axis.
// With the forward axis (nearly) vertical the right axis gives the heading instead.
inline float YawOf(const glm::quat& rotation) {
  const glm::vec3 f = rotation * kForward;
  if (f.x * f.x + f.z * f.z > 1e-8f) return std::atan2(f.x, f.z);
  const glm::vec3 r = rotation * kRight;  // (cos θ, ·, −sin θ) for a yaw of θ
  return std::atan2(-r.z, r.x);
}

// Box2D's angle for a yaw, and back: a yaw of θ turns (0,0,1) into (sin θ, 0, cos θ), while a
// Box2D angle a turns (0,1) into (−sin a, cos a); hence a = −θ.
inline float AngleOfYaw(float yaw) { return -yaw; }
inline float YawOfAngle(float angle) { return -angle; }

}  // namespace engine::detail
