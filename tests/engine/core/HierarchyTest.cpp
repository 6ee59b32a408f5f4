/*
 * Exercises the tree of game objects: child order and lookup, tags, world poses worked out through
 * parents, and the copying of templates into a world. Each test builds its own World and changes
 * the tree directly, without running frames. Poses are compared through a tolerance, and the
 * staleness test rebuilds the same chain of local poses in a second world to get its expected
 * values. The template test relies on OnCloned to turn pointers into the template into pointers
 * into the copy.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include <glm/gtc/epsilon.hpp>

#include "engine/core/CloneMap.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/Rotation.h"

namespace engine {
namespace {

// Every component must lie within eps. Rotations go through sines and cosines, so a coordinate
// that should be 0 may come out as a tiny number.
bool Near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
  return glm::all(glm::epsilonEqual(a, b, eps));
}

TEST(Hierarchy, ChildrenKeepOrderAndPathsResolve) {
  World world;
  GameObject& level = world.CreateObject("LevelData");
  GameObject& vehicles = level.AddChild("Vehicles");
  for (const char* n : {"car_1", "car_2", "car_3"}) vehicles.AddChild(n);
  level.AddChild("Roads");
  ASSERT_EQ(vehicles.ChildCount(), 3u);
  EXPECT_EQ(vehicles.Child(2).Name(), "car_3");
  // A path starts below the object it is asked on, so it leaves out "LevelData"; the world's path
  // on the next lines starts with the root's name.
  EXPECT_EQ(level.Find("Vehicles/car_2"), &vehicles.Child(1));
  EXPECT_EQ(level.Find("Vehicles/none"), nullptr);
  EXPECT_EQ(world.Find("LevelData/Vehicles/car_1"), &vehicles.Child(0));
  // A name without slashes is found at any depth, here two levels below the root.
  EXPECT_EQ(world.Find("car_3"), &vehicles.Child(2));

  // The others close up, giving car_2, car_3, car_1.
  vehicles.Child(0).SetSiblingIndex(2);
  EXPECT_EQ(vehicles.Child(2).Name(), "car_1");
  // Only the parent is switched off. The flag of car_3 itself is still on, so the world lookup
  // must go by the whole chain of parents.
  vehicles.SetActive(false);
  EXPECT_EQ(world.Find("car_3"), nullptr) << "lookup by name finds active objects only";
  EXPECT_NE(level.Find("Vehicles/car_3"), nullptr) << "paths below an object find inactive ones";
}

TEST(Hierarchy, TagsAndTagLookup) {
  World world;
  world.CreateObject("a").SetTag("Vehicle");
  world.CreateObject("b");
  GameObject& c = world.CreateObject("c");
  c.SetTag("Vehicle");
  // Root 1 is "b", which was never given a tag and shows the default.
  EXPECT_EQ(world.ActiveScene().Root(1).Tag(), "Untagged");
  EXPECT_EQ(world.FindGameObjectsWithTag("Vehicle").size(), 2u);
  c.SetActive(false);
  EXPECT_EQ(world.FindGameObjectsWithTag("Vehicle").size(), 1u);
  EXPECT_TRUE(c.CompareTag("Vehicle"));
}

TEST(Hierarchy, WorldPoseFollowsParentsAndReparentingKeepsIt) {
  World world;
  GameObject& parent = world.CreateObject("parent");
  parent.transform().SetPosition({10, 0, 0});
  parent.transform().SetEulerAngles({0, 90, 0});
  parent.transform().SetLocalScale({2, 2, 2});
  GameObject& child = parent.AddChild("child");
  child.transform().SetLocalPosition({0, 0, 1});
  // Parent's forward is +x after a 90° yaw; scale 2 doubles the offset.
  EXPECT_TRUE(Near(child.transform().Position(), {12, 0, 0}));
  EXPECT_TRUE(Near(child.transform().Forward(), {1, 0, 0}));

  GameObject& other = world.CreateObject("other");
  other.transform().SetPosition({0, 5, 0});
  // With true the world pose is kept and the local one is recomputed: under a parent at height 5,
  // the point (12, 0, 0) becomes (12, -5, 0).
  child.SetParent(&other, true);
  EXPECT_TRUE(Near(child.transform().Position(), {12, 0, 0}));
  EXPECT_TRUE(Near(child.transform().LocalPosition(), {12, -5, 0}));
  EXPECT_TRUE(Near(child.transform().LossyScale(), {2, 2, 2}));
  // With false the local pose is kept instead, so the object moves in the world.
  child.SetParent(&parent, false);
  EXPECT_TRUE(Near(child.transform().LocalPosition(), {12, -5, 0}));
  child.SetParent(nullptr);
  EXPECT_EQ(child.Parent(), nullptr);
  // The detached child has become a root beside "parent" and "other".
  EXPECT_EQ(world.ActiveScene().RootCount(), 3u);
  std::string why;
  EXPECT_TRUE(world.CheckInvariants(&why)) << why;
}

TEST(Hierarchy, AWorldPoseReadEarlierNeverGoesStale) {
  // Each change is made after the grandchild's world pose was read, and the pose must then agree
  // with the same pose worked out from scratch (a fresh chain of the same local poses).
  World world;
  GameObject& top = world.CreateObject("top");
  GameObject& middle = top.AddChild("middle");
  GameObject& leaf = middle.AddChild("leaf");
  GameObject& elsewhere = world.CreateObject("elsewhere");
  elsewhere.transform().SetPosition({0, 3, 0});
  leaf.transform().SetLocalPosition({0, 0, 1});
  struct Change {
    const char* name;
    std::function<void()> apply;
  };
  // The changes build on each other in this order; each starts from the tree that the previous
  // ones left.
  const std::vector<Change> changes = {
      {"top moves", [&] { top.transform().SetPosition({5, 0, 0}); }},
      {"top turns", [&] { top.transform().SetEulerAngles({0, 90, 0}); }},
      {"top grows", [&] { top.transform().SetLocalScale({2, 2, 2}); }},
      {"middle turns about its own axes", [&] { middle.transform().Rotate({0, 45, 0}); }},
      {"middle takes another's pose", [&] { middle.transform().CopyLocalPose(elsewhere.transform()); }},
      {"leaf moves", [&] { leaf.transform().Translate({1, 0, 0}); }},
      {"middle changes parent", [&] { middle.SetParent(&elsewhere, false); }},
      {"middle leaves its parent", [&] { middle.SetParent(nullptr, false); }},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.name);
    // Reads position, rotation and scale first, so that any world pose kept from before would be
    // out of date after the change.
    const Transform& t = leaf.transform();
    (void)t.Position(), (void)t.Rotation(), (void)t.LossyScale();
    c.apply();
    World fresh;
    GameObject* at = nullptr;
    // Lists the chain from the outermost object inwards. Three links suffice because middle's
    // parent is always a root here; after the last change that parent is null and is skipped.
    for (const Transform* chain : std::initializer_list<const Transform*>{middle.transform().Parent(), &middle.transform(), &t}) {
      if (!chain) continue;
      // The first link becomes a root of the fresh world and each later one a child of the link
      // before, so at ends on the counterpart of leaf.
      GameObject& o = at ? at->AddChild("o") : fresh.CreateObject("o");
      o.transform().CopyLocalPose(*chain);
      at = &o;
    }
    EXPECT_TRUE(Near(t.Position(), at->transform().Position()));
    EXPECT_TRUE(Near(t.Forward(), at->transform().Forward()));
    EXPECT_TRUE(Near(t.LossyScale(), at->transform().LossyScale()));
  }
}

// A component that points at another object of its own template.
struct Pointer : Component {
  GameObject* target = nullptr;
  Component* peer = nullptr;
  int value = 0;
  int awakes = 0;
  void Awake() override { ++awakes; }
  // A copied pointer still refers to the template's object until it is remapped here. A new
  // pointer field needs its own Remap call, or clones would share the template's target.
  void OnCloned(const CloneMap& map) override {
    map.Remap(target);
    map.Remap(peer);
  }
};

TEST(Hierarchy, TemplatesCloneWithComponentsAndRemappedReferences) {
  World world;
  GameObject& outside = world.CreateObject("outside");
  auto tmpl = GameObject::CreateTemplate("Board");
  GameObject& wheel = tmpl->AddChild("wheel");
  wheel.SetTag("Wheel");
  wheel.transform().SetLocalPosition({1, 2, 3});
  Pointer& p = tmpl->AddComponent<Pointer>();
  p.target = &wheel;
  p.peer = &wheel.AddComponent<Pointer>();
  p.value = 7;
  Pointer& q = *static_cast<Pointer*>(p.peer);
  // Points out of the template on purpose: it has no counterpart in a clone and must come through
  // unchanged.
  q.target = &outside;
  GameObject& hidden = tmpl->AddChild("hidden");
  hidden.SetActive(false);
  EXPECT_EQ(p.awakes, 0) << "template components do not wake";

  GameObject& a = world.Instantiate(*tmpl);
  GameObject& b = world.Instantiate(*tmpl, glm::vec3(5, 0, 0), Euler(0, 180, 0));
  for (GameObject* clone : {&a, &b}) {
    Pointer* cp = clone->GetComponent<Pointer>();
    ASSERT_NE(cp, nullptr);
    EXPECT_EQ(cp->value, 7);
    // The template's count is 0, so exactly 1 means that the clone woke once.
    EXPECT_EQ(cp->awakes, 1);
    EXPECT_EQ(cp->target, clone->FindChild("wheel"));
    EXPECT_EQ(cp->peer, clone->FindChild("wheel")->GetComponent<Pointer>());
    EXPECT_EQ(clone->FindChild("wheel")->GetComponent<Pointer>()->target, &outside)
        << "references outside the template stay";
    EXPECT_EQ(clone->FindChild("wheel")->Tag(), "Wheel");
    EXPECT_FALSE(clone->FindChild("hidden")->ActiveSelf());
  }
  // A half turn about y takes (1, 2, 3) to (-1, 2, -3), and adding (5, 0, 0) gives (4, 2, -3).
  EXPECT_TRUE(Near(b.FindChild("wheel")->transform().Position(), {4, 2, -3}));
  EXPECT_EQ(p.awakes, 0);
  EXPECT_EQ(p.target, &wheel) << "the template is untouched";
}

}  // namespace
}  // namespace engine
