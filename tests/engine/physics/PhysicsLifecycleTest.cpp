/*
 * Checks when colliders and rigid bodies enter and leave the simulation as templates are cloned,
 * objects are destroyed, and a PhysicsWorld comes and goes around a living World. The first two
 * tests share the fixture's world; the other two build their own, because they control how long
 * the physics lives or need two separate runs. BodyCount() and IsSimulated() show who takes part,
 * and world.Frame() moves the simulation on. A PhysicsWorld is built on a World, so the World is
 * constructed first.
 */
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/ContactListener.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace engine {
namespace {

class PhysicsLifecycleTest : public PhysicsFixture {};

TEST_F(PhysicsLifecycleTest, ClonesOfATemplateAreSimulatedAndTheTemplateIsNot) {
  auto car = GameObject::CreateTemplate("car");
  car->AddComponent<BoxCollider>().SetSize({2, 1, 4});
  car->AddComponent<Rigidbody>().SetConstraints(RigidbodyConstraints::FreezeAll);
  EXPECT_EQ(physics.BodyCount(), 0u);

  GameObject& clone = world.Instantiate(*car, {10, 0, 0}, Euler(0, 90, 0));
  EXPECT_EQ(physics.BodyCount(), 1u);
  EXPECT_FALSE(car->GetComponent<BoxCollider>()->IsSimulated());
  auto hit = physics.Raycast({0, 0, 0}, {1, 0, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->gameObject, &clone);
  // Yaw 90 lays the 4 long side along x, so the near face is at 10 - 4/2 = 8. No frame has run
  // since Instantiate, so the body must have the right pose and size as soon as it joins.
  EXPECT_NEAR(hit->distance, 8.0f, 1e-4f) << "the clone's pose and size, from its first frame";
  EXPECT_EQ(clone.GetComponent<BoxCollider>()->Size(), glm::vec3(2, 1, 4));
}

TEST_F(PhysicsLifecycleTest, DestroyedObjectsLeaveNoBodies) {
  GameObject& parent = Body("parent", {0, 0, 0}, RigidbodyConstraints::FreezeAll);
  GameObject& child = parent.AddChild("child");
  child.AddComponent<BoxCollider>();
  Box("other", {0, 0, 0});
  // The child counts although it has no rigid body of its own. "other" shares the parent's
  // position but not its hierarchy, so it is the one body left afterwards.
  EXPECT_EQ(physics.BodyCount(), 3u);
  world.Destroy(parent);
  Frames(1);
  EXPECT_EQ(physics.BodyCount(), 1u);
  Frames(2);  // stepping after the destruction touches nothing freed (run under the sanitizers)
}

// A world whose scene exists before its physics, and whose physics goes first.
TEST(PhysicsWorldLifetimeTest, TakesInLiveCollidersAndMayGoBeforeTheWorld) {
  World world;
  GameObject& live = world.CreateObject("live");
  live.transform().SetPosition({0, 0, 5});
  auto& liveCollider = live.AddComponent<BoxCollider>();
  auto& rb = live.AddComponent<Rigidbody>();
  world.CreateObject("disabled").AddComponent<BoxCollider>().SetEnabled(false);
  GameObject& inactive = world.CreateObject("inactive");
  inactive.AddComponent<BoxCollider>();
  inactive.SetActive(false);
  world.Frame(0.005);
  EXPECT_FALSE(liveCollider.IsSimulated());

  {
    PhysicsWorld physics(world);
    EXPECT_EQ(PhysicsWorld::Find(world), &physics);
    // Of the three colliders only the enabled one on an active object joins.
    EXPECT_EQ(physics.BodyCount(), 1u);
    EXPECT_TRUE(liveCollider.IsSimulated());
    EXPECT_TRUE(rb.IsSimulated());
    rb.SetVelocity({0, 0, 1});
    world.Frame(0.005);
    EXPECT_NEAR(live.transform().Position().z, 5.005f, 1e-6f);
  }
  EXPECT_EQ(PhysicsWorld::Find(world), nullptr);
  EXPECT_FALSE(liveCollider.IsSimulated());
  EXPECT_FALSE(rb.IsSimulated());
  // The velocity must outlast the physics world that was moving the body.
  EXPECT_EQ(rb.Velocity(), glm::vec3(0, 0, 1));
  world.Frame(0.005);
  inactive.SetActive(true);  // no physics world: nothing to join
  EXPECT_FALSE(inactive.GetComponent<BoxCollider>()->IsSimulated());

  PhysicsWorld again(world);
  // These are "live" and "inactive", which was activated while there was no physics; the collider
  // switched off earlier still stays out.
  EXPECT_EQ(again.BodyCount(), 2u);
}

// The same script in two worlds gives the same events and the same poses.
TEST(PhysicsDeterminismTest, SameScriptSameEventsAndPoses) {
  struct Log : Component, ContactListener {
    explicit Log(std::vector<std::string>* l) : lines(l) {}
    void OnContactBegin(const Contact& c) override {
      lines->push_back(std::to_string(world().clock().FrameCount()) + " " + gameObject().Name() +
                       "+" + c.other.Name());
    }
    void OnContactEnd(const Contact& c) override {
      lines->push_back(std::to_string(world().clock().FrameCount()) + " " + gameObject().Name() +
                       "-" + c.other.Name());
    }
    std::vector<std::string>* lines;
  };
  auto run = [](std::vector<std::string>& lines) {
    World world;
    PhysicsWorld physics(world);
    std::vector<GameObject*> bodies;
    for (int i = 0; i < 12; ++i) {
      GameObject& o = world.CreateObject("b" + std::to_string(i));
      // Four columns 1.5 apart by three rows 2.5 apart: i = 7 lands at (4.5, 0, 2.5), yawed by 119
      // degrees.
      o.transform().SetPosition(
          {static_cast<float>(i % 4) * 1.5f, 0, static_cast<float>(i / 4) * 2.5f});
      o.transform().SetRotation(Euler(0, static_cast<float>(i) * 17.0f, 0));
      o.AddComponent<BoxCollider>().SetSize({1, 1, 2});
      auto& rb = o.AddComponent<Rigidbody>();
      // Bodies 0, 3, 6 and 9 stay put as obstacles, the other eight can be pushed.
      rb.SetConstraints(i % 3 == 0 ? RigidbodyConstraints::FreezeAll : 20);
      rb.SetDrag(0.5f);
      rb.AddForce(
          {std::sin(static_cast<float>(i)) * 3.0f, 0, std::cos(static_cast<float>(i)) * 3.0f},
          ForceMode::Impulse);
      rb.SetAngularVelocity({0, static_cast<float>(i % 5) - 2.0f, 0});
      o.AddComponent<Log>(&lines);
      bodies.push_back(&o);
    }
    for (int f = 0; f < 300; ++f) world.Frame(0.005);
    std::string poses;
    for (GameObject* o : bodies) {
      const glm::vec3 p = o->transform().Position();
      // std::to_string prints six decimals, so poses are compared to that precision.
      poses += std::to_string(p.x) + "," + std::to_string(p.z) + "," +
               std::to_string(o->transform().EulerAngles().y) + ";";
    }
    return poses;
  };
  std::vector<std::string> first, second;
  const std::string posesFirst = run(first);
  const std::string posesSecond = run(second);
  // Without this, two empty logs would compare equal and prove nothing about events.
  EXPECT_GT(first.size(), 10u) << "the script makes contacts begin and end";
  EXPECT_EQ(first, second);
  EXPECT_EQ(posesFirst, posesSecond);
}

}  // namespace
}  // namespace engine
