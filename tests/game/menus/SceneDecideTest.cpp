/*
 * Checks where the app goes from its start scene, into the level or to the menu, and that this is
 * decided before the SDK object wakes. Launch wakes a SceneDecide in a world of its own and
 * returns the scene name it left in a Quillora static; the store lives as long as the test, so one
 * launch reads what the last one wrote.
 */
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/time/FrameLoop.h"
#include "game/gameplay/PlayerPrefsManager.h"
#include "game/menus/SceneDecide.h"
#include "game/scenes/SplashScene.h"
#include "quillora/Quillora.h"
#include "tests/game/gameplay/GameFixture.h"

namespace game {
namespace {

using engine::PlayerPrefs;

class FirstRun : public testing::FreshGame {
 protected:
  FirstRun() { quillora::Quillora::ResetStatics(); }
  ~FirstRun() override { quillora::Quillora::ResetStatics(); }

  // One launch of the app as far as the choice goes: a new world whose start scene wakes.
  std::string Launch() {
    // A launch that chose nothing would return this, which matches neither scene, rather than the
    // name left by the launch before.
    quillora::Quillora::MainMenuSceneName = "unset";
    // Cleared so that the check below can only pass if this launch set it.
    SceneDecide::instance = nullptr;
    engine::World world;
    world.CreateObject("SceneDecide").AddComponent<SceneDecide>();
    EXPECT_NE(SceneDecide::instance, nullptr);
    return quillora::Quillora::MainMenuSceneName;
  }
};

TEST_F(FirstRun, OnlyTheVeryFirstLaunchGoesStraightIntoTheLevel) {
  struct Case {
    std::optional<int> stored;
    const char* next;
  };
  // An absent key and a stored 0 both count as never opened; other values, such as 7, count as
  // opened.
  for (Case c : {Case{std::nullopt, "GameScene"}, {0, "GameScene"}, {1, "MainMenu"}, {7, "MainMenu"}}) {
    // The launch of the case before has marked the store, so the key must go before the next case.
    store.DeleteKey("FirstTimeGameOpen");
    if (c.stored) store.SetInt("FirstTimeGameOpen", *c.stored);
    EXPECT_EQ(Launch(), c.next) << (c.stored ? std::to_string(*c.stored) : "absent");
    EXPECT_NE(store.GetInt("FirstTimeGameOpen", 0), 0) << "marked as opened from then on";
  }
}

TEST_F(FirstRun, TheSecondLaunchOpensTheMenu) {
  EXPECT_EQ(Launch(), "GameScene");
  EXPECT_EQ(store.GetInt("FirstTimeGameOpen", -1), 1);
  EXPECT_EQ(Launch(), "MainMenu");
  EXPECT_EQ(Launch(), "MainMenu");
}

TEST_F(FirstRun, TheStartSceneLoadsProgressAndChoosesBeforeTheSdkWakes) {
  // Built, not woken: the order of its roots is the order in which they wake.
  engine::World world;
  std::unique_ptr<engine::Scene> scene = world.NewScene(kSplashSceneName, false);
  BuildSplashScene(*scene);
  std::vector<std::string> roots;
  for (size_t i = 0; i < scene->RootCount(); ++i) roots.push_back(scene->Root(i).Name());
  auto at = [&](const std::string& name) {
    return std::find(roots.begin(), roots.end(), name) - roots.begin();
  };
  // A missing name gives roots.size(), so both must be found first: with no "Quillora" root, the
  // order check below would pass for a SceneDecide at any position.
  ASSERT_LT(at("SceneDecide"), static_cast<long>(roots.size()));
  ASSERT_LT(at("Quillora"), static_cast<long>(roots.size()));
  EXPECT_LT(at("SceneDecide"), at("Quillora"));
  EXPECT_NE(scene->Find("PlayerPrefsManager")->GetComponent<PlayerPrefsManager>(), nullptr);
  EXPECT_NE(scene->Find("SplashCanvas/LogoArea"), nullptr);
  EXPECT_NE(scene->Find("SplashCanvas/LoadingText"), nullptr);
}

}  // namespace
}  // namespace game
