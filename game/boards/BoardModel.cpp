/*
 * Turns a board description into the shapes and motions that the board tools test against each
 * other. The constructor makes a car for each vehicle through MakeCar, which gathers footprint,
 * route, rays and motion, and adds walkers when the board's pedestrians walk. Tuning that a board
 * leaves unset comes from a default-built gameplay manager, so changing that class's defaults
 * changes the model too.
 */
#include "game/boards/BoardModel.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "game/gameplay/GamePlayManager.h"

namespace game {
namespace {

// The level scene's values (the gameplay manager's and a vehicle's defaults).
const GamePlayManager& SceneValues() {
  // Constructed on the first call and then kept. It is separate from the running scene's manager,
  // so tools can use it with no scene open.
  static const GamePlayManager values;
  return values;
}

glm::vec2 Ground(const glm::vec3& p) { return {p.x, p.z}; }

}  // namespace

glm::vec2 BoardModel::ColliderSize(const BoardTuning& t, Vehicle::VehicleSize size) {
  const GamePlayManager& s = SceneValues();
  glm::vec3 v = s.normalVehicleColliderSize;
  switch (size) {
    case Vehicle::VehicleSize::Smaller: v = t.smallerVehicleColliderSize.value_or(s.smallerVehicleColliderSize); break;
    case Vehicle::VehicleSize::Normal: v = t.normalVehicleColliderSize.value_or(s.normalVehicleColliderSize); break;
    case Vehicle::VehicleSize::Bigger: v = t.biggerVehicleColliderSize.value_or(s.biggerVehicleColliderSize); break;
  }
  return {v.x, v.z};
}

glm::vec3 BoardModel::ColliderCenter(const BoardTuning& t) {
  return t.colliderCenter.value_or(SceneValues().colliderCenterValue);
}

VehicleMotion::Settings BoardModel::MotionSettings(const BoardTuning& t, Vehicle::VehicleSize size, double dt) {
  VehicleMotion::Settings m;
  m.maxSpeed = t.maxSpeed.value_or(SceneValues().maxSpeed);
  m.dt = dt;
  m.colliderCenter = ColliderCenter(t);
  m.colliderSize = ColliderSize(t, size);
  return m;
}

std::vector<BoardModel::Ray> BoardModel::PredictionRays(const VehicleDescription& v) {
  std::vector<Ray> rays;
  // A route may have fewer waypoints than its direction has segments to examine; the smaller count
  // keeps the loop inside the list.
  const size_t n = std::min(static_cast<size_t>(SegmentsExamined(v.direction)), v.waypoints.size());
  for (size_t i = 0; i < n; ++i) {
    // Parked at (0, 0) with waypoints (0, 10) and (5, 10), two examined segments give a ray from
    // (0, 0) along (0, 1) and one from (0, 10) along (1, 0).
    const glm::vec2 from = i == 0 ? Ground(v.position) : Ground(v.waypoints[i - 1]);
    const glm::vec2 d = Ground(v.waypoints[i]) - from;
    if (glm::dot(d, d) < 1e-12f) continue;  // the physics casts nothing along a zero direction
    rays.push_back({from, glm::normalize(d)});
  }
  return rays;
}

BoardModel::Car BoardModel::MakeCar(const VehicleDescription& v, const BoardTuning& tuning, double dt) {
  Car car;
  car.name = v.name;
  car.size = v.size;
  car.direction = v.direction;
  car.position = v.position;
  car.yaw = v.yaw;
  car.waypoints = v.waypoints;
  car.motion = VehicleMotion(v.position, v.yaw, v.waypoints, MotionSettings(tuning, v.size, dt));
  // Frame 0 of the motion, so the parked and moving footprints share one set of collider values.
  car.parked = car.motion.BoxAt(0);
  car.route.push_back(Ground(v.position));
  for (const glm::vec3& w : v.waypoints) car.route.push_back(Ground(w));
  car.rays = PredictionRays(v);
  return car;
}

BoardModel::BoardModel(const BoardDescription& board, const BoardModelSettings& settings)
    : board_(board),
      settings_(settings),
      view_(BoardView::FramingFor(settings.levelNumber, board.orthographicSize.value_or(BoardView::kSceneSize))),
      maxSpeed_(board.tuning.maxSpeed.value_or(SceneValues().maxSpeed)) {
  // Cars keep the order of board.vehicles; the solver's vehicle indices rely on it.
  for (const VehicleDescription& v : board.vehicles) cars_.push_back(MakeCar(v, board.tuning, settings.dt));
  if (board.walkingPeople) {
    for (const PedestrianDescription& p : board.pedestrians) {
      Walker w;
      w.name = p.name;
      w.motion = PedestrianMotion(p.start, p.end, p.walkingSpeed, p.delayAtEndPoint, settings.loadFrame, settings.dt);
      w.strip = PedestrianMotion::Strip(Ground(p.start), Ground(p.end));
      walkers_.push_back(std::move(w));
    }
  }
}

std::optional<size_t> BoardModel::FindCar(const std::string& name) const {
  for (size_t i = 0; i < cars_.size(); ++i) {
    if (cars_[i].name == name) return i;
  }
  return std::nullopt;
}

}  // namespace game
