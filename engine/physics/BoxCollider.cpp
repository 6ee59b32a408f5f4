#include "engine/physics/BoxCollider.h"

#include "engine/physics/PhysicsWorld.h"

namespace engine {

BoxCollider::BoxCollider(const BoxCollider& other)
    : Component(other), center_(other.center_), size_(other.size_) {}

BoxCollider::~BoxCollider() {
  // The world always disables a component before freeing it; this only covers a collider freed
  // some other way while it still had a footprint.
  if (physics_) physics_->Detach(*this);
}

void BoxCollider::SetCenter(const glm::vec3& center) {
  center_ = center;
  if (physics_) physics_->Refit(*this);
}

void BoxCollider::SetSize(const glm::vec3& size) {
  size_ = size;
  if (physics_) physics_->Refit(*this);
}

void BoxCollider::OnEnable() {
  if (PhysicsWorld* physics = PhysicsWorld::Find(world())) physics->Attach(*this);
}

void BoxCollider::OnDisable() {
  if (physics_) physics_->Detach(*this);
}

void BoxCollider::OnDestroy() {
  if (physics_) physics_->Detach(*this);
}

}  // namespace engine
