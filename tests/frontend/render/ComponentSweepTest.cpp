// One walk of the world finds what the world's own lookups find, in their order: every
// FindObjectsOfType list, and GetComponent's answer on each found component's object, through
// inactive subtrees, disabled and destroyed components, objects marked for destruction, several
// components of a kind on one object, a component of two kinds, and the scene that survives loads.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/effects/Animation.h"
#include "engine/effects/Animator.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/frontend/render/ComponentSweep.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"

namespace engine::frontend {
namespace {

class Marker : public Component {};
class BrightMarker : public Marker {};  // of both kinds below

using Sweep = ComponentSweep<MeshRenderer, SpriteRenderer, Animation, Animator, ParticleSystem, Marker, BrightMarker>;

// The sweep's lists and neighbours of kind T against the world's own answers.
template <class T>
void ExpectKindAsWorld(const Sweep& sweep, const World& world, const char* kind) {
  SCOPED_TRACE(kind);
  const std::vector<T*> expected = world.FindObjectsOfType<T>();
  ASSERT_EQ(sweep.All<T>(), expected);
  for (size_t i = 0; i < expected.size(); ++i) {
    const GameObject& object = expected[i]->gameObject();
    SCOPED_TRACE(object.Name());
    EXPECT_EQ((sweep.Beside<T, MeshRenderer>(i)), object.GetComponent<MeshRenderer>());
    EXPECT_EQ((sweep.Beside<T, Animation>(i)), object.GetComponent<Animation>());
    EXPECT_EQ((sweep.Beside<T, Animator>(i)), object.GetComponent<Animator>());
    EXPECT_EQ((sweep.Beside<T, Marker>(i)), object.GetComponent<Marker>());
  }
}

void ExpectAsWorld(Sweep& sweep, World& world) {
  sweep.Run(world);
  ExpectKindAsWorld<MeshRenderer>(sweep, world, "MeshRenderer");
  ExpectKindAsWorld<SpriteRenderer>(sweep, world, "SpriteRenderer");
  ExpectKindAsWorld<Animation>(sweep, world, "Animation");
  ExpectKindAsWorld<Animator>(sweep, world, "Animator");
  ExpectKindAsWorld<ParticleSystem>(sweep, world, "ParticleSystem");
  ExpectKindAsWorld<Marker>(sweep, world, "Marker");
  ExpectKindAsWorld<BrightMarker>(sweep, world, "BrightMarker");
}

class ComponentSweepTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A vehicle-like tree: a body with its idle animation, parts below it, one part switched off.
    GameObject& car = world.CreateObject("Car");
    car.AddComponent<Marker>();
    GameObject& body = car.AddChild("Body");
    body.AddComponent<Animation>();
    body.AddComponent<MeshRenderer>();
    GameObject& shadow = car.AddChild("Shadow");
    shadow.AddComponent<MeshRenderer>();
    shadow.AddComponent<MeshRenderer>().SetEnabled(false);  // listed all the same
    GameObject& dust = car.AddChild("Dust");
    dust.AddComponent<ParticleSystem>();
    dust.SetActive(false);
    GameObject& smoke = body.AddChild("Smoke");
    smoke.AddComponent<ParticleSystem>();
    smoke.AddComponent<BrightMarker>();
    // A walker: animator before its look.
    GameObject& walker = world.CreateObject("Walker");
    walker.AddComponent<Animator>();
    walker.AddComponent<MeshRenderer>();
    walker.AddChild("Coin").AddComponent<SpriteRenderer>();
    // A whole root switched off.
    GameObject& hidden = world.CreateObject("Hidden");
    hidden.AddComponent<MeshRenderer>();
    hidden.SetActive(false);
    // Something that survives loads.
    GameObject& kept = world.CreateObject("Kept");
    kept.AddComponent<ParticleSystem>();
    kept.AddComponent<MeshRenderer>();
    world.DontDestroyOnLoad(kept);
  }

  World world;
  Sweep sweep;
};

TEST_F(ComponentSweepTest, FindsWhatTheWorldFindsInItsOrder) {
  ExpectAsWorld(sweep, world);
  EXPECT_EQ(sweep.All<MeshRenderer>().size(), 5u);
  EXPECT_EQ(sweep.All<Marker>().size(), 2u) << "a subclass is of its base's kind too";
}

TEST_F(ComponentSweepTest, FollowsTheWorldFromOneRunToTheNext) {
  // A table of changes, each checked after the ones before it.
  struct Change {
    const char* what;
    void (*apply)(World&);
  };
  const Change changes[] = {
      {"a part switched on", [](World& w) { w.Find("Car")->FindChild("Dust")->SetActive(true); }},
      {"a root switched off", [](World& w) { w.Find("Walker")->SetActive(false); }},
      {"a component marked for destruction",
       [](World& w) { w.Destroy(*w.Find("Car")->FindChild("Body")->GetComponent<Animation>()); }},
      {"the first of two of a kind marked",
       [](World& w) { w.Destroy(*w.Find("Car")->FindChild("Shadow")->GetComponent<MeshRenderer>()); }},
      {"an object marked for destruction, its parts with it", [](World& w) { w.Destroy(*w.Find("Car")); }},
      {"the marked ones gone at the end of the frame", [](World& w) { w.Frame(0.005); }},
      {"a new object", [](World& w) { w.CreateObject("New").AddComponent<MeshRenderer>(); }},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    change.apply(world);
    ExpectAsWorld(sweep, world);
  }
}

TEST_F(ComponentSweepTest, AnEmptyWorldHasNothing) {
  World empty;
  sweep.Run(world);
  sweep.Run(empty);
  EXPECT_TRUE(sweep.All<MeshRenderer>().empty());
  EXPECT_TRUE(sweep.All<ParticleSystem>().empty());
}

}  // namespace
}  // namespace engine::frontend
