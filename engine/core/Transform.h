#pragma once
// Position, rotation and scale of a game object, local to its parent and derived in the world.
// The hierarchy itself lives in GameObject; a Transform only knows its parent's transform.

#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace engine {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return *owner_; }
  Transform* Parent() const { return parent_; }

  glm::vec3 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    Touch();
  }
  glm::quat LocalRotation() const { return localRotation_; }
  void SetLocalRotation(const glm::quat& q);
  glm::vec3 LocalScale() const { return localScale_; }
  void SetLocalScale(const glm::vec3& s) {
    localScale_ = s;
    Touch();
  }
  glm::vec3 LocalEulerAngles() const;
  void SetLocalEulerAngles(const glm::vec3& degrees);

  glm::vec3 Position() const;
  void SetPosition(const glm::vec3& p);
  glm::quat Rotation() const;
  void SetRotation(const glm::quat& q);
  glm::vec3 EulerAngles() const;
  void SetEulerAngles(const glm::vec3& degrees);
  // The product of the scales up the hierarchy (exact without rotated non-uniform scales).
  glm::vec3 LossyScale() const;

  glm::vec3 Forward() const;  // +z of this object in the world
  glm::vec3 Right() const;    // +x
  glm::vec3 Up() const;       // +y

  glm::mat4 LocalToWorldMatrix() const;
  glm::vec3 TransformPoint(const glm::vec3& local) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
  glm::vec3 TransformDirection(const glm::vec3& local) const;
  glm::vec3 InverseTransformDirection(const glm::vec3& world) const;

  // Moves by `delta`, in world axes when `worldSpace`, else in this object's own axes.
  void Translate(const glm::vec3& delta, bool worldSpace = false);
  // Rotates by Euler angles about this object's own axes (or the world's).
  void Rotate(const glm::vec3& eulerDegrees, bool worldSpace = false);
  // Turns so that forward points at `target` (world position).
  void LookAt(const glm::vec3& target, const glm::vec3& worldUp = {0, 1, 0});

  // Copies the pose (used when cloning templates).
  void CopyLocalPose(const Transform& other);

  // A stamp that grows whenever this transform's world pose may have changed: the latest change
  // to it or to any of its parents, or a change of parent. Equal stamps: the same world pose (a
  // cache of a world pose can be kept against it).
  uint64_t ChangeStamp() const {
    uint64_t stamp = stamp_;
    for (const Transform* t = parent_; t; t = t->parent_) stamp = stamp > t->stamp_ ? stamp : t->stamp_;
    return stamp;
  }

 private:
  friend class GameObject;
  void Touch() { stamp_ = ++changes_; }
  // The world pose as the functions above compute it, worked out again only when the change
  // stamp has moved on (the same operations in the same order: the same values).
  struct WorldPose {
    uint64_t stamp = 0;  // 0: never worked out
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 lossyScale{1.0f};
  };
  const WorldPose& CurrentWorldPose() const;

  static inline uint64_t changes_ = 0;  // changes to any transform so far
  GameObject* owner_;
  Transform* parent_ = nullptr;
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
  uint64_t stamp_ = ++changes_;
  mutable WorldPose world_;
};

}  // namespace engine
