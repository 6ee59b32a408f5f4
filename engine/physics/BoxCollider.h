#pragma once
// A box-shaped collider: `center` and `size` in the object's local axes (width x, height y,
// length z). On the ground plane it is a rectangle that follows the object's position, yaw and
// lossy scale (pitch and roll do not tilt the footprint); its height range [bottom, top] decides
// which rays hit it.
//
// While the collider is enabled on an object that is active in a live scene, and the world has a
// PhysicsWorld, it has a footprint in that PhysicsWorld: it generates contacts and is hit by rays.
// Disabling it, deactivating or destroying its object removes the footprint at once; enabling it
// again restores it. An object with a Rigidbody moves with it; an object without one is a static
// collider that still follows its transform (sampled at each physics step).

#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace engine {

class PhysicsWorld;
namespace detail {
struct PhysicsBody;
struct SensorFixture;
}  // namespace detail

class BoxCollider : public Component {
 public:
  BoxCollider() = default;
  // Copies the settings (center, size, enabled), never the place in a physics world.
  BoxCollider(const BoxCollider& other);
  ~BoxCollider() override;

  glm::vec3 Center() const { return center_; }
  // Takes effect at once (rays and the next step see the new box).
  void SetCenter(const glm::vec3& center);
  glm::vec3 Size() const { return size_; }
  // Takes effect at once. Negative sizes count as their magnitude; a footprint never gets thinner
  // than a millimetre, so the physics engine always has an area to work with.
  void SetSize(const glm::vec3& size);

  // True while the collider has a footprint in a PhysicsWorld.
  bool IsSimulated() const { return physics_ != nullptr; }
  // Height range in the world as of the last physics step (or the last change of center or size).
  float Bottom() const { return bottom_; }
  float Top() const { return top_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsWorld;

  glm::vec3 center_{0.0f};  // default: the object's origin
  glm::vec3 size_{1.0f};    // default: a unit cube

  // Owned by the PhysicsWorld while simulated.
  PhysicsWorld* physics_ = nullptr;
  detail::PhysicsBody* body_ = nullptr;
  detail::SensorFixture* fixture_ = nullptr;
  // Order of first registration: sorts contacts and ties between ray hits deterministically.
  uint64_t serial_ = 0;
  // Changes whenever the collider gains or loses its footprint, so queued contacts from before
  // can tell they are stale.
  uint64_t generation_ = 0;
  float bottom_ = 0.0f;
  float top_ = 0.0f;
};

}  // namespace engine
