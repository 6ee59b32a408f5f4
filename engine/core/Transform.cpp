/*
 * Stores the local pose and derives the world pose through the chain of parents. World setters
 * convert their value into the parent's space and store it locally. Setters end in Touch(), whose
 * new stamp outdates the cached world pose of this transform and of those below it, without
 * visiting them.
 */
#include "engine/core/Transform.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/math/Rotation.h"

namespace engine {
namespace {

glm::vec3 SafeDivide(const glm::vec3& v, const glm::vec3& s) {
  // A zero scale has flattened the axis, so 0 stands in for a division that has no answer.
  auto div = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
  return {div(v.x, s.x), div(v.y, s.y), div(v.z, s.z)};
}

}  // namespace

void Transform::SetLocalRotation(const glm::quat& q) {
  localRotation_ = glm::normalize(q);
  Touch();
}

glm::vec3 Transform::LocalEulerAngles() const { return ToEuler(localRotation_); }

void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
  localRotation_ = Euler(degrees);
  Touch();
}

const Transform::WorldPose& Transform::CurrentWorldPose() const {
  const uint64_t stamp = ChangeStamp();
  // Stamps come from one growing counter, so a change higher up shows here: with own stamp 4 and
  // parent 7 the pose is kept under 7; moving the parent raises it to, say, 9 and forces a
  // rebuild. Real stamps start at 1, so the initial 0 never matches.
  if (world_.stamp != stamp) {
    if (parent_) {
      const WorldPose& up = parent_->CurrentWorldPose();
      world_.position = parent_->TransformPoint(localPosition_);
      // Normalized at each level so that rounding errors do not build up down a deep hierarchy.
      world_.rotation = glm::normalize(up.rotation * localRotation_);
      world_.lossyScale = up.lossyScale * localScale_;
    } else {
      world_.position = localPosition_;
      world_.rotation = localRotation_;
      world_.lossyScale = localScale_;
    }
    world_.stamp = stamp;
  }
  return world_;
}

glm::vec3 Transform::Position() const { return CurrentWorldPose().position; }

void Transform::SetPosition(const glm::vec3& p) {
  // Goes through the parent alone: this object's own rotation and scale do not affect where its
  // origin lies.
  localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
  Touch();
}

glm::quat Transform::Rotation() const { return CurrentWorldPose().rotation; }

void Transform::SetRotation(const glm::quat& q) {
  // World rotation is parent * local, so the parent's inverse must stand on the left.
  localRotation_ =
      parent_ ? glm::normalize(glm::inverse(parent_->Rotation()) * q) : glm::normalize(q);
  Touch();
}

glm::vec3 Transform::EulerAngles() const { return ToEuler(Rotation()); }

void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(Euler(degrees)); }

glm::vec3 Transform::LossyScale() const { return CurrentWorldPose().lossyScale; }

glm::vec3 Transform::Forward() const { return Rotation() * kForward; }
glm::vec3 Transform::Right() const { return Rotation() * kRight; }
glm::vec3 Transform::Up() const { return Rotation() * kUp; }

glm::mat4 Transform::LocalToWorldMatrix() const {
  glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) *
                    glm::mat4_cast(localRotation_) * glm::scale(glm::mat4(1.0f), localScale_);
  return parent_ ? parent_->LocalToWorldMatrix() * local : local;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
  // Scale, then rotate, then move: unrotated at x = 5 with scale 2, local x = 1 becomes 7.
  glm::vec3 p = localPosition_ + localRotation_ * (localScale_ * local);
  return parent_ ? parent_->TransformPoint(p) : p;
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
  // Undoes the steps in reverse, outermost parent first: 7 in the example above gives (7 - 5) / 2
  // = 1.
  glm::vec3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
  return SafeDivide(glm::inverse(localRotation_) * (p - localPosition_), localScale_);
}

glm::vec3 Transform::TransformDirection(const glm::vec3& local) const {
  // Scale and position are left out, so the length is kept.
  return Rotation() * local;
}

glm::vec3 Transform::InverseTransformDirection(const glm::vec3& world) const {
  return glm::inverse(Rotation()) * world;
}

void Transform::Translate(const glm::vec3& delta, bool worldSpace) {
  SetPosition(Position() + (worldSpace ? delta : TransformDirection(delta)));
}

void Transform::Rotate(const glm::vec3& eulerDegrees, bool worldSpace) {
  const glm::quat r = Euler(eulerDegrees);
  if (worldSpace) {
    // On the left the turn is about world axes; on the right, as below, about the object's own.
    SetRotation(r * Rotation());
  } else {
    localRotation_ = glm::normalize(localRotation_ * r);
    Touch();
  }
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
  const glm::vec3 dir = target - Position();
  // A target at this position gives no direction to face, so the rotation stays.
  if (glm::length(dir) < 1e-6f) return;
  SetRotation(LookRotation(dir, worldUp));
}

void Transform::CopyLocalPose(const Transform& other) {
  localPosition_ = other.localPosition_;
  localRotation_ = other.localRotation_;
  localScale_ = other.localScale_;
  Touch();
}

}  // namespace engine
