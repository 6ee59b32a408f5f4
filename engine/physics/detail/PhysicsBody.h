#pragma once
// The body of one simulated object, with the transform pose it was last synchronised with.

#include <vector>

#include <glm/vec3.hpp>

namespace engine {

class BoxCollider;
class GameObject;
class Rigidbody;

namespace detail {

class SensorBody;

struct PhysicsBody {
  GameObject* object = nullptr;
  SensorBody* body = nullptr;
  Rigidbody* rigidbody = nullptr;       // null: a static collider
  std::vector<BoxCollider*> colliders;  // in attach order

  // The transform as last read (world position, yaw in radians, lossy scale). A transform that
  // still reads the same has not been moved by a script, so the body keeps its own pose.
  glm::vec3 position{0.0f};
  float yaw = 0.0f;
  glm::vec3 scale{1.0f};
  // The body's pose right after synchronising: if the step changed it, it is written back.
  float bodyX = 0.0f;
  float bodyY = 0.0f;
  float bodyAngle = 0.0f;
  // The transform's change stamp when it was last read or written here (0: never).
  uint64_t stamp = 0;
};

}  // namespace detail
}  // namespace engine
