/*
 * Checks how scene loads replace one another. The fixture registers a builder for each scene name;
 * a load request only queues work, and stepping the frame loop builds the new scene, destroys the
 * old one, wakes the new objects and calls the loaded listener. Builders, components and the
 * listener append to one shared log, so comparing it checks the order as well as the events.
 * Objects marked DontDestroyOnLoad stay through the change.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/InstanceRegistry.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/FrameLoop.h"

namespace engine {
namespace {

struct Awakes : Component {
  // Must be set before Awake runs. The builder can set it after AddComponent because objects of a
  // scene being built wake only on activation.
  std::vector<std::string>* log = nullptr;
  void Awake() override { log->push_back("awake " + gameObject().Name()); }
  void OnDestroy() override { log->push_back("destroy " + gameObject().Name()); }
};

class SceneTest : public ::testing::Test {
 protected:
  SceneTest() : loop(world) {  // NOLINT
    for (std::string name : {"Splash", "MainMenu", "GameScene"}) {
      // name is captured by value, as the builder runs long after the loop variable is gone.
      world.scenes().Register(name, [this, name](Scene& scene) {
        log.push_back("build " + name);
        scene.CreateObject(name + "Root").AddComponent<Awakes>().log = &log;
      });
    }
    world.scenes().AddSceneLoadedListener([this](Scene& s) { log.push_back("loaded " + s.Name()); });
  }
  std::vector<std::string> log;  // outlives the world, whose teardown still logs
  World world;
  FrameLoop loop;
};

TEST_F(SceneTest, SingleLoadReplacesTheSceneAtTheEndOfTheFrameAndKeepsPersistentObjects) {
  ASSERT_TRUE(world.scenes().LoadScene("Splash"));
  EXPECT_TRUE(log.empty());
  loop.StepFrame();
  EXPECT_EQ(log, (std::vector<std::string>{"build Splash", "awake SplashRoot", "loaded Splash"}));
  EXPECT_EQ(world.ActiveScene().Name(), "Splash");

  // Created while Splash is active, so it would go with SplashRoot if it were not marked
  // persistent.
  GameObject& keeper = world.CreateObject("Keeper");
  world.DontDestroyOnLoad(keeper);
  log.clear();
  world.scenes().LoadScene(world.scenes().BuildIndexOf("GameScene"));
  loop.StepFrame();
  EXPECT_EQ(log, (std::vector<std::string>{"build GameScene", "destroy SplashRoot", "awake GameSceneRoot",
                                           "loaded GameScene"}));
  EXPECT_EQ(world.Find("Keeper"), &keeper);
  EXPECT_EQ(world.Find("SplashRoot"), nullptr);
}

TEST_F(SceneTest, BackgroundLoadActivatesOnlyWhenReleased) {
  world.scenes().LoadScene("Splash");
  loop.StepFrame();
  log.clear();
  auto op = world.scenes().LoadSceneAsync("MainMenu");
  ASSERT_NE(op, nullptr);
  // Must be cleared before the next frame, which could otherwise activate the scene.
  op->allowSceneActivation = false;
  bool completed = false;
  // Records IsDone as seen inside the callback, so the operation must be marked done before it is
  // called.
  op->completed = [&](AsyncOperation& o) { completed = o.IsDone(); };

  loop.RunFrames(100);
  EXPECT_EQ(log, (std::vector<std::string>{"build MainMenu"})) << "built, but nothing woke";
  EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
  EXPECT_FALSE(op->IsDone());
  EXPECT_EQ(world.ActiveScene().Name(), "Splash");
  EXPECT_EQ(world.Find("MainMenuRoot"), nullptr);

  world.scenes().LoadScene("GameScene");  // waits behind the held load
  loop.RunFrames(5);
  EXPECT_EQ(world.ActiveScene().Name(), "Splash");

  op->allowSceneActivation = true;
  loop.StepFrame();
  EXPECT_TRUE(op->IsDone());
  EXPECT_TRUE(completed);
  EXPECT_FLOAT_EQ(op->Progress(), 1.0f);
  EXPECT_EQ(world.ActiveScene().Name(), "MainMenu");
  EXPECT_NE(world.Find("MainMenuRoot"), nullptr);
  loop.StepFrame();
  EXPECT_EQ(world.ActiveScene().Name(), "GameScene");
  EXPECT_EQ(log, (std::vector<std::string>{"build MainMenu", "destroy SplashRoot", "awake MainMenuRoot",
                                           "loaded MainMenu", "build GameScene", "destroy MainMenuRoot",
                                           "awake GameSceneRoot", "loaded GameScene"}));
}

TEST_F(SceneTest, UnknownScenesAreRefusedWithAnError) {
  LogCapture capture;
  EXPECT_FALSE(world.scenes().LoadScene("Nowhere"));
  EXPECT_EQ(world.scenes().LoadSceneAsync("Nowhere"), nullptr);
  // Only three scenes are registered, so index 7 is out of range.
  EXPECT_FALSE(world.scenes().LoadScene(7));
  EXPECT_TRUE(capture.Contains("Scene 'Nowhere' couldn't be loaded"));
  EXPECT_FALSE(world.scenes().LoadPending());
}

struct Singleton : Component, InstanceRegistry<Singleton> {
  void Awake() override {
    // A duplicate returns before DontDestroyOnLoad, so only the holder of the instance becomes
    // persistent.
    if (!ClaimInstance()) {
      world().Destroy(gameObject());
      return;
    }
    world().DontDestroyOnLoad(gameObject());
  }
};

TEST_F(SceneTest, PersistentSingletonSurvivesReloadsAndLaterDuplicatesGo) {
  world.scenes().Register("WithSingleton", [](Scene& scene) { scene.CreateObject("Holder").AddComponent<Singleton>(); });
  world.scenes().LoadScene("WithSingleton");
  loop.StepFrame();
  Singleton* first = Singleton::Instance;
  ASSERT_NE(first, nullptr);
  // Builds a second Holder, whose Awake fails to claim the instance and destroys its own object.
  // The second frame below leaves room for that removal to take effect.
  world.scenes().LoadScene("WithSingleton");
  loop.RunFrames(2);
  EXPECT_EQ(Singleton::Instance, first);
  EXPECT_EQ(world.FindObjectsOfType<Singleton>().size(), 1u);
  std::string why;
  EXPECT_TRUE(world.CheckInvariants(&why)) << why;
}

}  // namespace
}  // namespace engine
