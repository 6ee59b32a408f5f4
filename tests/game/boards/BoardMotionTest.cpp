// The board tools' replay of a sent vehicle and of a walking pedestrian against the real level
// scene: the same poses frame by frame. Everything the solver and the validator conclude about
// timing rests on this.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/json/Json.h"
#include "engine/log/Log.h"
#include "game/boards/BoardModel.h"
#include "game/boards/BoardRun.h"
#include "game/gameplay/WalkingPeople.h"

namespace game {
namespace {

// The JSON is one vehicle entry, which the test places in the vehicles list. The pedestrian is the
// same for all routes and is added in the test body.
struct Route {
  const char* name;
  const char* json;  // one vehicle and one pedestrian
};

class BoardMotionTest : public ::testing::TestWithParam<Route> {};

// Runs one board twice, as a computed BoardModel and as a real scene in BoardRun, and compares
// poses after each step. The vehicle is compared by frames since its tap, the pedestrian by the
// run's own frame number.
TEST_P(BoardMotionTest, TheReplayFollowsTheRealRun) {
  engine::LogCapture log;
  const std::string text = std::string(R"({"format": 1, "walkingPeople": true, "vehicles": [)") + GetParam().json +
                           R"(], "pedestrians": [{"name": "p", "start": [-4, 0, -9], "end": [4, 0, -9],
                               "walkingSpeed": 2.5, "delayAtEndPoint": 0.7}]})";
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("clearway-motion-" + std::to_string(::getpid()) + ".json");
  std::ofstream(file) << text;
  // The model is built from the same text that was written to the file, so both sides start from
  // one board.
  const BoardReadResult read = ReadBoard(*engine::ParseJson(text), "motion.json");
  ASSERT_TRUE(read.board) << read.error;
  const BoardModel model(*read.board, {});
  const BoardModel::Car& car = model.Cars().front();

  BoardRun run(HeadlessGame::DefaultContentDir(), 0.005);
  std::string error;
  ASSERT_TRUE(run.Open("test:motion", 3, file, &error)) << error;
  std::filesystem::remove(file);
  // The pedestrian's motion is looked up by absolute frame, so a different loading frame would
  // shift the whole walk.
  EXPECT_EQ(run.LoadedFrame(), model.Settings().loadFrame);
  run.StepTo(100);
  const int tapFrame = run.Frame();
  ASSERT_TRUE(run.Tap(car.name).accepted);
  Vehicle* vehicle = run.FindVehicle(car.name);
  WalkingPeople* walker = run.FindPedestrian("p");
  ASSERT_NE(walker, nullptr);
  const PedestrianMotion& walk = model.Walkers().front().motion;
  int leftAt = -1;
  // The five extra frames let a late exit be reported with its real frame. If the vehicle does not
  // leave in that time, leftAt stays -1 and the comparison after the loop fails.
  for (int k = 1; k <= car.motion.LeftFrame() + 5 && leftAt < 0; ++k) {
    run.Step();
    for (const BoardRun::Event& e : run.Events()) {
      // Events carry the run's frame number, so the tap frame is taken off: an exit at frame 160
      // after a tap at 100 counts as 60.
      if (e.kind == BoardRun::Event::Kind::Left) leftAt = e.frame - tapFrame;
    }
    const glm::vec3 p = vehicle->transform().Position();
    const FootprintBox& box = car.motion.BoxAt(k);
    ASSERT_NEAR(p.x, box.center.x, 1e-3) << "frame " << k;
    // The footprint is flat, so its y is the world's z.
    ASSERT_NEAR(p.z, box.center.y, 1e-3) << "frame " << k;
    const glm::vec3 f = vehicle->transform().Forward();
    ASSERT_NEAR(f.x, box.forward.x, 1e-3) << "frame " << k;
    ASSERT_NEAR(f.z, box.forward.y, 1e-3) << "frame " << k;
    const glm::vec3 w = walker->transform().Position();
    const glm::vec2 m = walk.PositionAt(run.Frame());
    ASSERT_NEAR(w.x, m.x, 1e-3) << "frame " << run.Frame();
    ASSERT_NEAR(w.z, m.y, 1e-3) << "frame " << run.Frame();
  }
  EXPECT_EQ(leftAt, car.motion.LeftFrame());
  // The pedestrian over a few walks, pauses included.
  for (int k = 0; k < 3000; ++k) {
    run.Step();
    const glm::vec3 w = walker->transform().Position();
    const glm::vec2 m = walk.PositionAt(run.Frame());
    ASSERT_NEAR(glm::distance(glm::vec2(w.x, w.z), m), 0.0f, 1e-3) << "frame " << run.Frame();
  }
}

// The routes cover no turn, one turn and two turns, from different starting yaws. The name becomes
// part of the test's name, so it must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Routes, BoardMotionTest,
    ::testing::Values(Route{"Forward", R"({"name": "a", "position": [0, 0.6, -4], "yaw": 0, "size": "Normal",
                             "direction": "Forward", "waypoints": [[0, 0.6, 30]]})"},
                      Route{"RightBus", R"({"name": "a", "position": [0, 0.6, -4], "yaw": 0, "size": "Bigger",
                              "direction": "Right", "waypoints": [[0, 0.6, 2], [30, 0.6, 2]]})"},
                      Route{"ReverseLeft", R"({"name": "a", "position": [3, 0.6, 5], "yaw": 180, "size": "Smaller",
                                 "direction": "ReverseLeft", "waypoints": [[3, 0.6, -2], [5.5, 0.6, -2], [5.5, 0.6, 30]]})"},
                      Route{"LeftFromX", R"({"name": "a", "position": [-4, 0.6, 1], "yaw": 90, "size": "Normal",
                               "direction": "Left", "waypoints": [[4, 0.6, 1], [4, 0.6, 30]]})"}),
    [](const ::testing::TestParamInfo<Route>& info) { return info.param.name; });

}  // namespace
}  // namespace game
