#include "game/boards/LevelPlan.h"

#include <algorithm>
#include <cmath>

#include "game/gameplay/GameConstant.h"
#include "game/gameplay/LevelController.h"

namespace game {
namespace {

// Levels whose board has pedestrians: level 7 (the first-use banner shows there), then a share that
// grows from a third of the boards to two thirds.
bool HasPedestrians(int n) {
  if (n < 7) return false;
  if (n == 7) return true;
  if (n <= 30) return n % 3 == 1;
  if (n <= 50) return n % 2 == 1;
  return n % 3 != 0;
}
int PedestrianCount(int n) { return n < 25 ? 1 : n < 50 ? 2 : 3; }

// Double-road boards from level 19 on (its tutorial is played there), a third of them and then half.
bool HasDoubleRoad(int n) {
  if (n < 19) return false;
  if (n <= 40) return n % 3 == 0;
  return n % 2 == 0;
}

// The levels the tutorial boards are made for: GameConstant's defaults. Remote configuration may
// move the tutorials to other levels at run time; the boards stay as they were made.
constexpr int kHollowCarLevel = 15;
constexpr int kDoubleRoadLevel = 19;
constexpr int kPedestrianLevel = 17;

float Progress(int n) { return static_cast<float>(n - 1) / 69.0f; }
// The vehicle count's rising line.
float Trend(int n) { return 4.0f + 0.55f * static_cast<float>(n - 1); }

}  // namespace

GeneratorParams LevelPlan::Ordinary(int n) {
  GeneratorParams p;
  p.seed = 1000 + static_cast<uint64_t>(n);
  p.level = n;
  const float t = Progress(n);
  // A gentle wave on the rising line, so neighbouring levels differ a little.
  const float wave = 1.5f * std::sin(static_cast<float>(n) * 1.7f);
  p.vehicles = std::max(4, static_cast<int>(std::lround(Trend(n) + (n > 4 ? wave : 0.0f))));
  p.chain = 2 + n / 6;
  p.freeShare = 0.7f - 0.55f * t;
  p.turns = 0.2f + 0.2f * t;
  p.uTurns = n < 5 ? 0.0f : 0.05f + 0.15f * t;
  p.smaller = 1.0f;
  p.normal = 2.0f;
  p.bigger = 0.6f + 0.8f * t;
  p.pedestrians = HasPedestrians(n) ? PedestrianCount(n) : 0;
  p.doubleRoad = HasDoubleRoad(n);
  return p;
}

BoardDescription LevelPlan::FirstBoard() {
  BoardDescription b;
  b.orthographicSize = 16.0f;
  b.roads = {
      {{0.0f, 0.0f}, {3.0f, 56.0f}, 0.0f}, {{0.0f, 4.0f}, {3.0f, 56.0f}, 90.0f}, {{0.0f, -1.0f}, {3.0f, 56.0f}, 90.0f}};
  auto vehicle = [](const char* name, glm::vec3 position, float yaw, Vehicle::VehicleSize size, glm::vec3 exit) {
    VehicleDescription v;
    v.name = name;
    v.position = position;
    v.yaw = yaw;
    v.size = size;
    v.direction = DirectionType::Forward;
    v.waypoints = {exit};
    return v;
  };
  // car_1 drives up the screen into car_3, a bus across its road; car_2 crosses lower down.
  b.vehicles = {vehicle("car_1", {0.0f, 0.6f, -6.0f}, 0.0f, Vehicle::VehicleSize::Normal, {0.0f, 0.6f, 26.0f}),
                vehicle("car_2", {-5.0f, 0.6f, -1.0f}, 90.0f, Vehicle::VehicleSize::Smaller, {26.0f, 0.6f, -1.0f}),
                vehicle("car_3", {0.5f, 0.6f, 4.0f}, 90.0f, Vehicle::VehicleSize::Bigger, {26.0f, 0.6f, 4.0f})};
  return b;
}

std::vector<PlannedBoard> LevelPlan::ShippedSet() {
  std::vector<PlannedBoard> set;
  const std::string folder = LevelController::kAddressFolder;
  for (int n = 1; n <= kOrdinaryBoards; ++n) {
    PlannedBoard b{folder + "Level_" + std::to_string(n), "boards/level_" + std::to_string(n) + ".json", n, false,
                   std::nullopt};
    if (n > 1) b.params = Ordinary(n);
    set.push_back(b);
  }
  for (int k = 1; k <= kHardBoards; ++k) {
    int level = 0;
    for (int n = 1; n <= kOrdinaryBoards && !level; ++n) {
      if (BossBoardNumber(n) == k) level = n;
    }
    GeneratorParams p = Ordinary(level);
    p.seed = 5000 + static_cast<uint64_t>(k);
    // Well above the line of the ordinary boards (not their wave): more vehicles, a longer chain,
    // fewer free at the start.
    p.vehicles = std::min(50, static_cast<int>(std::lround(Trend(level) * 1.25f + 5.0f)));
    p.chain += 4;
    p.freeShare *= 0.5f;
    p.bigger += 0.4f;
    p.uTurns += 0.05f;
    if (p.pedestrians > 0) p.pedestrians += 1;
    if (level >= 20) p.doubleRoad = true;
    set.push_back(
        {folder + "Level_B" + std::to_string(k), "boards/level_b" + std::to_string(k) + ".json", level, true, p});
  }
  // The tutorials: small boards (a chain of 3) that leave room for the lesson.
  auto tutorial = [&set, &folder](int number, int level, GeneratorParams::Tutorial kind, int vehicles,
                                  int pedestrians, bool doubleRoad) -> GeneratorParams& {
    GeneratorParams p = Ordinary(level);
    p.seed = 9000 + static_cast<uint64_t>(number);
    p.vehicles = vehicles;
    p.chain = 3;
    p.pedestrians = pedestrians;
    p.doubleRoad = doubleRoad;
    p.tutorial = kind;
    const std::string n = std::to_string(number);
    set.push_back({folder + "Level_tut_" + n, "boards/level_tut_" + n + ".json", level, false, p});
    return *set.back().params;
  };
  tutorial(1, kHollowCarLevel, GeneratorParams::Tutorial::HollowCar, 8, 0, false);
  tutorial(2, kDoubleRoadLevel, GeneratorParams::Tutorial::DoubleRoad, 9, 0, true).uTurns = 0.35f;
  tutorial(3, kPedestrianLevel, GeneratorParams::Tutorial::Pedestrians, 8, 2, false);
  return set;
}

}  // namespace game
