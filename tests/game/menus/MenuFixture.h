#pragma once
// A fresh game process with the main menu and the level scene registered, as the app registers
// them, and no SDK in it: every SDK call of the menus takes the no-SDK path.

#include <memory>
#include <string>

#include "engine/catalogue/AssetCatalogue.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/FrameLoop.h"
#include "engine/ui/Button.h"
#include "game/gameplay/BoardBuilder.h"
#include "game/headless/HeadlessGame.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/MainMenuScene.h"
#include "quillora/Quillora.h"
#include "tests/game/gameplay/GameFixture.h"

namespace game::testing {

class MenuWorld : public FreshGame {
 protected:
  MenuWorld() {
    quillora::Quillora::ResetStatics();
    catalogue = std::make_unique<engine::AssetCatalogue>(HeadlessGame::DefaultContentDir(), BuildBoard);
    EXPECT_TRUE(catalogue->LoadManifest(HeadlessGame::DefaultContentDir() / "boards" / "manifest.json"));
    world.AddSystem(*catalogue);
    RegisterMainMenuScene(world);
    RegisterGameScene(world, *catalogue);
  }
  ~MenuWorld() override {
    world.RemoveSystem(*catalogue);
    quillora::Quillora::ResetStatics();
  }

  // Opens the main menu and runs until it has started.
  void OpenMenu() {
    world.scenes().LoadScene(kMainMenuSceneName);
    loop.RunFrames(2);
    ASSERT_EQ(world.ActiveScene().Name(), kMainMenuSceneName);
  }

  // Clicks the control at `path` the way the run script does: found by path among the active
  // objects, clicked only if it would react to a tap.
  bool Click(const std::string& path) {
    engine::GameObject* o = world.Find(path);
    EXPECT_NE(o, nullptr) << path << " is not on screen";
    if (!o) return false;
    engine::Button* button = o->GetComponent<engine::Button>();
    EXPECT_NE(button, nullptr) << path << " is not a button";
    return button && button->Click();
  }

  bool Shown(const std::string& path) const { return world.Find(path) != nullptr; }

  engine::LogCapture log;
  std::unique_ptr<engine::AssetCatalogue> catalogue;  // outlives the world
  engine::World world;
  engine::FrameLoop loop{world};
};

}  // namespace game::testing
