#pragma once
// Which object a ray through the screen touches: the frontend turns a click into a ray
// (Camera::ScreenPointToRay) and asks which collider box it enters first. Pure geometry, no
// window and no physics world, so taps can be tested without either.

#include <optional>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/render/Camera.h"

namespace engine {

class BoxCollider;
class GameObject;

// A box in the world: its middle, half its extent along each of its own axes, and its rotation.
struct OrientedBox {
  glm::vec3 center{0.0f};
  glm::vec3 halfExtents{0.5f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

// The box of a collider in the world: its center and size scaled by the object's lossy scale,
// turned by the object's yaw only. The collider's footprint ignores pitch and roll (a wobbling
// vehicle keeps its place on the plane), so the pick does the same.
OrientedBox WorldBox(const BoxCollider& collider);

// Distance along the ray to where it enters the box; 0 when the ray starts inside; none when it
// misses or the box lies behind the origin. `ray.direction` need not be unit length (the distance
// is then in multiples of it).
std::optional<float> RayBoxDistance(const Ray& ray, const OrientedBox& box);

struct PickHit {
  GameObject* object = nullptr;
  float distance = 0.0f;
};

// The collider the ray enters first, among the enabled ones on active objects; ties keep the
// earlier one in the list, so the result does not depend on floating-point noise between equal
// boxes.
std::optional<PickHit> PickClosest(const Ray& ray, const std::vector<BoxCollider*>& colliders);

}  // namespace engine
