#pragma once
// A world with physics and a helper to place box colliders.

#include <string>

#include <glm/vec3.hpp>
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/Rotation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

class PhysicsFixture : public ::testing::Test {
 public:
  static constexpr double kStep = 0.005;

 protected:
  // A root object at `position`, yawed by `yaw` degrees, with a box collider of `size`.
  GameObject& Box(const std::string& name, const glm::vec3& position,
                  const glm::vec3& size = glm::vec3(1.0f), float yaw = 0.0f) {
    GameObject& o = world.CreateObject(name);
    o.transform().SetPosition(position);
    o.transform().SetRotation(Euler(0.0f, yaw, 0.0f));
    o.AddComponent<BoxCollider>().SetSize(size);
    return o;
  }

  // Box() with a rigid body of the given constraints.
  GameObject& Body(const std::string& name, const glm::vec3& position, int constraints,
                   const glm::vec3& size = glm::vec3(1.0f)) {
    GameObject& o = Box(name, position, size);
    o.AddComponent<Rigidbody>().SetConstraints(constraints);
    return o;
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) world.Frame(kStep);
    std::string why;
    ASSERT_TRUE(world.CheckInvariants(&why)) << why;
  }

  // Name of the first object hit, or "" for none.
  std::string HitName(const glm::vec3& origin, const glm::vec3& direction) const {
    auto hit = physics.Raycast(origin, direction);
    return hit ? hit->gameObject->Name() : "";
  }

  World world;
  PhysicsWorld physics{world};
};

}  // namespace engine
