#include "engine/render/Picking.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/math/Rotation.h"
#include "engine/physics/BoxCollider.h"

namespace engine {

OrientedBox WorldBox(const BoxCollider& collider) {
  const Transform& t = collider.transform();
  const glm::vec3 scale = glm::abs(t.LossyScale());
  // Yaw of the object's forward on the plane; a forward straight up or down keeps yaw 0.
  const glm::vec3 f = t.Forward();
  const float yaw = (std::abs(f.x) + std::abs(f.z) > 1e-6f) ? glm::degrees(std::atan2(f.x, f.z)) : 0.0f;
  OrientedBox box;
  box.rotation = AngleAxis(yaw, kUp);
  box.center = t.Position() + box.rotation * (collider.Center() * scale);
  box.halfExtents = glm::abs(collider.Size()) * scale * 0.5f;
  return box;
}

std::optional<float> RayBoxDistance(const Ray& ray, const OrientedBox& box) {
  // Into the box's frame, where it is axis-aligned around the origin; then the slab test.
  const glm::quat toBox = glm::inverse(box.rotation);
  const glm::vec3 origin = toBox * (ray.origin - box.center);
  const glm::vec3 dir = toBox * ray.direction;
  float enter = 0.0f;
  float exit = std::numeric_limits<float>::infinity();
  for (int axis = 0; axis < 3; ++axis) {
    const float h = box.halfExtents[axis];
    if (std::abs(dir[axis]) < 1e-12f) {
      // Parallel to this pair of faces: inside the slab or never.
      if (origin[axis] < -h || origin[axis] > h) return std::nullopt;
      continue;
    }
    float t0 = (-h - origin[axis]) / dir[axis];
    float t1 = (h - origin[axis]) / dir[axis];
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    exit = std::min(exit, t1);
    if (enter > exit) return std::nullopt;
  }
  return enter;
}

std::optional<PickHit> PickClosest(const Ray& ray, const std::vector<BoxCollider*>& colliders) {
  std::optional<PickHit> best;
  for (BoxCollider* c : colliders) {
    if (!c || !c->IsActiveAndEnabled() || c->IsDestroyed()) continue;
    GameObject& object = c->gameObject();
    const std::optional<float> d = RayBoxDistance(ray, WorldBox(*c));
    if (d && (!best || *d < best->distance)) best = PickHit{&object, *d};
  }
  return best;
}

}  // namespace engine
