#pragma once
// A board of the test's own, played through the headless game: the real level scene, physics and
// frame loop, with taps given straight to the vehicles as the player's picking does.

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/json/Json.h"
#include "engine/log/Log.h"
#include "game/flow/UIManager.h"
#include "game/gameplay/GamePlayManager.h"
#include "game/gameplay/LevelController.h"
#include "game/gameplay/Vehicle.h"
#include "game/gameplay/VehicleRewind.h"
#include "game/gameplay/WalkingPeople.h"
#include "game/headless/HeadlessGame.h"

namespace game::testing {

using engine::Json;

// A vehicle entry of a board file.
inline Json Car(const std::string& name, glm::vec3 position, float yaw, std::vector<glm::vec3> waypoints,
                const char* direction = "Forward", const char* size = "Normal") {
  Json points = Json::array();
  for (const glm::vec3& w : waypoints) points.push_back({w.x, w.y, w.z});
  return {{"name", name}, {"position", {position.x, position.y, position.z}}, {"yaw", yaw}, {"size", size},
          {"direction", direction}, {"waypoints", points}};
}

class Driving : public ::testing::Test {
 protected:
  Driving() : game({HeadlessGame::DefaultContentDir()}) {}
  ~Driving() override {
    if (!file.empty()) std::filesystem::remove(file);
  }

  // Plays `board` (the "format" key is added) as level `level`, and runs until it is placed.
  void Open(Json board, int level = 3) {
    board["format"] = 1;
    file = std::filesystem::temp_directory_path() /
           ("clearway-drive-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".json");
    std::ofstream(file) << board.dump();
    std::string error;
    ASSERT_TRUE(game.AddBoardFile("test:board", file, &error)) << error;
    game.OpenLevel(level, "test:board");
    ASSERT_TRUE(game.loop().RunUntil([] { return GamePlayManager::Instance && GamePlayManager::Instance->vehicles; }, 1.0));
    game.loop().StepFrame();  // vehicles start
  }

  GamePlayManager& Rules() { return *GamePlayManager::Instance; }
  UIManager& Screen() { return *UIManager::Instance; }
  engine::GameObject* Object(const std::string& path) {
    return LevelController::Instance->currentLevel ? LevelController::Instance->currentLevel->Find(path) : nullptr;
  }
  Vehicle& V(const std::string& name) {
    engine::GameObject* o = Object("Vehicles/" + name);
    EXPECT_NE(o, nullptr) << name;
    return *o->GetComponent<Vehicle>();
  }
  bool Exists(const std::string& name) {
    engine::GameObject* o = Object("Vehicles/" + name);
    return o && !o->IsDestroyed();
  }
  WalkingPeople& P(const std::string& name) { return *Object("Pedestrians/" + name)->GetComponent<WalkingPeople>(); }
  Vehicle::TapResult Tap(const std::string& name) { return V(name).OnTap(); }

  engine::World& world() { return game.world(); }
  double Now() { return game.world().clock().Time(); }
  void Run(double seconds) { game.loop().RunFor(seconds); }
  bool RunUntil(const std::function<bool()>& done, double seconds = 10.0) { return game.loop().RunUntil(done, seconds); }
  // Runs frame by frame, calling `each` after every frame.
  void Watch(double seconds, const std::function<void()>& each) {
    const long frames = std::lround(seconds / game.loop().Step());
    for (long i = 0; i < frames; ++i) {
      game.loop().StepFrame();
      each();
    }
  }

  engine::LogCapture log;
  HeadlessGame game;
  std::filesystem::path file;
};

}  // namespace game::testing
