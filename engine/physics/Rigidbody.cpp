/*
 * Keeps an object's ground-plane motion in one of two places: velocity_ and angularVelocity_ while
 * body_ is null, the simulated body otherwise. The getters and setters choose between them, and
 * velocity writes are masked by the constraints first. Mass and damping are stored here and also
 * passed to a body that exists. Enabling registers with the world's PhysicsWorld, if it has one;
 * disabling or destruction detaches again.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/log/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/PhysicsBody.h"
#include "engine/physics/detail/Plane.h"
#include "engine/physics/detail/SensorBody.h"

namespace engine {

// physics_ and body_ stay null in the copy, which must register for itself through OnEnable.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Component(other),
      constraints_(other.constraints_),
      mass_(other.mass_),
      drag_(other.drag_),
      angularDrag_(other.angularDrag_) {}

Rigidbody::~Rigidbody() {
  if (physics_) physics_->DetachRigidbody(*this);
}

void Rigidbody::OnEnable() {
  if (PhysicsWorld* physics = PhysicsWorld::Find(world())) physics->AttachRigidbody(*this);
}

void Rigidbody::OnDisable() {
  if (physics_) physics_->DetachRigidbody(*this);
}

void Rigidbody::OnDestroy() {
  if (physics_) physics_->DetachRigidbody(*this);
}

bool Rigidbody::IsFrozen() const {
  // All three plane flags must be set: 126 & 42 is 42, so frozen; 10 & 42 is 10, so not.
  return (constraints_ & RigidbodyConstraints::FreezePlane) == RigidbodyConstraints::FreezePlane;
}

glm::vec3 Rigidbody::FreeAxes(const glm::vec3& v) const {
  return {(constraints_ & RigidbodyConstraints::FreezePositionX) ? 0.0f : v.x, 0.0f,
          (constraints_ & RigidbodyConstraints::FreezePositionZ) ? 0.0f : v.z};
}

void Rigidbody::SetConstraints(int constraints) {
  constraints_ = constraints;
  // Writing the current motion back through the setters applies the new mask, so constraints_ must
  // be assigned first.
  SetVelocity(Velocity());
  SetAngularVelocity(AngularVelocity());
}

void Rigidbody::SetMass(float mass) {
  // Written as a negation so that NaN is refused too.
  if (!(mass > 0.0f)) {
    LogError("Rigidbody mass must be positive; keeping " + std::to_string(mass_));
    return;
  }
  mass_ = mass;
  if (body_) physics_->ApplyMass(*body_);
}

void Rigidbody::SetDrag(float drag) {
  drag_ = drag > 0.0f ? drag : 0.0f;
  if (body_) body_->body->SetLinearDamping(drag_);
}

void Rigidbody::SetAngularDrag(float angularDrag) {
  angularDrag_ = angularDrag > 0.0f ? angularDrag : 0.0f;
  if (body_) body_->body->SetAngularDamping(angularDrag_);
}

glm::vec3 Rigidbody::Velocity() const {
  if (!body_) return velocity_;
  const b2Vec2 v = body_->body->GetLinearVelocity();
  return {v.x, 0.0f, v.y};
}

void Rigidbody::SetVelocity(const glm::vec3& velocity) {
  const glm::vec3 v = FreeAxes(velocity);
  if (body_) {
    body_->body->SetLinearVelocity(detail::ToPlane(v));
  } else {
    velocity_ = v;
  }
}

glm::vec3 Rigidbody::AngularVelocity() const {
  if (!body_) return {0.0f, angularVelocity_, 0.0f};
  // The plane's angle runs against yaw: a body spinning at 2 reads as -2.
  return {0.0f, detail::YawOfAngle(body_->body->GetAngularVelocity()), 0.0f};
}

void Rigidbody::SetAngularVelocity(const glm::vec3& angularVelocity) {
  const float w = (constraints_ & RigidbodyConstraints::FreezeRotationY) ? 0.0f : angularVelocity.y;
  if (body_) {
    body_->body->SetAngularVelocity(detail::AngleOfYaw(w));
  } else {
    angularVelocity_ = w;
  }
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
  const glm::vec3 f = FreeAxes(force);
  switch (mode) {
    // The next step adds force / mass × step time to the velocity. An unsimulated body has no
    // step to act in.
    case ForceMode::Force:
      if (body_) pendingForce_ += f;
      break;
    case ForceMode::Acceleration:
      // Scaled by the mass at the time of the call: acceleration 3 at mass 2 queues a force of 6.
      if (body_) pendingForce_ += f * mass_;
      break;
    case ForceMode::Impulse:
      // Takes effect at once, simulated or not: impulse 6 at mass 2 adds 3.
      SetVelocity(Velocity() + f / mass_);
      break;
    case ForceMode::VelocityChange:
      SetVelocity(Velocity() + f);
      break;
  }
}

}  // namespace engine
