#include "game/boards/RoadGrid.h"

#include <algorithm>
#include <cmath>

#include <glm/trigonometric.hpp>

#include "game/boards/BoardView.h"

namespace game {
namespace {

constexpr float kScreenMargin = 14.0f;  // pixels kept free around the board

glm::vec3 At(glm::vec2 p) { return {p.x, RoadGrid::kVehicleY, p.y}; }

float Yaw(bool vertical, bool plus) { return vertical ? (plus ? 0.0f : 180.0f) : (plus ? 90.0f : 270.0f); }

bool IsTurn(DirectionType t) { return t == DirectionType::Right || t == DirectionType::Left; }
bool IsUTurn(DirectionType t) { return t == DirectionType::ReverseRight || t == DirectionType::ReverseLeft; }

// Road centres across the span [lo, hi] (which lane centres must not leave), as many as fit,
// spread from edge to edge. Roads up the screen stand close (4.5 apart, 6 beside a double road)
// and roads across it far apart (8, or 9), so the long lanes hold queues.
std::vector<RoadGrid::Road> LayRoads(bool vertical, float lo, float hi, bool doubleRoad, BoardRandom& rng) {
  auto laneHalf = [](bool d) { return d ? RoadGrid::kDoubleLaneOffset : 0.0f; };
  auto gap = [vertical](bool a, bool b) {
    if (vertical) return (a || b) ? 6.0f : 4.5f;
    return (a || b) ? 9.0f : 8.0f;
  };
  std::vector<bool> kinds;
  std::vector<float> pos;  // from lo
  for (int i = 0; i < 12; ++i) {
    const bool d = doubleRoad && (i == 0 || rng.Chance(0.55));
    const float c = pos.empty() ? laneHalf(d) : pos.back() + gap(kinds.back(), d);
    if (c + laneHalf(d) > hi - lo) break;
    kinds.push_back(d);
    pos.push_back(c);
  }
  std::vector<RoadGrid::Road> roads;
  if (kinds.empty()) return roads;
  const size_t n = kinds.size();
  const float slack = (hi - lo) - (pos.back() + laneHalf(kinds.back()));
  for (size_t i = 0; i < n; ++i) {
    float c = lo + pos[i] + (n > 1 ? slack * static_cast<float>(i) / static_cast<float>(n - 1) : slack * 0.5f);
    if (n > 1 && i > 0 && i + 1 < n) c += rng.Range(-0.5f, 0.5f) * std::min(1.0f, slack / static_cast<float>(n));
    // On the quarter grid, inside the span: every coordinate of the board is then a round number
    // the file keeps exactly.
    c = std::clamp(std::round(c * 4.0f) / 4.0f, std::ceil((lo + laneHalf(kinds[i])) * 4.0f) / 4.0f,
                   std::floor((hi - laneHalf(kinds[i])) * 4.0f) / 4.0f);
    roads.push_back({vertical, c, kinds[i]});
  }
  return roads;
}

}  // namespace

RoadGrid::RoadGrid(float gridSize, bool doubleRoad, BoardRandom& rng) : size(gridSize) {
  const BoardView view(size);
  // The widest x and the z range whose points (low and high on a vehicle) stay on screen.
  const float halfW = size * static_cast<float>(BoardView::kWidth) / static_cast<float>(BoardView::kHeight);
  xHalf = halfW * (1.0f - 2.0f * kScreenMargin / BoardView::kWidth);
  auto onScreen = [&view](float z) {
    for (float y : {0.6f, 1.8f}) {
      if (!view.Inside({0.0f, y, z}, kScreenMargin) || !view.ClearOfTopBar({0.0f, y, z}, kScreenMargin)) return false;
    }
    return true;
  };
  float top = 0.0f, bottom = 0.0f;
  while (onScreen(top + 0.05f)) top += 0.05f;
  while (onScreen(bottom - 0.05f)) bottom -= 0.05f;
  zHi = top;
  // Further down the centre of a vehicle would leave the framing.
  zLo = std::max(bottom, -(size - 0.5f) - 0.6f);
  // Past one and a half framings: well off screen whichever way a route leaves.
  exit = std::ceil(1.5f * size) + 2.0f;
  const float laneMargin = 0.75f;  // a lane's vehicles (up to 1.2 wide) stay inside
  roads = LayRoads(true, -xHalf + laneMargin, xHalf - laneMargin, doubleRoad, rng);
  const std::vector<Road> rows = LayRoads(false, zLo + laneMargin, zHi - laneMargin, doubleRoad, rng);
  roads.insert(roads.end(), rows.begin(), rows.end());
  for (size_t i = 0; i < roads.size(); ++i) {
    const Road& r = roads[i];
    if (r.isDouble) {
      // Traffic keeps to the right: on a road up the screen the right lane heads up.
      lanes.push_back(
          {r.vertical, r.center + kDoubleLaneOffset * (r.vertical ? 1.0f : -1.0f), static_cast<int>(i), true, false});
      lanes.push_back(
          {r.vertical, r.center - kDoubleLaneOffset * (r.vertical ? 1.0f : -1.0f), static_cast<int>(i), false, true});
    } else {
      lanes.push_back({r.vertical, r.center, static_cast<int>(i), true, true});
    }
  }
}

bool RoadGrid::Inside(glm::vec2 p, float margin) const {
  return std::abs(p.x) <= xHalf - margin && p.y >= zLo + margin && p.y <= zHi - margin;
}

bool RoadGrid::BoxInside(const FootprintBox& b) const {
  const glm::vec4 r = b.Bounds();
  return r.x >= -xHalf && r.z <= xHalf && r.y >= zLo && r.w <= zHi;
}

// Every route a vehicle on `lane` at `along`, heading plus or minus, can take: straight out, a
// turn at each crossing ahead onto a lane that runs the new way, and back along each parallel lane
// beyond a crossing that runs the opposite way. Each leaves along its last lane to the exit.
std::vector<VehicleDescription> RoadGrid::RouteOptions(const Lane& lane, float along, bool plus,
                                                       float halfLength) const {
  std::vector<VehicleDescription> out;
  const float sign = plus ? 1.0f : -1.0f;
  const float yaw = Yaw(lane.vertical, plus);
  VehicleDescription base;
  base.position = At(Point(lane, along));
  base.yaw = yaw;
  base.direction = DirectionType::Forward;
  base.waypoints = {At(Point(lane, sign * exit))};
  out.push_back(base);
  for (bool right : {true, false}) {
    // Turning right adds 90° of yaw: heading +z, right is +x; heading +x, right is -z.
    const float r = glm::radians(yaw + (right ? 90.0f : -90.0f));
    const glm::vec2 turnDir{std::round(std::sin(r)), std::round(std::cos(r))};
    const bool turnPlus = lane.vertical ? turnDir.x > 0 : turnDir.y > 0;
    const float turnSign = turnPlus ? 1.0f : -1.0f;
    for (const Lane& cross : lanes) {
      if (cross.vertical == lane.vertical) continue;
      if ((cross.coord - along) * sign < halfLength + 1.2f) continue;
      if (!(turnPlus ? cross.plus : cross.minus)) continue;
      const glm::vec2 corner = Point(lane, cross.coord);
      if (!Inside(corner, 0.6f)) continue;
      VehicleDescription turn = base;
      turn.direction = right ? DirectionType::Right : DirectionType::Left;
      turn.waypoints = {At(corner), At(Point(cross, turnSign * exit))};
      out.push_back(turn);
      for (const Lane& back : lanes) {
        if (back.vertical != lane.vertical) continue;
        if ((back.coord - lane.coord) * turnSign < 2.0f) continue;
        if (!(plus ? back.minus : back.plus)) continue;
        const glm::vec2 second = Point(cross, back.coord);
        if (!Inside(second, 0.6f)) continue;
        VehicleDescription u = base;
        u.direction = right ? DirectionType::ReverseRight : DirectionType::ReverseLeft;
        u.waypoints = {At(corner), At(second), At(Point(back, -sign * exit))};
        out.push_back(u);
      }
    }
  }
  return out;
}

bool RoadGrid::PickRoute(const Lane& lane, float along, bool plus, DirectionType type, float halfLength,
                         BoardRandom& rng, VehicleDescription& out) const {
  const std::vector<VehicleDescription> options = RouteOptions(lane, along, plus, halfLength);
  std::vector<const VehicleDescription*> fit;
  for (const VehicleDescription& o : options) {
    if (o.direction == type) fit.push_back(&o);
  }
  if (fit.empty()) {
    // The other hand of the same kind.
    for (const VehicleDescription& o : options) {
      if ((IsTurn(type) && IsTurn(o.direction)) || (IsUTurn(type) && IsUTurn(o.direction))) fit.push_back(&o);
    }
  }
  if (fit.empty()) return false;
  const VehicleDescription& pick = *fit[rng.Index(fit.size())];
  out.position = pick.position;
  out.yaw = pick.yaw;
  out.direction = pick.direction;
  out.waypoints = pick.waypoints;
  return true;
}

std::vector<RoadDescription> RoadGrid::RoadDescriptions() const {
  std::vector<RoadDescription> out;
  const float length = 2.0f * exit + 4.0f;
  for (const Road& r : roads) {
    out.push_back({r.vertical ? glm::vec2(r.center, 0.0f) : glm::vec2(0.0f, r.center),
                   {r.isDouble ? kDoubleWidth : kSingleWidth, length},
                   r.vertical ? 0.0f : 90.0f});
  }
  return out;
}

}  // namespace game
