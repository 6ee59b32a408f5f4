// Transform shortcuts: world and local targets through a rotated, moved parent, and the world
// stopping an object's tweens when it is destroyed.

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/Rotation.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"

namespace engine {
namespace {

float Distance(const glm::vec3& a, const glm::vec3& b) { return glm::length(a - b); }

class TransformTweensTest : public ::testing::Test {
 protected:
  TransformTweensTest()
      : root(GameObject::CreateTemplate("root")), t(root->AddChild("child").transform()) {
    // The parent stands at x = 10, turned 90 degrees: the child's local axes are not the world's.
    root->transform().SetLocalPosition({10, 0, 0});
    root->transform().SetLocalRotation(Euler(0, 90, 0));
  }
  void Step(float dt) { tweens.Update(dt, dt); }

  std::unique_ptr<GameObject> root;
  Transform& t;
  Tweens tweens;
};

TEST_F(TransformTweensTest, MovesInWorldOrLocalSpace) {
  Move(tweens, t, {10, 0, 5}, 1.0f).SetEase(Ease::Linear);
  Step(1.0f);
  EXPECT_LT(Distance(t.Position(), {10, 0, 5}), 1e-4f);
  EXPECT_LT(Distance(t.LocalPosition(), {-5, 0, 0}), 1e-4f);  // 5 along world z is -5 along local x

  MoveY(tweens, t, 3.0f, 1.0f).SetEase(Ease::Linear);
  LocalMoveZ(tweens, t, 2.0f, 1.0f).SetEase(Ease::Linear);  // at the same time, another axis
  Step(1.0f);
  EXPECT_NEAR(t.Position().y, 3.0f, 1e-4);
  EXPECT_NEAR(t.LocalPosition().z, 2.0f, 1e-4);
  EXPECT_NEAR(t.LocalPosition().x, -5.0f, 1e-4);

  LocalMove(tweens, t, {1, 2, 3}, 0.5f);
  Step(0.5f);
  EXPECT_EQ(t.LocalPosition(), glm::vec3(1, 2, 3));
}

TEST_F(TransformTweensTest, RotatesAndScales) {
  Rotate(tweens, t, {0, 180, 0}, 1.0f);  // world yaw 180: local yaw 90 under the parent's 90
  Step(1.0f);
  EXPECT_LT(AngleBetween(t.Rotation(), Euler(0, 180, 0)), 1e-2f);
  EXPECT_LT(AngleBetween(t.LocalRotation(), Euler(0, 90, 0)), 1e-2f);

  LocalRotate(tweens, t, {0, 360, 0}, 1.0f, RotateMode::LocalAxisAdd).SetEase(Ease::Linear);
  Step(0.5f);
  EXPECT_LT(AngleBetween(t.LocalRotation(), Euler(0, 270, 0)), 1e-2f);
  Step(0.5f);

  Scale(tweens, t, 2.0f, 1.0f).SetEase(Ease::Linear);
  Step(0.5f);
  EXPECT_LT(Distance(t.LocalScale(), glm::vec3(1.5f)), 1e-5f);
  Scale(tweens, t, {1, 2, 3}, 0.5f);
  Step(1.0f);
  EXPECT_EQ(t.LocalScale(), glm::vec3(1, 2, 3));
}

TEST_F(TransformTweensTest, ShakesAndPunchesEndWhereTheyStarted) {
  t.SetLocalPosition({1, 2, 3});
  t.SetLocalRotation(Euler(10, 20, 30));
  t.SetLocalScale({1, 1, 1});
  const glm::quat rotation = t.LocalRotation();
  ShakePosition(tweens, t, 0.5f, 2.0f);
  ShakeRotation(tweens, t, 0.5f);
  PunchScale(tweens, t, {0.5f, 0.5f, 0.5f}, 0.5f);
  EXPECT_EQ(tweens.CountFor(&t), 3);
  Step(0.2f);
  EXPECT_GT(Distance(t.LocalPosition(), {1, 2, 3}), 1e-3f);
  EXPECT_GT(AngleBetween(t.LocalRotation(), rotation), 1e-2f);
  Step(0.3f);
  EXPECT_EQ(t.LocalPosition(), glm::vec3(1, 2, 3));
  EXPECT_EQ(t.LocalRotation(), rotation);
  EXPECT_EQ(t.LocalScale(), glm::vec3(1, 1, 1));

  ShakeScale(tweens, t, 1.0f);
  EXPECT_EQ(tweens.Kill(&t), 1);  // the Transform is the target
}

TEST(TransformTweensWorldTest, DestroyingTheObjectStopsItsTweens) {
  World world;
  GameObject& car = world.CreateObject("car");
  const void* key = &car.transform();
  Move(world.tweens(), car.transform(), {0, 0, 10}, 1.0f);
  ShakeRotation(world.tweens(), car.transform(), 1.0f);
  world.Frame(0.1);
  world.Frame(0.1);
  EXPECT_EQ(world.tweens().CountFor(key), 2);
  world.Destroy(car);
  world.Frame(0.1);
  EXPECT_EQ(world.tweens().CountFor(key), 0);
  EXPECT_EQ(world.tweens().ActiveCount(), 0);
  world.Frame(0.1);  // nothing writes into the freed transform (sanitizer builds would tell)
}

}  // namespace
}  // namespace engine
