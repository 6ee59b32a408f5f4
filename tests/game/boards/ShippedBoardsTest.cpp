// Every board the game ships is loaded through the catalogue and built, and checked for the
// things a broken board gets wrong: vehicles off the roads or outside the framing, arrows that
// do not match the routes, routes that end on the board, vehicles placed on top of each other,
// pedestrians walking through parked vehicles, and jams with no order that clears them.

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <gtest/gtest.h>

#include "engine/catalogue/AssetCatalogue.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/time/FrameLoop.h"
#include "game/gameplay/BoardBuilder.h"
#include "game/gameplay/BoardSettings.h"
#include "game/gameplay/GamePlayManager.h"
#include "game/gameplay/LevelController.h"
#include "game/gameplay/LevelData.h"
#include "game/gameplay/RoadSegment.h"
#include "game/gameplay/Vehicle.h"
#include "game/gameplay/WalkingPeople.h"

namespace game {
namespace {

using engine::GameObject;

// --- board geometry on the ground plane (x, z) ---------------------------------------------------

struct Box {  // an oriented rectangle
  glm::vec2 center;
  glm::vec2 forward;  // unit
  float halfWidth, halfLength;
  glm::vec2 Right() const { return {forward.y, -forward.x}; }
  std::vector<glm::vec2> Corners() const {
    std::vector<glm::vec2> out;
    for (float a : {-1.0f, 1.0f})
      for (float b : {-1.0f, 1.0f}) out.push_back(center + Right() * (halfWidth * a) + forward * (halfLength * b));
    return out;
  }
  Box Grown(float by) const { return {center, forward, halfWidth + by, halfLength + by}; }
};

bool Overlap(const Box& a, const Box& b) {
  for (glm::vec2 axis : {a.forward, a.Right(), b.forward, b.Right()}) {
    auto project = [&axis](const Box& box) {
      float lo = INFINITY, hi = -INFINITY;
      for (glm::vec2 p : box.Corners()) {
        lo = std::min(lo, glm::dot(p, axis));
        hi = std::max(hi, glm::dot(p, axis));
      }
      return std::pair{lo, hi};
    };
    const auto [a0, a1] = project(a);
    const auto [b0, b1] = project(b);
    if (a1 < b0 || b1 < a0) return false;
  }
  return true;
}

float DistanceToBox(glm::vec2 point, const Box& box) {
  const glm::vec2 d = point - box.center;
  const float along = glm::dot(d, box.forward), across = glm::dot(d, box.Right());
  const float dl = std::max(std::abs(along) - box.halfLength, 0.0f);
  const float dw = std::max(std::abs(across) - box.halfWidth, 0.0f);
  return std::sqrt(dl * dl + dw * dw);
}

bool SegmentTouches(glm::vec2 p, glm::vec2 q, const Box& box) {
  const int steps = std::max(1, static_cast<int>(glm::length(q - p) / 0.05f));
  for (int i = 0; i <= steps; ++i) {
    if (DistanceToBox(p + (q - p) * (static_cast<float>(i) / steps), box) == 0.0f) return true;
  }
  return false;
}

glm::vec2 Ground(const glm::vec3& p) { return {p.x, p.z}; }
float Heading(glm::vec2 from, glm::vec2 to) { return glm::degrees(std::atan2(to.x - from.x, to.y - from.y)); }
float Wrap180(float a) { return std::remainder(a, 360.0f); }

// Turn after each corner of the route, by direction type (right is +90, as yaw grows clockwise).
std::vector<float> ExpectedTurns(DirectionType type) {
  switch (type) {
    case DirectionType::Forward:
      return {};
    case DirectionType::Right:
      return {90};
    case DirectionType::Left:
      return {-90};
    case DirectionType::ReverseRight:
      return {90, 90};
    case DirectionType::ReverseLeft:
      return {-90, -90};
  }
  return {};
}

struct ParkedVehicle {
  std::string name;
  DirectionType direction;
  Box footprint;
  std::vector<glm::vec2> route;  // the vehicle's position, then its waypoints
};

// How much room a vehicle needs beside its route for a clean pass, in units.
constexpr float kClearance = 0.3f;

// Whether `other` stands anywhere the vehicle sweeps on its way out: its collider along each
// segment (not behind its own start), and turning on the spot at each corner.
bool InTheWay(const ParkedVehicle& v, const Box& other) {
  const Box& own = v.footprint;
  for (size_t i = 0; i + 1 < v.route.size(); ++i) {
    const glm::vec2 p = v.route[i], q = v.route[i + 1];
    const glm::vec2 f = glm::normalize(q - p);
    const float behind = i == 0 ? 0.0f : own.halfLength + kClearance;
    const float ahead = glm::length(q - p) + own.halfLength + kClearance;
    const Box sweep{p + f * ((ahead - behind) * 0.5f), f, own.halfWidth + kClearance, (ahead + behind) * 0.5f};
    if (Overlap(sweep, other)) return true;
  }
  const float turning = std::hypot(own.halfWidth, own.halfLength) + kClearance;
  for (size_t i = 1; i + 1 < v.route.size(); ++i) {
    if (DistanceToBox(v.route[i], other) <= turning) return true;
  }
  return false;
}

void CheckBoard(const std::string& address, const GameObject& board) {
  SCOPED_TRACE(address);
  const GamePlayManager scene;  // the game scene's values, where the board sets none
  const BoardSettings& settings = *board.GetComponent<BoardSettings>();
  const BoardTuning& t = settings.tuning;
  auto colliderOf = [&](Vehicle::VehicleSize size) {
    switch (size) {
      case Vehicle::VehicleSize::Smaller:
        return t.smallerVehicleColliderSize.value_or(scene.smallerVehicleColliderSize);
      case Vehicle::VehicleSize::Normal:
        return t.normalVehicleColliderSize.value_or(scene.normalVehicleColliderSize);
      case Vehicle::VehicleSize::Bigger:
        return t.biggerVehicleColliderSize.value_or(scene.biggerVehicleColliderSize);
    }
    return scene.normalVehicleColliderSize;
  };
  std::vector<const RoadSegment*> roads;
  for (const RoadSegment* r : board.FindChild("Roads")->GetComponentsInChildren<RoadSegment>(true)) roads.push_back(r);
  auto onRoad = [&roads](glm::vec2 p) {
    return std::any_of(roads.begin(), roads.end(), [p](const RoadSegment* r) { return r->Contains(p, 0.01f); });
  };
  // The framing: the camera's view at the board's size (portrait, as the game scene's camera).
  const float framing = settings.orthographicSize.value_or(10.0f);
  const engine::Camera camera;
  const float halfWidth = framing * camera.Aspect();

  std::vector<ParkedVehicle> vehicles;
  const GameObject& list = *board.FindChild("Vehicles");
  for (size_t i = 0; i < list.ChildCount(); ++i) {
    const GameObject& o = list.Child(i);
    const Vehicle& v = *o.GetComponent<Vehicle>();
    const glm::vec3 size = colliderOf(v.vehicleSize);
    ParkedVehicle parked{o.Name(),
                         v.directionType,
                         Box{Ground(o.transform().Position()), glm::normalize(Ground(o.transform().Forward())),
                             size.x * 0.5f, size.z * 0.5f},
                         {Ground(o.transform().Position())}};
    for (const engine::Transform* w : v.vehicleWaypoints) parked.route.push_back(Ground(w->Position()));
    vehicles.push_back(parked);
  }

  for (const ParkedVehicle& v : vehicles) {
    SCOPED_TRACE(v.name);
    const glm::vec2 start = v.route.front();
    EXPECT_LE(std::abs(start.x), halfWidth - 0.5f) << "starts outside the framing";
    EXPECT_LE(std::abs(start.y), framing - 0.5f) << "starts outside the framing";
    EXPECT_NEAR(Wrap180(Heading(v.route[0], v.route[1]) -
                        glm::degrees(std::atan2(v.footprint.forward.x, v.footprint.forward.y))),
                0.0f, 1.0f)
        << "does not face its first waypoint";
    std::vector<float> turns;
    for (size_t i = 0; i + 2 < v.route.size(); ++i) {
      turns.push_back(
          std::round(Wrap180(Heading(v.route[i + 1], v.route[i + 2]) - Heading(v.route[i], v.route[i + 1]))));
    }
    EXPECT_EQ(turns, ExpectedTurns(v.direction)) << "the route does not match the arrow";
    for (size_t i = 0; i + 1 < v.route.size(); ++i) {
      const glm::vec2 p = v.route[i], q = v.route[i + 1];
      const int steps = std::max(1, static_cast<int>(glm::length(q - p) / 0.5f));
      for (int s = 0; s <= steps; ++s) {
        const glm::vec2 x = p + (q - p) * (static_cast<float>(s) / steps);
        if (!onRoad(x)) {
          ADD_FAILURE() << "leaves the roads at (" << x.x << ", " << x.y << ")";
          break;
        }
      }
    }
    // Well past the view: the tilted camera sees a little more than the size along z.
    const glm::vec2 exit = v.route.back();
    EXPECT_GE(std::max(std::abs(exit.x), std::abs(exit.y)), 1.5f * framing) << "the route ends on the board";
  }

  // Nothing parked on top of anything else, and a pedestrian's walk passes no parked vehicle.
  for (size_t i = 0; i < vehicles.size(); ++i) {
    for (size_t j = i + 1; j < vehicles.size(); ++j) {
      EXPECT_FALSE(Overlap(vehicles[i].footprint.Grown(0.1f), vehicles[j].footprint))
          << vehicles[i].name << " and " << vehicles[j].name << " are parked on top of each other";
    }
  }
  for (const WalkingPeople* p : board.FindChild("Pedestrians")->GetComponentsInChildren<WalkingPeople>(true)) {
    for (const ParkedVehicle& v : vehicles) {
      EXPECT_FALSE(
          SegmentTouches(Ground(p->startPoint->Position()), Ground(p->endPoint->Position()), v.footprint.Grown(0.5f)))
          << p->gameObject().Name() << " walks through " << v.name;
    }
  }

  // Who waits for whom. A vehicle in the way must stand on the route's centre line, where the
  // move prediction looks; one that only grazes the route would crash without warning.
  std::vector<std::vector<size_t>> waitsFor(vehicles.size());
  for (size_t i = 0; i < vehicles.size(); ++i) {
    for (size_t j = 0; j < vehicles.size(); ++j) {
      if (i == j || !InTheWay(vehicles[i], vehicles[j].footprint)) continue;
      waitsFor[i].push_back(j);
      bool onCentreLine = false;
      for (size_t k = 0; k + 1 < vehicles[i].route.size(); ++k) {
        onCentreLine |= SegmentTouches(vehicles[i].route[k], vehicles[i].route[k + 1], vehicles[j].footprint);
      }
      EXPECT_TRUE(onCentreLine) << vehicles[i].name << " grazes " << vehicles[j].name << " beside its route";
    }
  }
  // Some order clears the board: repeatedly send every vehicle whose way is clear.
  std::set<size_t> left;
  for (size_t i = 0; i < vehicles.size(); ++i) left.insert(i);
  while (!left.empty()) {
    std::vector<size_t> free;
    for (size_t i : left) {
      if (std::none_of(waitsFor[i].begin(), waitsFor[i].end(), [&left](size_t j) { return left.count(j) > 0; })) {
        free.push_back(i);
      }
    }
    if (free.empty()) {
      std::string stuck;
      for (size_t i : left) stuck += " " + vehicles[i].name;
      ADD_FAILURE() << "no order clears the board; stuck:" << stuck;
      break;
    }
    for (size_t i : free) left.erase(i);
  }
}

TEST(ShippedBoardsTest, EveryBoardOfTheManifestLoadsBuildsAndCanBeCleared) {
  engine::LogCapture log;
  engine::AssetCatalogue catalogue(CLEARWAY_CONTENT_DIR, BuildBoard);
  ASSERT_TRUE(catalogue.LoadManifest(std::string(CLEARWAY_CONTENT_DIR) + "/boards/manifest.json"))
      << log.Messages().front();
  const std::vector<std::string> addresses = catalogue.Addresses();
  ASSERT_FALSE(addresses.empty());

  engine::World world;
  engine::FrameLoop loop(world);
  world.AddSystem(catalogue);
  std::vector<std::shared_ptr<engine::AssetHandle>> handles;
  for (const std::string& address : addresses) handles.push_back(catalogue.LoadAssetAsync(address));
  loop.StepFrame();
  world.RemoveSystem(catalogue);
  for (const auto& handle : handles) {
    ASSERT_EQ(handle->Status(), engine::AssetStatus::Succeeded) << handle->Error();
    CheckBoard(handle->Address(), *handle->Result());
  }
  EXPECT_TRUE(log.Lines().empty()) << log.Messages().front();
}

TEST(ShippedBoardsTest, TheFirstLevelsAndTheirSpecialBoardsHaveBoards) {
  engine::LogCapture log;
  engine::AssetCatalogue catalogue(CLEARWAY_CONTENT_DIR, BuildBoard);
  ASSERT_TRUE(catalogue.LoadManifest(std::string(CLEARWAY_CONTENT_DIR) + "/boards/manifest.json"));
  // Levels 1 to 5, the first hard board (8) and the three tutorials (15, 17 and 19).
  for (int level : {1, 2, 3, 4, 5, 8, 15, 17, 19}) {
    EXPECT_TRUE(catalogue.Has(LevelController::AddressFor(level)))
        << "level " << level << ": " << LevelController::AddressFor(level);
  }
  const auto pedestrianBoard = catalogue.LoadNow(LevelController::AddressFor(17));
  ASSERT_EQ(pedestrianBoard->Status(), engine::AssetStatus::Succeeded) << pedestrianBoard->Error();
  const GameObject& board = *pedestrianBoard->Result();
  EXPECT_TRUE(board.GetComponent<LevelData>()->walkingPeople);
  EXPECT_FALSE(board.GetComponent<LevelData>()->walkingPeoples.empty());
  const auto doubleRoadBoard = catalogue.LoadNow(LevelController::AddressFor(19));
  ASSERT_EQ(doubleRoadBoard->Status(), engine::AssetStatus::Succeeded) << doubleRoadBoard->Error();
  EXPECT_TRUE(doubleRoadBoard->Result()->GetComponent<LevelData>()->doubleRoad);
  const auto firstBoard = catalogue.LoadNow(LevelController::AddressFor(1));
  ASSERT_EQ(firstBoard->Status(), engine::AssetStatus::Succeeded) << firstBoard->Error();
  EXPECT_EQ(firstBoard->Result()->FindChild("Vehicles")->ChildCount(), 3u);
}

}  // namespace
}  // namespace game
