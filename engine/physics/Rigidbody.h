#pragma once
// Makes the colliders of its object move as one body on the ground plane: velocities, impulses,
// damping and constraints. Only the plane's degrees of freedom exist: x, z and the yaw about +y;
// the vertical component of every vector given here is ignored and reported as 0. There is no
// gravity.
//
// Constraints (see RigidbodyConstraints) are enforced by the physics step: frozen axes have no
// velocity, and a body frozen on the whole plane (FreezeAll, 126) takes its pose from the
// transform. A body that is not frozen writes its pose (x, z, yaw) back to the transform after each
// step, keeping the transform's height, pitch and roll; scripts may still move it by writing the
// transform, which teleports the body at the next step and keeps its velocity.
//
// The collider fixtures are sensors: bodies pass through each other and only report contacts, so
// an impulse makes a body slide freely until damping (drag) slows it.
//
// Without an enabled collider on its object the rigidbody is not simulated: it keeps its velocity
// (impulses and velocity changes still add to it) and hands it to the body when a collider appears.

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/RigidbodyConstraints.h"

namespace engine {

class PhysicsWorld;
namespace detail {
struct PhysicsBody;
}

class Rigidbody : public Component {
 public:
  Rigidbody() = default;
  // Copies the settings (constraints, mass, drag, angular drag, enabled), not the motion.
  Rigidbody(const Rigidbody& other);
  ~Rigidbody() override;

  int Constraints() const { return constraints_; }
  // Zeroes the velocity along axes that become frozen, at once.
  void SetConstraints(int constraints);
  bool IsFrozen() const;  // frozen on the whole ground plane: the pose comes from the transform

  float Mass() const { return mass_; }
  void SetMass(float mass);  // default 1; a non-positive mass is refused with a logged error
  // Linear damping per second (default 0: a shoved body keeps sliding). Velocity shrinks by
  // 1 / (1 + step × drag) per step.
  float Drag() const { return drag_; }
  void SetDrag(float drag);
  // Angular damping per second, same law (default 0.05).
  float AngularDrag() const { return angularDrag_; }
  void SetAngularDrag(float angularDrag);

  // World-space velocity in units per second (y is always 0).
  glm::vec3 Velocity() const;
  void SetVelocity(const glm::vec3& velocity);
  // Radians per second about +y, in the game's yaw sense (positive turns forward towards +x).
  glm::vec3 AngularVelocity() const;
  void SetAngularVelocity(const glm::vec3& angularVelocity);

  // Frozen axes ignore their part of the force. Force and Acceleration act during the next step.
  void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);

  bool IsSimulated() const { return body_ != nullptr; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsWorld;
  glm::vec3 FreeAxes(const glm::vec3& v) const;  // v with frozen components zeroed

  int constraints_ = RigidbodyConstraints::None;
  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  // The motion while not simulated; the body holds it while simulated.
  glm::vec3 velocity_{0.0f};
  float angularVelocity_ = 0.0f;
  // Force and Acceleration wait here for the next step, which masks them with the constraints of
  // that moment.
  glm::vec3 pendingForce_{0.0f};

  PhysicsWorld* physics_ = nullptr;      // registered with this world (enabled and active)
  detail::PhysicsBody* body_ = nullptr;  // the simulated body of its object, if it has colliders
};

}  // namespace engine
