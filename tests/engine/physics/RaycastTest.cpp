/*
 * Pins down what a ray reports: which collider, at what distance, and with which point and normal.
 * Tests place boxes through the fixture or by hand, cast along an axis, and compare with distances
 * worked out from the box faces. A new, disabled or re-enabled collider is expected to show at
 * once, whereas a moved transform shows only after a frame or SyncTransforms(). Cases that reuse a
 * spot destroy their box and run one frame, so that the next case starts with an empty world.
 */
#include <cmath>
#include <limits>

#include "tests/engine/physics/PhysicsFixture.h"

namespace engine {
namespace {

class RaycastTest : public PhysicsFixture {};

constexpr glm::vec3 kPlusX{1, 0, 0};
constexpr glm::vec3 kPlusZ{0, 0, 1};
constexpr glm::vec3 kFromWest{-10, 0, 0};
constexpr glm::vec3 kFromSouth{0, 0, -10};

TEST_F(RaycastTest, FootprintFollowsYawScaleAndCenter) {
  struct Case {
    const char* name;
    glm::vec3 size, center, scale;
    float yaw;
    glm::vec3 origin, direction;
    float distance;
  };
  const float r2 = std::sqrt(2.0f);
  // Distances are 10 minus the near face's offset from the origin. "scale acts before yaw": length
  // 4 * 2 = 8 turns onto x, half of it is 4, so 10 - 4 = 6. "center is scaled": the centre moves
  // to x = 1 * 2 = 2 and the half width is 2, so the face is at 0 and the distance 10. "yaw 90:
  // local +z is world +x": centre at x = 5, face at 4, distance 14.
  const Case cases[] = {
      {"plain box", {2, 1, 4}, {0, 0, 0}, {1, 1, 1}, 0, kFromWest, kPlusX, 9},
      {"yaw 90 lays the length along x", {2, 1, 4}, {0, 0, 0}, {1, 1, 1}, 90, kFromWest, kPlusX, 8},
      {"yaw 90 puts the width along z", {2, 1, 4}, {0, 0, 0}, {1, 1, 1}, 90, kFromSouth, kPlusZ, 9},
      {"scale stretches local x", {2, 1, 4}, {0, 0, 0}, {3, 1, 1}, 0, kFromWest, kPlusX, 7},
      {"scale acts before yaw", {2, 1, 4}, {0, 0, 0}, {1, 1, 2}, 90, kFromWest, kPlusX, 6},
      {"center is scaled", {2, 1, 2}, {1, 0, 0}, {2, 1, 1}, 0, kFromWest, kPlusX, 10},
      {"yaw 90: local +z is world +x", {2, 1, 2}, {0, 0, 5}, {1, 1, 1}, 90, kFromWest, kPlusX, 14},
      {"  ... and only there", {2, 1, 2}, {0, 0, 5}, {1, 1, 1}, 90, {5, 0, -10}, kPlusZ, 9},
      {"yaw -90: local +z is world -x", {2, 1, 2}, {0, 0, 5}, {1, 1, 1}, -90, kFromWest, kPlusX, 4},
      {"yaw 45 shows a corner", {2, 1, 2}, {0, 0, 0}, {1, 1, 1}, 45, kFromWest, kPlusX, 10 - r2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& o = world.CreateObject("box");
    o.transform().SetRotation(Euler(0.0f, c.yaw, 0.0f));
    o.transform().SetLocalScale(c.scale);
    auto& collider = o.AddComponent<BoxCollider>();
    collider.SetSize(c.size);
    collider.SetCenter(c.center);
    // No frame has run since the collider was added, so its later size and center must already
    // have reached the physics.
    auto hit = physics.Raycast(c.origin, c.direction);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &collider);
    EXPECT_NEAR(hit->distance, c.distance, 1e-4f);
    // This form of the expected point relies on the directions in the table having length 1.
    EXPECT_NEAR(glm::length(hit->point - (c.origin + c.direction * c.distance)), 0.0f, 1e-4f);
    // Destroy takes full effect in a frame; a box left behind could block the next case's ray.
    world.Destroy(o);
    Frames(1);
  }
}

TEST_F(RaycastTest, HitReportsPointAndNormalOfTheSideEntered) {
  Box("box", {0, 0, 0}, {2, 1, 4});
  auto hit = physics.Raycast({0, 0.25f, -10}, kPlusZ);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(glm::length(hit->point - glm::vec3(0, 0.25f, -2)), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::length(hit->normal - glm::vec3(0, 0, -1)), 0.0f, 1e-5f);
}

TEST_F(RaycastTest, FollowsTransformsFromTheNextStep) {
  GameObject& box = Box("box", {0, 0, 0});
  box.transform().SetPosition({0, 0, 20});
  // The default box has half size 0.5, so the old pose gives 10 - 0.5 = 9.5. After the frame it is
  // 10 + 20 - 0.5 = 29.5.
  EXPECT_NEAR(physics.Raycast(kFromSouth, kPlusZ)->distance, 9.5f, 1e-4f)
      << "rays see the pose of the last step";
  Frames(1);
  EXPECT_NEAR(physics.Raycast(kFromSouth, kPlusZ)->distance, 29.5f, 1e-4f);
  box.transform().SetPosition({0, 0, 5});
  // Brings the bodies up to the transforms without a step: 10 + 5 - 0.5 = 14.5.
  physics.SyncTransforms();
  EXPECT_NEAR(physics.Raycast(kFromSouth, kPlusZ)->distance, 14.5f, 1e-4f);
}

TEST_F(RaycastTest, IgnoresTheColliderItStartsInAndHitsTheNext) {
  Box("a", {0, 0, 0}, {2, 1, 4});
  Box("b", {0, 0, 10}, {2, 1, 2});
  // The origin is the middle of "a", which must neither be reported at distance 0 nor on the way
  // out. The near face of "b" is at 10 - 1 = 9; the way back ends at the face of "a" at z = 2, 8
  // away.
  auto forward = physics.Raycast({0, 0, 0}, kPlusZ);
  ASSERT_TRUE(forward);
  EXPECT_EQ(forward->gameObject->Name(), "b");
  EXPECT_NEAR(forward->distance, 9.0f, 1e-4f);
  auto back = physics.Raycast({0, 0, 10}, -kPlusZ);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->gameObject->Name(), "a");
  EXPECT_NEAR(back->distance, 8.0f, 1e-4f);
}

TEST_F(RaycastTest, ReportsTheClosestOfSeveral) {
  // Created out of distance order so that neither creation order nor its reverse is the answer.
  for (int z : {30, 10, 40, 20}) Box("at" + std::to_string(z), {0, 0, static_cast<float>(z)});
  EXPECT_EQ(HitName({0, 0, 0}, kPlusZ), "at10");
  world.Find("at10")->GetComponent<BoxCollider>()->SetEnabled(false);
  EXPECT_EQ(HitName({0, 0, 0}, kPlusZ), "at20");
  // Looking back from z = 100, the nearest enabled box is the one with the largest z.
  EXPECT_EQ(HitName({0, 0, 100}, -kPlusZ), "at40");
}

// Equal distances need a fixed tie-break, or the answer would depend on the order in which the
// search happens to visit the boxes. Registration order serves, and switching a collider off and
// on must not move it to the back.
TEST_F(RaycastTest, BoxesEnteredAtTheSamePointGoToTheFirstRegistered) {
  Box("first", {0, 0, 5});
  Box("second", {0, 0, 5});
  EXPECT_EQ(HitName({0, 0, 0}, kPlusZ), "first");
  world.Find("first")->GetComponent<BoxCollider>()->SetEnabled(false);
  world.Find("first")->GetComponent<BoxCollider>()->SetEnabled(true);
  EXPECT_EQ(HitName({0, 0, 0}, kPlusZ), "first") << "re-enabling keeps the registration order";
}

TEST_F(RaycastTest, LengthLimit) {
  Box("near", {0, 0, 5});  // entered at 4.5
  struct Case {
    float maxDistance;
    bool hit;
  };
  const float inf = std::numeric_limits<float>::infinity();
  // The limit is measured against the face at 4.5. Infinity is a valid length, while zero,
  // negative and vanishing lengths give no hit instead of failing.
  for (const Case& c : {Case{4.4f, false}, Case{4.6f, true}, Case{inf, true}, Case{0.0f, false},
                        Case{-1.0f, false}, Case{1e-30f, false}}) {
    SCOPED_TRACE(c.maxDistance);
    EXPECT_EQ(physics.Raycast({0, 0, 0}, kPlusZ, c.maxDistance).has_value(), c.hit);
  }
  // Too short for a float to tell its end from its start, out there: a ray of no length.
  EXPECT_FALSE(physics.Raycast({5000, 0, 5}, kPlusZ, 1e-4f));
  EXPECT_FALSE(physics.Linecast({0, 0, 0}, {0, 0, 4.4f}));
  EXPECT_TRUE(physics.Linecast({0, 0, 0}, {0, 0, 4.6f}));

  // An unlimited ray is long but finite.
  Box("far", {1000, 0, 9000});
  Box("beyond", {-1000, 0, 11000});
  // The faces are at z = 8999.5 and 10999.5, so the reach of an unlimited ray lies between them.
  // The columns at x = 1000 and -1000 keep the two boxes out of each other's way.
  EXPECT_EQ(HitName({1000, 0, 0}, kPlusZ), "far");
  EXPECT_EQ(HitName({-1000, 0, 0}, kPlusZ), "");
}

TEST_F(RaycastTest, DisabledInactiveAndDestroyedCollidersAreNotHit) {
  GameObject& near = Box("near", {0, 0, 5});
  Box("far", {0, 0, 10});
  auto& collider = *near.GetComponent<BoxCollider>();
  const glm::vec3 origin{0, 0, 0};

  collider.SetEnabled(false);
  EXPECT_EQ(HitName(origin, kPlusZ), "far");
  collider.SetEnabled(true);
  EXPECT_EQ(HitName(origin, kPlusZ), "near");

  near.SetActive(false);
  EXPECT_EQ(HitName(origin, kPlusZ), "far");
  near.SetActive(true);
  EXPECT_EQ(HitName(origin, kPlusZ), "near");

  world.Destroy(near);
  // No frame has run since Destroy, so the collider has to drop out of ray results before the
  // object itself is gone.
  EXPECT_EQ(HitName(origin, kPlusZ), "far") << "an object waiting for destruction is not hit";
  Frames(1);
  EXPECT_EQ(HitName(origin, kPlusZ), "far");
  EXPECT_EQ(physics.BodyCount(), 1u);
}

TEST_F(RaycastTest, HitsOnlyWithinTheHeightRange) {
  struct Case {
    const char* name;
    float objectY, scaleY;
    glm::vec3 origin, direction;
    bool hit;
  };
  // The box spans heights [y, y + scaleY] (size 1, center 0.5 up, both scaled).
  const Case cases[] = {
      {"level ray through the middle", 0, 1, {-10, 0.5f, 0}, kPlusX, true},
      {"touching the top", 0, 1, {-10, 1.0f, 0}, kPlusX, true},
      {"above the top", 0, 1, {-10, 1.2f, 0}, kPlusX, false},
      {"below the bottom", 0, 1, {-10, -0.1f, 0}, kPlusX, false},
      {"descending into the side", 0, 1, {-10, 2, 0}, {9.5f, -1.5f, 0}, true},
      {"descending, still over it at the side", 0, 1, {-10, 2, 0}, {9.5f, -0.5f, 0}, false},
      {"the object's height counts", 3, 1, {-10, 3.5f, 0}, kPlusX, true},
      {"  ... both ways", 3, 1, {-10, 0.5f, 0}, kPlusX, false},
      {"the height scale counts", 0, 2, {-10, 1.5f, 0}, kPlusX, true},
  };
  // The top edge counts as inside. For the sloping rays, the height on reaching the side at x =
  // -0.5 matters: 2 - 1.5 = 0.5 is within [0, 1], but 2 - 0.5 = 1.5 is above it. With scaleY = 2
  // the centre rises to 1 and the height doubles, giving [0, 2], so 1.5 hits.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& o = world.CreateObject("box");
    o.transform().SetPosition({0, c.objectY, 0});
    o.transform().SetLocalScale({1, c.scaleY, 1});
    o.AddComponent<BoxCollider>().SetCenter({0, 0.5f, 0});
    EXPECT_EQ(physics.Raycast(c.origin, c.direction).has_value(), c.hit);
    world.Destroy(o);
    Frames(1);
  }
}

TEST_F(RaycastTest, ZeroOrVerticalDirectionHitsNothing) {
  Box("box", {0, 0, 0});
  EXPECT_FALSE(physics.Raycast({0, 5, 0}, {0, 0, 0}));
  // The ray points straight down at the box and still misses: with no horizontal part it has no
  // direction on the physics plane. The last check shows that the box itself can be hit.
  EXPECT_FALSE(physics.Raycast({0, 5, 0}, {0, -1, 0}));
  EXPECT_TRUE(physics.Raycast({-5, 0, 0}, {1, 0, 0}));
}

}  // namespace
}  // namespace engine
