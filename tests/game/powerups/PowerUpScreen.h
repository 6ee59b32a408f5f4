#pragma once
// The real level scene, headless: a level's own board from the shipped content (tutorial boards
// with their lessons) or a board of the test's own, the power-up bar on the screen, clicks given
// to its buttons and touches to the board through the player's own picking.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/LevelView.h"
#include "engine/core/World.h"
#include "engine/json/Json.h"
#include "engine/log/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "game/gameplay/GamePlayManager.h"
#include "game/gameplay/LevelController.h"
#include "game/gameplay/PowerUps.h"
#include "game/gameplay/Vehicle.h"
#include "game/headless/HeadlessGame.h"

namespace game::testing {

class PowerUpScreen : public ::testing::Test {
 protected:
  PowerUpScreen() : game({HeadlessGame::DefaultContentDir()}) {}
  ~PowerUpScreen() override {
    if (!file.empty()) std::filesystem::remove(file);
  }

  // Plays level `level`'s own board and runs until it is placed and has started.
  void OpenLevel(int level) {
    const int listener = ListenForScene();
    game.OpenLevel(level);
    WaitForBoard(listener);
  }
  // Plays `board` (the "format" key is added) as level `level`.
  void OpenBoard(engine::Json board, int level = 3) {
    board["format"] = 1;
    file = std::filesystem::temp_directory_path() /
           ("clearway-powerups-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".json");
    std::ofstream(file) << board.dump();
    std::string error;
    ASSERT_TRUE(game.AddBoardFile("test:board", file, &error)) << error;
    const int listener = ListenForScene();
    game.OpenLevel(level, "test:board");
    WaitForBoard(listener);
  }

  // A level opened after another replaces its scene at the end of a frame: until then the old
  // scene's board is still there.
  int ListenForScene() {
    sceneLoaded = false;
    return world().scenes().AddSceneLoadedListener([this](engine::Scene&) { sceneLoaded = true; });
  }
  void WaitForBoard(int listener) {
    const bool placed = game.loop().RunUntil(
        [this] { return sceneLoaded && GamePlayManager::Instance && GamePlayManager::Instance->vehicles; }, 1.0);
    world().scenes().RemoveSceneLoadedListener(listener);
    ASSERT_TRUE(placed);
    game.loop().StepFrame();  // the board's components start
    ASSERT_NE(PowerUps::instance, nullptr);
  }

  PowerUps& Bar() { return *PowerUps::instance; }
  engine::World& world() { return game.world(); }
  engine::MemoryPrefs& store() { return game.prefs(); }
  void Run(double seconds) { game.loop().RunFor(seconds); }

  // An object of the level screen by its path under the canvas ("PowerUps/HollowCar"), active or not.
  engine::GameObject* Screen(const std::string& path) {
    engine::GameObject* canvas = world().Find("Canvas");
    return canvas ? canvas->Find(path) : nullptr;
  }
  bool Shown(const std::string& path) {
    engine::GameObject* o = Screen(path);
    return o && o->ActiveInHierarchy();
  }
  engine::Button& ButtonAt(const std::string& path) {
    engine::GameObject* o = Screen(path);
    EXPECT_NE(o, nullptr) << path;
    return *o->GetComponent<engine::Button>();
  }
  // A finger on the button: false when it does not react.
  bool Click(const std::string& path) { return ButtonAt(path).Click(); }

  engine::GameObject* Board(const std::string& path) {
    engine::GameObject* level = LevelController::Instance ? LevelController::Instance->currentLevel : nullptr;
    return level ? level->Find(path) : nullptr;
  }
  Vehicle& V(const std::string& name) {
    engine::GameObject* o = Board("Vehicles/" + name);
    EXPECT_NE(o, nullptr) << name;
    return *o->GetComponent<Vehicle>();
  }
  bool ColliderOn(const std::string& vehicle) {
    return V(vehicle).gameObject().GetComponent<engine::BoxCollider>()->Enabled();
  }
  // The vehicle the player's picking finds where `name` is on the screen (null: nothing there
  // takes a touch).
  Vehicle* Picked(const std::string& name) {
    engine::Camera& camera = *engine::Camera::Main(world());
    const engine::BoxCollider& c = *V(name).gameObject().GetComponent<engine::BoxCollider>();
    const glm::vec3 s = camera.WorldToScreenPoint(V(name).transform().TransformPoint(c.Center()));
    const glm::vec2 pixel{s.x, static_cast<float>(camera.pixelHeight) - s.y};
    return app::LevelView::VehicleAt(world(), pixel, camera.pixelWidth, camera.pixelHeight);
  }
  // A finger on the vehicle: what the picking finds there is tapped, and returned.
  Vehicle* Touch(const std::string& name) {
    Vehicle* hit = Picked(name);
    if (hit) hit->OnTap();
    return hit;
  }

  engine::LogCapture log;
  HeadlessGame game;
  bool sceneLoaded = false;
  std::filesystem::path file;
};

inline engine::Json Car(const std::string& name, glm::vec3 position, float yaw, glm::vec3 waypoint) {
  return {
      {"name", name},           {"position", {position.x, position.y, position.z}},   {"yaw", yaw}, {"size", "Normal"},
      {"direction", "Forward"}, {"waypoints", {{waypoint.x, waypoint.y, waypoint.z}}}};
}

inline engine::Json Walker(const std::string& name, glm::vec3 start, glm::vec3 end) {
  return {{"name", name}, {"start", {start.x, start.y, start.z}}, {"end", {end.x, end.y, end.z}}};
}

}  // namespace game::testing
