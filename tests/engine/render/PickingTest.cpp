// Picking: which collider a ray through the screen enters first.

#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/math/Rotation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Picking.h"
#include "game/gameplay/GamePlayManager.h"
#include "game/gameplay/Vehicle.h"
#include "game/headless/HeadlessGame.h"

namespace engine {
namespace {

TEST(RayBoxDistance, MeasuresToTheEntryPointAndRefusesMissesAndBoxesBehind) {
  const OrientedBox unit{{0, 0, 0}, {1, 1, 1}, glm::quat(1, 0, 0, 0)};
  struct Case {
    const char* what;
    Ray ray;
    std::optional<float> distance;
  };
  // The box spans -1 to 1 on each axis, and a ray is inside once it is within all three spans. The
  // slanted ray reaches y = 1 at 1.5 but x = -1 only at 2, so 2 counts. The corner ray has left
  // the x span at 4, before it would reach y = 1 at 5.5, so it misses.
  const Case cases[] = {
      {"straight down onto the top", {{0, 5, 0}, {0, -1, 0}}, 4.0f},
      {"along -x onto the side", {{5, 0.5f, 0.5f}, {-1, 0, 0}}, 4.0f},
      {"a direction of length 2 counts in its own lengths", {{0, 5, 0}, {0, -2, 0}}, 2.0f},
      {"slanted onto a side", {{-3, 2.5f, 0}, {1, -1, 0}}, 2.0f},
      {"starting inside", {{0.5f, 0.5f, 0.5f}, {0, 0, 1}}, 0.0f},
      {"parallel to the sides, beside the box", {{0, 5, 1.5f}, {0, -1, 0}}, std::nullopt},
      {"the box is behind the origin", {{0, -5, 0}, {0, -1, 0}}, std::nullopt},
      {"passing over a corner", {{-3, 2.1f, 0}, {1, -0.2f, 0}}, std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<float> d = RayBoxDistance(c.ray, unit);
    ASSERT_EQ(d.has_value(), c.distance.has_value()) << c.what;
    if (d) {
      EXPECT_NEAR(*d, *c.distance, 1e-5f) << c.what;
    }
  }
}

TEST(RayBoxDistance, TurnsTheRayIntoTheBoxFrame) {
  // Long along its own z; a yaw of 90° lays it along the world's x.
  const OrientedBox box{{0, 0, 0}, {0.5f, 0.5f, 2.0f}, AngleAxis(90.0f, kUp)};
  // The half length of 2 now lies along x, so x = 1.5 is inside. Along z only the half width of
  // 0.5 is left, so z = 1.5 misses; without the turn the two answers would swap.
  EXPECT_TRUE(RayBoxDistance({{1.5f, 5, 0}, {0, -1, 0}}, box).has_value());
  EXPECT_FALSE(RayBoxDistance({{0, 5, 1.5f}, {0, -1, 0}}, box).has_value());
}

TEST(WorldBox, FollowsPositionYawAndScaleButNotPitch) {
  World world;
  GameObject& o = world.CreateObject("vehicle");
  o.transform().SetPosition({2, 0.6f, 3});
  // Yaw 90 with a 10° wobble about x: the footprint keeps the yaw only.
  o.transform().SetRotation(Euler(10.0f, 90.0f, 0.0f));
  o.transform().SetLocalScale({1, 1, 2});
  BoxCollider& c = o.AddComponent<BoxCollider>();
  // The local z offset of 1 is doubled by the scale and the yaw turns it onto +x, giving x = 2 + 2
  // = 4. The height is 0.6 + 0.5 = 1.1, which holds only if the 10° tilt is dropped.
  c.SetCenter({0, 0.5f, 1});
  c.SetSize({1, 1, 2});
  const OrientedBox box = WorldBox(c);
  EXPECT_NEAR(box.center.x, 4.0f, 1e-4f);  // the centre 2 (scaled) ahead, ahead being +x
  EXPECT_NEAR(box.center.y, 1.1f, 1e-4f);
  EXPECT_NEAR(box.center.z, 3.0f, 1e-4f);
  EXPECT_NEAR(box.halfExtents.z, 2.0f, 1e-4f);
  // This is the angle of the whole rotation, so any pitch left in would push it above 90.
  EXPECT_NEAR(glm::degrees(glm::angle(box.rotation)), 90.0f, 1e-3f);
  EXPECT_NEAR((box.rotation * kForward).y, 0.0f, 1e-5f) << "no pitch";
}

class PickClosestTest : public ::testing::Test {
 protected:
  // Leaves the centre and size at their defaults. The distance of 6.5 expected below relies on
  // them: the top of a box at y = 3 must lie at 3.5, with the ray starting at 10.
  BoxCollider& Add(const char* name, const glm::vec3& position) {
    GameObject& o = world_.CreateObject(name);
    o.transform().SetPosition(position);
    return o.AddComponent<BoxCollider>();
  }
  World world_;
  const Ray down_{{0, 10, 0}, {0, -1, 0}};
};

TEST_F(PickClosestTest, TakesTheNearestWhateverTheOrderAndSkipsWhatCannotBeTouched) {
  BoxCollider& low = Add("low", {0, 0, 0});
  BoxCollider& high = Add("high", {0, 3, 0});
  Add("aside", {5, 5, 0});
  // Both orders are tried, so that neither keeping the first hit nor keeping the last one could
  // pass; low would be entered at 9.5.
  for (const std::vector<BoxCollider*>& list : {std::vector{&low, &high}, std::vector{&high, &low}}) {
    const std::optional<PickHit> hit = PickClosest(down_, list);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, &high.gameObject());
    EXPECT_NEAR(hit->distance, 6.5f, 1e-5f);
  }
  high.SetEnabled(false);
  EXPECT_EQ(PickClosest(down_, {&low, &high})->object, &low.gameObject()) << "a disabled collider is not touched";
  low.gameObject().SetActive(false);
  EXPECT_FALSE(PickClosest(down_, {&low, &high})) << "nor one on an inactive object";
}

// The level scene as the window sees it: the pixel at each vehicle picks that vehicle.
TEST(PickingOnABoard, ThePixelOfEveryVehiclePicksItAndGrassPicksNothing) {
  game::HeadlessGame game({game::HeadlessGame::DefaultContentDir()});
  ASSERT_TRUE(game.Ready());
  game.OpenLevel(3);
  // The wait gives up after 2 seconds. Instance is tested for null first because the condition can
  // run before a manager exists.
  ASSERT_TRUE(game.loop().RunUntil(
      [] { return game::GamePlayManager::Instance && game::GamePlayManager::Instance->vehicles; }, 2.0));
  game.loop().RunFrames(2);  // the vehicles start and take their collider sizes
  Camera* camera = Camera::Main(game.world());
  ASSERT_NE(camera, nullptr);
  std::vector<BoxCollider*> colliders;
  for (game::Vehicle* v : game::GamePlayManager::Instance->vehicle) {
    colliders.push_back(v->gameObject().GetComponent<BoxCollider>());
  }
  // Keeps the loop below from passing on an empty list.
  ASSERT_GE(colliders.size(), 3u);
  for (BoxCollider* c : colliders) {
    const glm::vec3 top = c->transform().TransformPoint(c->Center() + glm::vec3(0, c->Size().y * 0.5f, 0));
    const glm::vec3 pixel = camera->WorldToScreenPoint(top);
    // The ray is tried against all the colliders, so another vehicle standing in front of this one
    // on the screen would fail the check.
    const std::optional<PickHit> hit = PickClosest(camera->ScreenPointToRay({pixel.x, pixel.y}), colliders);
    ASSERT_TRUE(hit) << c->gameObject().Name();
    EXPECT_EQ(hit->object, &c->gameObject());
  }
  // The bottom-left corner of the screen is grass on this board.
  EXPECT_FALSE(PickClosest(camera->ScreenPointToRay({4.0f, 4.0f}), colliders));
}

}  // namespace
}  // namespace engine
