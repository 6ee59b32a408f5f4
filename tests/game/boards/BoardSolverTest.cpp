// The solver on small boards made by hand: a queue it must clear front first, two vehicles nose to
// nose that no order clears, and a pedestrian crossing the solver has to time.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/json/Json.h"
#include "engine/log/Log.h"
#include "game/boards/BlockingRelation.h"
#include "game/boards/BoardModel.h"
#include "game/boards/BoardRun.h"
#include "game/boards/BoardSolver.h"
#include "game/headless/HeadlessGame.h"

namespace game {
namespace {

BoardDescription Read(const std::string& text) {
  const BoardReadResult read = ReadBoard(*engine::ParseJson(text), "test.json");
  EXPECT_TRUE(read.board) << read.error;
  return read.board ? *read.board : BoardDescription{};
}

std::vector<std::string> Order(const BoardSolution& s) {
  std::vector<std::string> names;
  for (const BoardTap& t : s.taps) names.push_back(t.vehicle);
  return names;
}

size_t Place(const std::vector<std::string>& order, const std::string& name) {
  return static_cast<size_t>(std::find(order.begin(), order.end(), name) - order.begin());
}

TEST(BoardSolver, ClearsAQueueFrontFirst) {
  // back <- middle <- front up one lane, and a van crossing lower down that nothing blocks.
  const BoardDescription board = Read(R"({"format": 1, "vehicles": [
    {"name": "back", "position": [0, 0.6, -7], "yaw": 0, "size": "Bigger", "direction": "Forward", "waypoints": [[0, 0.6, 20]]},
    {"name": "middle", "position": [0, 0.6, -1.5], "yaw": 0, "size": "Normal", "direction": "Forward", "waypoints": [[0, 0.6, 20]]},
    {"name": "front", "position": [0, 0.6, 2.5], "yaw": 0, "size": "Smaller", "direction": "Forward", "waypoints": [[0, 0.6, 20]]},
    {"name": "cross", "position": [-4, 0.6, -4], "yaw": 90, "size": "Normal", "direction": "Forward", "waypoints": [[20, 0.6, -4]]}]})");
  const BoardModel model(board, {});
  const BlockingRelation relation(model);
  EXPECT_TRUE(relation.Faults().empty()) << relation.Faults().front().what;
  EXPECT_EQ(relation.Blockers(0), (std::vector<size_t>{1, 2}));
  EXPECT_EQ(relation.LongestChain(), 3);
  const BoardSolver solver(relation);
  EXPECT_EQ(solver.FreeVehicles(std::vector<bool>(4, true)), (std::vector<size_t>{2, 3}));
  const BoardSolution s = solver.Solve({});
  ASSERT_TRUE(s.solved) << s.message;
  const std::vector<std::string> order = Order(s);
  ASSERT_EQ(order.size(), 4u);
  EXPECT_LT(Place(order, "front"), Place(order, "middle"));
  EXPECT_LT(Place(order, "middle"), Place(order, "back"));
  // A vehicle on its way out is not tapped into: middle waits until front has gone up the lane.
  const int front = s.taps[Place(order, "front")].frame, middle = s.taps[Place(order, "middle")].frame;
  EXPECT_GE(middle - front, model.Cars()[2].motion.LeftFrame());
  EXPECT_EQ(s.SimArguments().rfind("--tap ", 0), 0u);
}

TEST(BoardSolver, ReportsVehiclesNoOrderClears) {
  // Nose to nose on one lane: each waits for the other; the bus across the lane waits for one.
  const BoardDescription board = Read(R"({"format": 1, "vehicles": [
    {"name": "up", "position": [0, 0.6, -3], "yaw": 0, "size": "Normal", "direction": "Forward", "waypoints": [[0, 0.6, 20]]},
    {"name": "down", "position": [0, 0.6, 3], "yaw": 180, "size": "Normal", "direction": "Forward", "waypoints": [[0, 0.6, -20]]},
    {"name": "bus", "position": [-6, 0.6, -3], "yaw": 90, "size": "Bigger", "direction": "Forward", "waypoints": [[20, 0.6, -3]]},
    {"name": "free", "position": [4, 0.6, 0], "yaw": 0, "size": "Smaller", "direction": "Forward", "waypoints": [[4, 0.6, 20]]}]})");
  const BoardModel model(board, {});
  const BlockingRelation relation(model);
  EXPECT_EQ(relation.LongestChain(), 0) << "a cycle has no longest chain";
  const BoardSolution s = BoardSolver(relation).Solve({});
  EXPECT_FALSE(s.solved);
  EXPECT_EQ(Order(s), (std::vector<std::string>{"free"})) << "what can go, goes first";
  std::vector<std::string> stuck = s.stuck;
  std::sort(stuck.begin(), stuck.end());
  EXPECT_EQ(stuck, (std::vector<std::string>{"bus", "down", "up"}));
  EXPECT_NE(s.message.find("up waits for down"), std::string::npos) << s.message;
  // The Hollow Car breaks the jam: sent hollow, one of the pair drives through the other.
  BoardSolver::Options hollow;
  hollow.anyHollowCar = true;
  const BoardSolution h = BoardSolver(relation).Solve(hollow);
  ASSERT_TRUE(h.solved) << h.message;
  EXPECT_TRUE(h.UsesHollowCar());
  EXPECT_EQ(std::count_if(h.taps.begin(), h.taps.end(), [](const BoardTap& t) { return t.hollowCar; }), 1);
}

TEST(BoardSolver, TimesATapAroundAPedestrian) {
  // The car drives up through a crossing; the pedestrian, starting left of the lane when the board
  // is placed, is in the lane just when a tap at half a second would bring the car there.
  const std::string text = R"({"format": 1, "walkingPeople": true, "vehicles": [
    {"name": "car", "position": [0, 0.6, -8], "yaw": 0, "size": "Normal", "direction": "Forward", "waypoints": [[0, 0.6, 20]]}],
    "pedestrians": [{"name": "walker", "start": [-2.1, 0, 2], "end": [3, 0, 2], "walkingSpeed": 3, "delayAtEndPoint": 1}]})";
  const BoardDescription board = Read(text);
  const BoardModel model(board, {});
  const BlockingRelation relation(model);
  EXPECT_TRUE(relation.Faults().empty());
  const BoardSolution s = BoardSolver(relation).Solve({});
  ASSERT_TRUE(s.solved) << s.message;
  const int naive = 100;  // 0.5 s, the first tap the solver allows
  EXPECT_GT(s.taps.front().frame, naive);

  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("clearway-solver-" + std::to_string(::getpid()) + ".json");
  std::ofstream(file) << text;
  auto contacts = [&](int frame) {
    engine::LogCapture quiet;
    BoardRun run(HeadlessGame::DefaultContentDir(), 0.005);
    std::string error;
    EXPECT_TRUE(run.Open("test:walker", 3, file, &error)) << error;
    run.StepTo(frame);
    EXPECT_TRUE(run.Tap("car").accepted);
    run.StepTo(frame + 400);
    return std::count_if(run.Events().begin(), run.Events().end(),
                         [](const BoardRun::Event& e) { return e.kind == BoardRun::Event::Kind::PedestrianContact; });
  };
  EXPECT_GT(contacts(naive), 0) << "the untimed tap runs into the pedestrian";
  EXPECT_EQ(contacts(s.taps.front().frame), 0) << "the solver's tap passes clear";
  std::filesystem::remove(file);
}

}  // namespace
}  // namespace game
