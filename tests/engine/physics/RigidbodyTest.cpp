/*
 * Checks how a Rigidbody turns forces, damping, spin and constraints into motion of its object's
 * transform. Tests set up a body, apply velocities or forces, run frames of kStep, and compare the
 * transform with values computed by hand. Motion happens on the horizontal plane: x, z and yaw
 * change, while height, pitch and roll must come through unchanged. Tests with several cases
 * destroy their object and run a frame before the next one.
 */
#include <cmath>

#include "tests/engine/physics/PhysicsFixture.h"

namespace engine {
namespace {

class RigidbodyTest : public PhysicsFixture {};

constexpr float kH = static_cast<float>(PhysicsFixture::kStep);

TEST_F(RigidbodyTest, ShoveSlidesAlongTheImpulseDampingSlowsItAndFreezingPutsItBack) {
  GameObject& v = world.CreateObject("v");
  const glm::vec3 start{1, 0.3f, 2};
  const glm::quat pose = Euler(10, 30, 0);  // the wobble's pitch must survive the physics
  v.transform().SetPosition(start);
  v.transform().SetRotation(pose);
  v.AddComponent<BoxCollider>();
  auto& rb = v.AddComponent<Rigidbody>();
  rb.SetConstraints(RigidbodyConstraints::FreezeAll);
  rb.SetMass(2);
  rb.SetDrag(2);
  // A frozen body's transform must come back from a step exactly, not merely close, hence
  // EXPECT_EQ below.
  Frames(1);
  EXPECT_EQ(v.transform().Position(), start);
  auto hitsAtStart = [&] {  // a ray along z = 2 meets the box only near its start
    auto hit = physics.Raycast({-20, 0.3f, 2}, {1, 0, 0});
    return hit && hit->gameObject == &v;
  };
  ASSERT_TRUE(hitsAtStart());

  // What the crash does: free, constrain to 20, impulse.
  rb.SetConstraints(RigidbodyConstraints::None);
  rb.SetConstraints(20);
  // An impulse acts at once, before any step: (30, 0, 40) over mass 2 is the velocity (15, 0, 20).
  rb.AddForce({30, 0, 40}, ForceMode::Impulse);
  EXPECT_NEAR(glm::length(rb.Velocity() - glm::vec3(15, 0, 20)), 0.0f, 1e-5f);

  // Box2D damps before it moves: v ← v / (1 + h·drag), then p ← p + h·v.
  glm::vec3 expectedVelocity{15, 0, 20};
  glm::vec3 expectedPosition = start;
  for (int frame = 1; frame <= 20; ++frame) {
    SCOPED_TRACE(frame);
    Frames(1);
    // Here the divisor is 1 + 0.005 * 2 = 1.01. Dividing before moving matters: the other order
    // would give a position that is one damping step too far along.
    expectedVelocity /= 1.0f + kH * 2.0f;
    expectedPosition += kH * expectedVelocity;
    EXPECT_NEAR(glm::length(rb.Velocity() - expectedVelocity), 0.0f, 1e-3f);
    EXPECT_NEAR(glm::length(v.transform().Position() - expectedPosition), 0.0f, 1e-4f);
    EXPECT_EQ(v.transform().Position().y, start.y);
    EXPECT_LT(AngleBetween(v.transform().Rotation(), pose), 1e-3f);
  }
  // Twenty divisions by 1.01 take the speed from 25 to about 20.5, below the bound of 22.5.
  EXPECT_LT(glm::length(rb.Velocity()), 25.0f * 0.9f) << "the damping is visible";
  // The box has slid about 1.8 along z, while its yawed half extent is only about 0.7, so the ray
  // along z = 2 passes it.
  EXPECT_FALSE(hitsAtStart()) << "the collider moved with the body";

  // What the reset does: back to the start, frozen.
  rb.SetConstraints(RigidbodyConstraints::FreezeAll);
  // Freezing clears the velocity immediately, so nothing is left to carry the object away from the
  // pose set next.
  EXPECT_EQ(rb.Velocity(), glm::vec3(0.0f));
  v.transform().SetPosition(start);
  v.transform().SetRotation(pose);
  Frames(5);
  EXPECT_EQ(v.transform().Position(), start);
  EXPECT_EQ(rb.Velocity(), glm::vec3(0.0f));
  EXPECT_TRUE(hitsAtStart());
}

TEST_F(RigidbodyTest, ConstraintsFreezeTheirAxes) {
  struct Case {
    int constraints;
    glm::vec3 displacement;  // after one frame at velocity (1, 0, 1)
  };
  // One frame at speed 1 moves a free axis by kH = 0.005 and a frozen axis by nothing. The value
  // 20 leaves both x and z free.
  const Case cases[] = {
      {RigidbodyConstraints::None, {kH, 0, kH}},
      {20, {kH, 0, kH}},
      {RigidbodyConstraints::FreezeAll, {0, 0, 0}},
      {RigidbodyConstraints::FreezePositionX, {0, 0, kH}},
      {RigidbodyConstraints::FreezePositionZ, {kH, 0, 0}},
      {RigidbodyConstraints::FreezePosition, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.constraints);
    GameObject& o = Body("o", {0, 0, 0}, c.constraints);
    auto& rb = *o.GetComponent<Rigidbody>();
    rb.AddForce({1, 5, 1}, ForceMode::VelocityChange);
    // The 5 along y is dropped as soon as it is applied, not in the step.
    EXPECT_EQ(rb.Velocity().y, 0.0f) << "no vertical motion on the plane";
    Frames(1);
    EXPECT_NEAR(glm::length(o.transform().Position() - c.displacement), 0.0f, 1e-6f);
    world.Destroy(o);
    Frames(1);
  }
  // A force waits for the step, which applies the constraints of that moment.
  GameObject& late = Body("late", {0, 0, 0}, 20);
  // Force is held back until the step, unlike VelocityChange above. The freeze set in between must
  // therefore win, and the force must not reappear in the second frame.
  late.GetComponent<Rigidbody>()->AddForce({1000, 0, 1000}, ForceMode::Force);
  late.GetComponent<Rigidbody>()->SetConstraints(RigidbodyConstraints::FreezeAll);
  Frames(2);
  EXPECT_EQ(late.transform().Position(), glm::vec3(0.0f));
  EXPECT_EQ(late.GetComponent<Rigidbody>()->Velocity(), glm::vec3(0.0f));
}

TEST_F(RigidbodyTest, ForceModes) {
  struct Case {
    ForceMode mode;
    float velocity;  // after one frame of a force 2 along x on a mass of 2
  };
  // With a force of 2, mass 2 and a step of 0.005: Force gives 2/2 * 0.005 = 0.005, Acceleration
  // ignores the mass and gives 0.01, Impulse ignores the time and gives 1, VelocityChange ignores
  // both and gives 2.
  const Case cases[] = {
      {ForceMode::Force, 2.0f / 2.0f * kH},
      {ForceMode::Acceleration, 2.0f * kH},
      {ForceMode::Impulse, 2.0f / 2.0f},
      {ForceMode::VelocityChange, 2.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    GameObject& o = Body("o", {0, 0, 0}, 20);
    auto& rb = *o.GetComponent<Rigidbody>();
    rb.SetMass(2);
    rb.AddForce({2, 0, 0}, c.mode);
    Frames(1);
    EXPECT_NEAR(rb.Velocity().x, c.velocity, 1e-6f);
    world.Destroy(o);
    Frames(1);
  }
}

TEST_F(RigidbodyTest, SpinTurnsTheYawInTheGameSenseAndKeepsPitchAndRoll) {
  GameObject& o = Body("o", {0, 0, 0}, RigidbodyConstraints::None);
  o.transform().SetEulerAngles({10, 30, 5});
  auto& rb = *o.GetComponent<Rigidbody>();
  // With no angular drag the spin stays at 2, which the checks below count on.
  rb.SetAngularDrag(0);
  rb.SetAngularVelocity({0, 2, 0});
  Frames(1);
  const glm::vec3 e = o.transform().EulerAngles();
  EXPECT_NEAR(e.x, 10.0f, 1e-3f);
  // Angular velocity is in radians per second and Euler angles are in degrees: 2 * 0.005 = 0.01
  // rad, so yaw goes from 30 to about 30.573.
  EXPECT_NEAR(e.y, 30.0f + glm::degrees(2.0f * kH), 1e-3f);
  EXPECT_NEAR(e.z, 5.0f, 1e-3f);
  EXPECT_NEAR(rb.AngularVelocity().y, 2.0f, 1e-6f);

  rb.SetConstraints(RigidbodyConstraints::FreezeRotationY);
  EXPECT_EQ(rb.AngularVelocity().y, 0.0f);
  // Even a spin set after the freeze must not turn the object.
  rb.SetAngularVelocity({0, 2, 0});
  Frames(1);
  EXPECT_NEAR(o.transform().EulerAngles().y, e.y, 1e-4f);
}

TEST_F(RigidbodyTest, SmallColliderFarFromItsObjectMovesWithIt) {
  // A box this small this far out: its turning inertia about its own middle rounds away next to
  // the one about the object's origin. It must still simulate, whichever comes first.
  for (bool rigidbodyFirst : {false, true}) {
    SCOPED_TRACE(rigidbodyFirst);
    GameObject& o = world.CreateObject("o");
    auto addCollider = [&o] {
      auto& collider = o.AddComponent<BoxCollider>();
      // Per unit of mass, the inertia about the box's middle is (0.05² + 0.05²) / 12, about
      // 0.0004, against 100² + 100² = 20000 for the offset. The ratio, about 2e-8, is below what a
      // float can resolve, so subtracting the offset's share can leave zero.
      collider.SetSize({0.05f, 1, 0.05f});
      collider.SetCenter({100, 0.5f, 100});
    };
    if (!rigidbodyFirst) addCollider();
    auto& rb = o.AddComponent<Rigidbody>();
    if (rigidbodyFirst) addCollider();
    rb.SetMass(3);
    rb.SetVelocity({10, 0, 0});
    Frames(2);
    EXPECT_NEAR(o.transform().Position().x, 20.0f * kH, 1e-4f);
    auto hit = physics.Raycast({90, 0.5f, 100}, {1, 0, 0});
    ASSERT_TRUE(hit);
    // Two frames at speed 10 move the box by 0.1, and its near face is 0.025 before its centre:
    // 100 + 0.1 - 0.025 is 10.075 from the ray's start at x = 90.
    EXPECT_NEAR(hit->distance, 10.0f + 20.0f * kH - 0.025f, 1e-3f);
    world.Destroy(o);
    Frames(1);
  }
}

TEST_F(RigidbodyTest, MotionPausesWhileTheColliderIsOffAndTheRigidbodyIsOff) {
  GameObject& o = Body("o", {0, 0, 0}, 20);
  auto& rb = *o.GetComponent<Rigidbody>();
  auto& collider = *o.GetComponent<BoxCollider>();
  rb.SetVelocity({10, 0, 0});

  // A rigid body without an enabled collider is not simulated, but keeps its velocity and resumes
  // with it.
  collider.SetEnabled(false);
  EXPECT_FALSE(rb.IsSimulated());
  Frames(3);
  EXPECT_EQ(o.transform().Position(), glm::vec3(0.0f));
  EXPECT_EQ(rb.Velocity(), glm::vec3(10, 0, 0)) << "kept while not simulated";
  collider.SetEnabled(true);
  Frames(1);
  EXPECT_NEAR(o.transform().Position().x, 10.0f * kH, 1e-6f);

  rb.SetEnabled(false);  // a static collider now: stays where its transform is
  Frames(3);
  EXPECT_NEAR(o.transform().Position().x, 10.0f * kH, 1e-6f);
  // The velocity also survives the rigid body being off: one more frame adds the same 0.05 as
  // before.
  rb.SetEnabled(true);
  Frames(1);
  EXPECT_NEAR(o.transform().Position().x, 20.0f * kH, 1e-6f);
}

}  // namespace
}  // namespace engine
