/*
 * Pins down when the world calls the hooks of a component and in what order. Recorder components
 * append each call to a shared log; a test changes objects, runs a frame and compares the calls
 * logged since it last looked. Hooks that run at once, such as Awake on an active object, appear
 * before any frame, while Start and destruction wait for one. A second part uses a simpler
 * component that logs only its updates, to show that their order follows the tree as it changes.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/InstanceRegistry.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// Records every lifecycle call as "name:Hook".
struct Recorder : Component {
  // Not owned. The vector must outlive the component, because OnDestroy still writes to it.
  std::vector<std::string>* log = nullptr;
  std::string name;
  Recorder(std::vector<std::string>* l, std::string n) : log(l), name(std::move(n)) {}
  void Awake() override { log->push_back(name + ":Awake"); }
  void OnEnable() override { log->push_back(name + ":OnEnable"); }
  void Start() override { log->push_back(name + ":Start"); }
  void Update() override { log->push_back(name + ":Update"); }
  void LateUpdate() override { log->push_back(name + ":LateUpdate"); }
  void OnDisable() override { log->push_back(name + ":OnDisable"); }
  void OnDestroy() override { log->push_back(name + ":OnDestroy"); }
};

class LifecycleTest : public ::testing::Test {
 protected:
  // Runs one frame and then checks the world's own consistency. An ASSERT leaves only this helper,
  // so the calling test carries on after a failure.
  void Frame() {
    world.Frame(0.005);
    std::string why;
    ASSERT_TRUE(world.CheckInvariants(&why)) << why;
  }
  // Hands over the log and leaves it empty, so each call returns only what happened since the one
  // before.
  std::vector<std::string> Take() { return std::exchange(log, {}); }

  std::vector<std::string> log;  // outlives the world, whose teardown still logs
  World world;
};

using Calls = std::vector<std::string>;

TEST_F(LifecycleTest, FullOrderFromCreationToDestruction) {
  GameObject& o = world.CreateObject("o");
  o.AddComponent<Recorder>(&log, "a");
  EXPECT_EQ(Take(), (Calls{"a:Awake", "a:OnEnable"}));
  Frame();
  EXPECT_EQ(Take(), (Calls{"a:Start", "a:Update", "a:LateUpdate"}));
  Frame();
  EXPECT_EQ(Take(), (Calls{"a:Update", "a:LateUpdate"}));
  world.Destroy(o);
  EXPECT_TRUE(Take().empty()) << "destruction waits for the end of the frame";
  Frame();
  // An object marked for destruction still gets its updates in that frame; the teardown hooks
  // follow LateUpdate.
  EXPECT_EQ(Take(), (Calls{"a:Update", "a:LateUpdate", "a:OnDisable", "a:OnDestroy"}));
  EXPECT_EQ(world.Find("o"), nullptr);
}

TEST_F(LifecycleTest, InactiveObjectWakesOnlyWhenActivated) {
  GameObject& parent = world.CreateObject("parent");
  GameObject& child = parent.AddChild("child");
  parent.SetActive(false);
  // The parent is already inactive, so adding the component does not wake it even though the
  // child's own flag is on.
  child.AddComponent<Recorder>(&log, "c");
  Frame();
  EXPECT_TRUE(Take().empty());
  EXPECT_TRUE(child.ActiveSelf());
  EXPECT_FALSE(child.ActiveInHierarchy());

  parent.SetActive(true);
  EXPECT_EQ(Take(), (Calls{"c:Awake", "c:OnEnable"}));
  Frame();
  EXPECT_EQ(Take(), (Calls{"c:Start", "c:Update", "c:LateUpdate"}));

  parent.SetActive(false);
  EXPECT_EQ(Take(), (Calls{"c:OnDisable"}));
  parent.SetActive(true);
  EXPECT_EQ(Take(), (Calls{"c:OnEnable"})) << "Awake and Start run once only";
}

TEST_F(LifecycleTest, DisabledComponentIsAwokenButNotStartedUntilEnabled) {
  GameObject& o = world.CreateObject("o");
  // Switched off before the component is added, so that it can be disabled before it would wake.
  // Added to an active object, it would log OnEnable at once.
  o.SetActive(false);
  Recorder& r = o.AddComponent<Recorder>(&log, "r");
  r.SetEnabled(false);
  o.SetActive(true);
  EXPECT_EQ(Take(), (Calls{"r:Awake"}));
  Frame();
  EXPECT_TRUE(Take().empty());
  r.SetEnabled(true);
  EXPECT_EQ(Take(), (Calls{"r:OnEnable"}));
  Frame();
  EXPECT_EQ(Take(), (Calls{"r:Start", "r:Update", "r:LateUpdate"}));
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
  struct Spawner : Component {
    std::vector<std::string>* log;
    explicit Spawner(std::vector<std::string>* l) : log(l) {}
    bool done = false;
    void Update() override {
      // Awake and OnEnable run inside this call, in the middle of the frame's updates. Start,
      // Update and LateUpdate wait for the next frame.
      if (!done) gameObject().AddComponent<Recorder>(log, "late");
      done = true;
    }
  };
  GameObject& o = world.CreateObject("o");
  o.AddComponent<Spawner>(&log);
  Frame();
  EXPECT_EQ(Take(), (Calls{"late:Awake", "late:OnEnable"}));
  Frame();
  EXPECT_EQ(Take(), (Calls{"late:Start", "late:Update", "late:LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyingParentTearsDownChildrenAndSkipsInactiveOnDisable) {
  GameObject& parent = world.CreateObject("parent");
  parent.AddComponent<Recorder>(&log, "p");
  GameObject& shown = parent.AddChild("shown");
  shown.AddComponent<Recorder>(&log, "s");
  GameObject& hidden = parent.AddChild("hidden");
  hidden.AddComponent<Recorder>(&log, "h");  // awake while active
  hidden.SetActive(false);
  Frame();
  Take();
  world.Destroy(hidden);  // pending twice: itself and through its parent
  world.Destroy(parent);
  Frame();
  Calls calls = Take();
  // Drops the updates that the frame ran before the teardown and keeps the five teardown calls.
  Calls tail(calls.end() - 5, calls.end());
  // All OnDisable calls come before the first OnDestroy, with parents ahead of children in both.
  // The hidden object got its OnDisable when it was switched off, and it is destroyed once
  // although it was marked twice.
  EXPECT_EQ(tail, (Calls{"p:OnDisable", "s:OnDisable", "p:OnDestroy", "s:OnDestroy", "h:OnDestroy"}));
  EXPECT_EQ(world.ActiveScene().RootCount(), 0u);
}

TEST_F(LifecycleTest, DestroyedComponentIsNoLongerFoundButObjectLives) {
  GameObject& o = world.CreateObject("o");
  Recorder& r = o.AddComponent<Recorder>(&log, "r");
  Frame();
  Take();
  world.Destroy(r);
  // Lookup stops finding the component at once, although its hooks run only in the next frame.
  EXPECT_EQ(o.GetComponent<Recorder>(), nullptr);
  Frame();
  // No update appears here: a component destroyed by itself is skipped in its last frame, unlike
  // the components of a destroyed object.
  EXPECT_EQ(Take(), (Calls{"r:OnDisable", "r:OnDestroy"}));
  EXPECT_EQ(o.ComponentCount(), 0u);
  EXPECT_EQ(world.Find("o"), &o);
}

// The slot is shared by all Holder components. Claiming it in Awake means that the first one to
// wake gets it, and a later claim does not displace a living holder.
struct Holder : Component, InstanceRegistry<Holder> {
  void Awake() override { ClaimInstance(); }
};

TEST_F(LifecycleTest, InstanceRegistrationClearsWhenItsComponentGoes) {
  GameObject& first = world.CreateObject("first");
  Holder& a = first.AddComponent<Holder>();
  GameObject& second = world.CreateObject("second");
  second.AddComponent<Holder>();
  EXPECT_EQ(Holder::Instance, &a) << "a live holder keeps the slot";
  world.Destroy(second);
  Frame();
  EXPECT_EQ(Holder::Instance, &a);
  world.Destroy(first);
  Frame();
  EXPECT_EQ(Holder::Instance, nullptr);
}

TEST_F(LifecycleTest, WorldTeardownDestroysEverything) {
  std::vector<std::string> out;
  {
    // The inner scope ends the world while the vector still exists, so the calls made during
    // teardown can be read afterwards.
    World w;
    w.CreateObject("x").AddComponent<Recorder>(&out, "x");
    w.Frame(0.005);
  }
  EXPECT_EQ(out.back(), "x:OnDestroy");
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

struct Ticker : Component {
  std::vector<std::string>* log = nullptr;
  std::string name;
  void Update() override { log->push_back(name); }
};

TEST(UpdateOrder, FollowsTheTreeAsItChanges) {
  std::vector<std::string> log;
  World world;
  // Returns the component so that a test can switch it off and on later.
  auto add = [&](GameObject& o, const char* name) -> Ticker& {
    Ticker& t = o.AddComponent<Ticker>();
    t.log = &log;
    t.name = name;
    return t;
  };
  GameObject& a = world.CreateObject("a");
  GameObject& b = world.CreateObject("b");
  add(a, "a");
  Ticker& bt = add(b, "b");
  GameObject& child = a.AddChild("child");
  add(child, "child");
  // Clears the log first and returns a copy, so each comparison sees one frame only.
  auto frame = [&] {
    log.clear();
    world.Frame(0.005);
    return log;
  };
  using Names = std::vector<std::string>;
  // An object comes before its children, and a whole branch before the next sibling.
  EXPECT_EQ(frame(), (Names{"a", "child", "b"}));
  b.SetSiblingIndex(0);
  EXPECT_EQ(frame(), (Names{"b", "a", "child"}));
  child.SetParent(&b);
  EXPECT_EQ(frame(), (Names{"b", "child", "a"}));
  // Disabling a component silences only itself; the child of its object keeps updating.
  // Deactivating the object, as below, silences the child too.
  bt.SetEnabled(false);
  EXPECT_EQ(frame(), (Names{"child", "a"}));
  b.SetActive(false);
  EXPECT_EQ(frame(), (Names{"a"}));
  b.SetActive(true);
  bt.SetEnabled(true);
  world.Destroy(a);
  EXPECT_EQ(frame(), (Names{"b", "child", "a"})) << "destroyed at the end of the frame";
  EXPECT_EQ(frame(), (Names{"b", "child"}));
  // Switched off while the list is rebuilt (a newcomer starts), then on again: back in its place.
  bt.SetEnabled(false);
  // Added to the same object after the first Ticker, so it runs after "b" but still ahead of the
  // object's child.
  add(b, "b2");
  EXPECT_EQ(frame(), (Names{"b2", "child"}));
  bt.SetEnabled(true);
  EXPECT_EQ(frame(), (Names{"b", "b2", "child"}));
}

}  // namespace
}  // namespace engine
