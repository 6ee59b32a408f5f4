#include "game/boards/VehiclePlacer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

#include <glm/geometric.hpp>

namespace game {
namespace {

constexpr float kParkingGap = 0.35f;  // between two parked vehicles
constexpr Vehicle::VehicleSize kSizes[] = {Vehicle::VehicleSize::Smaller, Vehicle::VehicleSize::Normal,
                                           Vehicle::VehicleSize::Bigger};

glm::vec2 HalfSize(Vehicle::VehicleSize size) { return BoardModel::ColliderSize(BoardTuning{}, size) * 0.5f; }

}  // namespace

// A crossing over `road` at `along`: from the sidewalk on one side to the other, out of the
// junctions and on screen, apart from the other crossings. Its strip in `strip`.
std::optional<PedestrianDescription> VehiclePlacer::WalkAt(const RoadGrid::Road& road, float along,
                                                           FootprintBox& strip) {
  for (const RoadGrid::Road& other : grid_.roads) {
    if (other.vertical != road.vertical && std::abs(other.center - along) < other.HalfWidth() + 0.6f)
      return std::nullopt;
  }
  const float half = road.HalfWidth() + 1.0f;
  const glm::vec2 a = road.vertical ? glm::vec2(road.center - half, along) : glm::vec2(along, road.center - half);
  const glm::vec2 b = road.vertical ? glm::vec2(road.center + half, along) : glm::vec2(along, road.center + half);
  if (!grid_.Inside(a, 0.3f) || !grid_.Inside(b, 0.3f)) return std::nullopt;
  for (const PedestrianDescription& w : walks_) {
    if (glm::distance(glm::vec2(w.start.x + w.end.x, w.start.z + w.end.z) * 0.5f, (a + b) * 0.5f) < 4.0f) {
      return std::nullopt;
    }
  }
  strip = PedestrianMotion::Strip(a, b);
  PedestrianDescription w;
  const bool flip = rng_.Chance(0.5);
  w.start = {flip ? b.x : a.x, 0.0f, flip ? b.y : a.y};
  w.end = {flip ? a.x : b.x, 0.0f, flip ? a.y : b.y};
  w.walkingSpeed = std::round(rng_.Range(2.4f, 3.4f) * 10.0f) / 10.0f;
  w.delayAtEndPoint = std::round(rng_.Range(0.6f, 1.4f) * 10.0f) / 10.0f;
  return w;
}

// Whether a crossing on `strip` keeps clear of every parked vehicle and can hide no blocker
// from a prediction ray.
bool VehiclePlacer::WalkClear(const FootprintBox& strip) const {
  for (const Placed& e : placed_) {
    if (strip.Grown(BlockingRelation::kWalkClearance + 0.3f).Overlaps(e.car.parked)) return false;
  }
  for (const Placed& e : placed_) {
    std::vector<FootprintBox> boxes;
    for (size_t j : e.blockers) boxes.push_back(placed_[j].car.parked);
    if (!boxes.empty() && BlockingRelation::Shadows(e.car, boxes, strip.Grown(0.1f))) return false;
  }
  return true;
}

// Crossings kept free before the vehicles come: anywhere on a road.
void VehiclePlacer::ReserveWalks(int count) {
  for (int tries = 0; tries < 300 && static_cast<int>(walks_.size()) < count; ++tries) {
    const RoadGrid::Road& road =
        grid_.roads[rng_.Index(grid_.roads.size())];
    const float lo = road.vertical ? grid_.zLo : -grid_.xHalf, hi = road.vertical ? grid_.zHi : grid_.xHalf;
    FootprintBox strip;
    if (auto w = WalkAt(road, std::round(rng_.Range(lo + 1.5f, hi - 1.5f) * 4.0f) / 4.0f, strip)) {
      walks_.push_back(*w);
      strips_.push_back(strip);
      crossed_.push_back(false);
    }
  }
}

// After the vehicles: crossings no route passes are dropped, and crossings are added where the
// routes run, until there are `count`.
void VehiclePlacer::RefillWalks(int count) {
  for (size_t i = walks_.size(); i-- > 0;) {
    bool crossed = false;
    for (const Placed& e : placed_) crossed = crossed || e.car.motion.SweepOverlaps(strips_[i], 1);
    if (!crossed) {
      walks_.erase(walks_.begin() + static_cast<long>(i));
      strips_.erase(strips_.begin() + static_cast<long>(i));
      crossed_.erase(crossed_.begin() + static_cast<long>(i));
    }
  }
  if (placed_.empty()) return;
  for (int tries = 0; tries < 600 && static_cast<int>(walks_.size()) < count; ++tries) {
    const Placed& v = placed_[rng_.Index(placed_.size())];
    std::vector<std::pair<glm::vec2, glm::vec2>> points;  // on the board: (point, direction)
    for (size_t s = 0; s + 1 < v.car.route.size(); ++s) {
      const glm::vec2 a0 = v.car.route[s], b0 = v.car.route[s + 1];
      const float len = glm::length(b0 - a0);
      for (float d = 0.0f; d < len; d += 0.5f) {
        const glm::vec2 q = a0 + (b0 - a0) * (d / len);
        if (grid_.Inside(q, 1.0f)) points.push_back({q, (b0 - a0) / len});
      }
    }
    if (points.empty()) continue;
    const auto [q, dir] = points[rng_.Index(points.size())];
    const bool vertical = std::abs(dir.y) > 0.5f;
    const RoadGrid::Road* road = nullptr;
    for (const RoadGrid::Road& r : grid_.roads) {
      if (r.vertical == vertical && std::abs(r.center - (vertical ? q.x : q.y)) <= r.HalfWidth()) road = &r;
    }
    if (!road) continue;
    FootprintBox strip;
    auto w = WalkAt(*road, std::round((vertical ? q.y : q.x) * 4.0f) / 4.0f, strip);
    if (w && WalkClear(strip)) {
      walks_.push_back(*w);
      strips_.push_back(strip);
      crossed_.push_back(true);  // it lies on v's route
    }
  }
  for (size_t i = 0; i < walks_.size(); ++i) walks_[i].name = "ped_" + std::to_string(i + 1);
}

Vehicle::VehicleSize VehiclePlacer::DrawSize() {
  // Until every size class is on the board, one that is missing: every board shows all three.
  std::vector<Vehicle::VehicleSize> missing;
  for (Vehicle::VehicleSize size : kSizes) {
    if (std::none_of(placed_.begin(), placed_.end(), [size](const Placed& e) { return e.desc.size == size; })) {
      missing.push_back(size);
    }
  }
  if (!missing.empty()) return missing[rng_.Index(missing.size())];
  const float total = p_.smaller + p_.normal + p_.bigger;
  const float x = rng_.Range(0.0f, total);
  if (x < p_.smaller) return Vehicle::VehicleSize::Smaller;
  if (x < p_.smaller + p_.normal) return Vehicle::VehicleSize::Normal;
  return Vehicle::VehicleSize::Bigger;
}

DirectionType VehiclePlacer::DrawType() {
  const double x = rng_.Uniform();
  const bool right = rng_.Chance(0.5);
  if (x < p_.uTurns) return right ? DirectionType::ReverseRight : DirectionType::ReverseLeft;
  if (x < p_.uTurns + p_.turns) return right ? DirectionType::Right : DirectionType::Left;
  return DirectionType::Forward;
}

// A candidate on `lane` at `along` heading `preferPlus` when the lane allows it (else either way),
// or none when the lane gives it no route.
std::optional<VehiclePlacer::Candidate> VehiclePlacer::On(const RoadGrid::Lane& lane, float along,
                                                          Vehicle::VehicleSize size, DirectionType type,
                                                          std::optional<bool> preferPlus) {
  std::vector<bool> headings;
  if (lane.plus) headings.push_back(true);
  if (lane.minus) headings.push_back(false);
  bool plus = headings[rng_.Index(headings.size())];
  if (preferPlus && (*preferPlus ? lane.plus : lane.minus)) plus = *preferPlus;
  Candidate c;
  c.halfLength = HalfSize(size).y;
  c.desc.size = size;
  if (!grid_.PickRoute(lane, along, plus, type, c.halfLength, rng_, c.desc)) {
    if (type == DirectionType::Forward) return std::nullopt;
    if (!grid_.PickRoute(lane, along, plus, DirectionType::Forward, c.halfLength, rng_, c.desc)) return std::nullopt;
  }
  return c;
}

std::optional<VehiclePlacer::Candidate> VehiclePlacer::RandomCandidate() {
  // A lane drawn by its length, so the long lanes get the queues.
  float total = 0.0f;
  for (const RoadGrid::Lane& l : grid_.lanes) total += grid_.AlongHi(l) - grid_.AlongLo(l);
  float x = rng_.Range(0.0f, total);
  const RoadGrid::Lane* pick = &grid_.lanes.back();
  for (const RoadGrid::Lane& l : grid_.lanes) {
    x -= grid_.AlongHi(l) - grid_.AlongLo(l);
    if (x <= 0.0f) {
      pick = &l;
      break;
    }
  }
  const RoadGrid::Lane& lane = *pick;
  const Vehicle::VehicleSize size = DrawSize();
  const float hl = HalfSize(size).y;
  const float lo = grid_.AlongLo(lane) + hl + 0.05f, hi = grid_.AlongHi(lane) - hl - 0.05f;
  if (hi <= lo) return std::nullopt;
  // New queues start deep in the board (near the middle of a lane), mostly heading for the
  // nearer end, so they grow outwards without walling off the rest of the lane.
  const float mid = (lo + hi) * 0.5f, halfSpan = (hi - lo) * 0.5f;
  const float along =
      std::round((mid + (rng_.Range(0.0f, 1.0f) + rng_.Range(0.0f, 1.0f) - 1.0f) * halfSpan) * 4.0f) / 4.0f;
  const bool towardsPlus = along > mid;
  return On(lane, along, size, DrawType(), rng_.Chance(0.85) ? std::optional<bool>(towardsPlus) : std::nullopt);
}

// The start of a long chain: at one end of a long lane, heading all the way along it, so the
// queue in front of it has the whole lane to grow in.
std::optional<VehiclePlacer::Candidate> VehiclePlacer::DeepStart() {
  std::vector<const RoadGrid::Lane*> lanes;
  for (const RoadGrid::Lane& l : grid_.lanes) {
    if (l.vertical) lanes.push_back(&l);
  }
  if (lanes.empty()) return std::nullopt;
  const RoadGrid::Lane& lane = *lanes[rng_.Index(lanes.size())];
  const Vehicle::VehicleSize size = DrawSize();
  const float hl = HalfSize(size).y;
  const bool plus = lane.plus && (!lane.minus || rng_.Chance(0.5));
  const float along = plus ? std::ceil((grid_.AlongLo(lane) + hl + 0.6f) * 4.0f) / 4.0f
                           : std::floor((grid_.AlongHi(lane) - hl - 0.6f) * 4.0f) / 4.0f;
  return On(lane, along, size, DirectionType::Forward, plus);
}

// A candidate standing on the route of vehicle `target`, ahead of it: mostly just in front of it
// in its lane and heading its way (a queue), else across its route at a crossing, else anywhere
// on it. A chain grows best as a tight queue of vehicles going straight on (one that turns sends
// the chain off into a short cross lane), so for a chain the queue is likelier, tighter and mostly
// straight.
std::optional<VehiclePlacer::Candidate> VehiclePlacer::OnRouteOf(size_t target, bool chain) {
  const BoardModel::Car& t = placed_[target].car;
  const Vehicle::VehicleSize size = DrawSize();
  const glm::vec2 half = HalfSize(size);
  const double mode = rng_.Uniform();
  if (mode < (chain ? 0.75 : 0.55)) {
    const glm::vec2 dir = glm::normalize(t.route[1] - t.route[0]);
    const float gap = chain ? rng_.Range(0.4f, 0.9f) : rng_.Range(0.4f, 1.4f);
    const float d = t.parked.halfLength + half.y + std::round(gap * 4.0f) / 4.0f;
    if (d > glm::length(t.route[1] - t.route[0])) return std::nullopt;
    const glm::vec2 q = t.route[0] + dir * d;
    const bool vertical = std::abs(dir.y) > 0.5f;
    for (const RoadGrid::Lane& lane : grid_.lanes) {
      if (lane.vertical == vertical && std::abs(lane.coord - (vertical ? q.x : q.y)) < 0.05f) {
        const DirectionType type = chain && rng_.Chance(0.85) ? DirectionType::Forward : DrawType();
        return On(lane, vertical ? q.y : q.x, size, type, vertical ? dir.y > 0 : dir.x > 0);
      }
    }
    return std::nullopt;
  }
  // Points of the route on the board, past the target's own front; at crossings when asked.
  const bool crossingsOnly = mode < 0.8;
  std::vector<std::tuple<glm::vec2, size_t, const RoadGrid::Lane*>> points;  // (point, segment, crossing lane)
  for (size_t s = 0; s + 1 < t.route.size(); ++s) {
    const glm::vec2 a = t.route[s], b = t.route[s + 1];
    const float len = glm::length(b - a);
    const glm::vec2 dir = (b - a) / len;
    const bool vertical = std::abs(dir.y) > 0.5f;
    const float front = s == 0 ? t.parked.halfLength + half.x + kParkingGap : 0.0f;
    if (crossingsOnly) {
      for (const RoadGrid::Lane& lane : grid_.lanes) {
        if (lane.vertical == vertical) continue;
        const float d = glm::dot((vertical ? glm::vec2(a.x, lane.coord) : glm::vec2(lane.coord, a.y)) - a, dir);
        if (d < front || d > len) continue;
        const glm::vec2 q = a + dir * d;
        if (grid_.Inside(q, 0.6f)) points.push_back({q, s, &lane});
      }
      continue;
    }
    for (float d = std::max(0.5f, front + half.y); d < len; d += 0.5f) {
      const glm::vec2 q = a + dir * d;
      if (grid_.Inside(q, 0.6f)) points.push_back({q, s, nullptr});
    }
  }
  if (points.empty()) return std::nullopt;
  const auto [q, segment, crossing] = points[rng_.Index(points.size())];
  const glm::vec2 dir = glm::normalize(t.route[segment + 1] - t.route[segment]);
  const bool vertical = std::abs(dir.y) > 0.5f;
  const float offset = std::round(rng_.Range(-0.6f, 0.6f) * half.y * 4.0f) / 4.0f;
  if (crossing) return On(*crossing, (vertical ? q.x : q.y) + offset, size, DrawType());
  for (const RoadGrid::Lane& lane : grid_.lanes) {
    if (lane.vertical == vertical && std::abs(lane.coord - (vertical ? q.x : q.y)) < 0.05f) {
      return On(lane, (vertical ? q.y : q.x) + offset, size, DrawType());
    }
  }
  return std::nullopt;
}

// Whether `c` can join the board; the vehicles it blocks in `blocks`.
bool VehiclePlacer::Fits(const Candidate& c, BoardModel::Car& car, std::vector<size_t>& blocks) const {
  const float centreX = 0.5625f * grid_.size - 0.5f, centreZ = grid_.size - 0.5f;
  const glm::vec2 centre{c.desc.position.x, c.desc.position.z};
  if (std::abs(centre.x) > centreX || std::abs(centre.y) > centreZ) return false;
  const glm::vec2 half = HalfSize(c.desc.size);
  const FootprintBox box = FootprintBox::Facing(centre, c.desc.yaw, half.x * 2.0f, half.y * 2.0f);
  if (!grid_.BoxInside(box)) return false;
  for (const Placed& e : placed_) {
    if (e.car.parked.Grown(kParkingGap).Overlaps(box)) return false;
  }
  for (const FootprintBox& w : strips_) {
    if (w.Grown(BlockingRelation::kWalkClearance + 0.3f).Overlaps(box)) return false;
  }
  // Its own way out is clear of everything placed (cheap tests first: the route and the rays).
  const std::vector<BoardModel::Ray> rays = BoardModel::PredictionRays(c.desc);
  std::vector<glm::vec2> route{centre};
  for (const glm::vec3& w : c.desc.waypoints) route.push_back({w.x, w.z});
  for (const Placed& e : placed_) {
    for (size_t i = 0; i + 1 < route.size(); ++i) {
      if (e.car.parked.Grown(0.5f).TouchesSegment(route[i], route[i + 1])) return false;
    }
    for (const BoardModel::Ray& r : rays) {
      if (e.car.parked.Grown(0.5f).RayEntry(r.origin, r.direction)) return false;
    }
  }
  car = BoardModel::MakeCar(c.desc, BoardTuning{}, 0.005);
  for (const Placed& e : placed_) {
    if (BlockingRelation::Classify(car, e.car.parked) != BlockingRelation::Kind::Free) return false;
  }
  blocks.clear();
  for (size_t i = 0; i < placed_.size(); ++i) {
    switch (BlockingRelation::Classify(placed_[i].car, car.parked)) {
      case BlockingRelation::Kind::Fault: return false;
      case BlockingRelation::Kind::Blocked: blocks.push_back(i); break;
      case BlockingRelation::Kind::Free: break;
    }
  }
  // No pedestrian may hide the newcomer, or another blocker, from the vehicles it blocks.
  for (size_t i : blocks) {
    std::vector<FootprintBox> boxes{car.parked};
    for (size_t j : placed_[i].blockers) boxes.push_back(placed_[j].car.parked);
    for (const FootprintBox& w : strips_) {
      if (BlockingRelation::Shadows(placed_[i].car, boxes, w.Grown(0.1f))) return false;
    }
  }
  return true;
}

void VehiclePlacer::Add(const Candidate& c, BoardModel::Car car, const std::vector<size_t>& blocks) {
  Placed p{c.desc, std::move(car), {}, 1};
  for (size_t i : blocks) {
    placed_[i].blockers.push_back(placed_.size());
    p.up = std::max(p.up, placed_[i].up + 1);
  }
  longest_ = std::max(longest_, p.up);
  placed_.push_back(std::move(p));
}

// Places one more vehicle; false when no candidate fits.
bool VehiclePlacer::PlaceOne() {
  int freeNow = 0;
  int tailUp = 0;
  std::vector<size_t> frees;
  std::vector<size_t> tails;  // the free vehicles at the foot of the longest chains
  for (size_t i = 0; i < placed_.size(); ++i) {
    if (placed_[i].blockers.empty()) {
      ++freeNow;
      frees.push_back(i);
      if (placed_[i].up > tailUp) {
        tailUp = placed_[i].up;
        tails.clear();
      }
      if (placed_[i].up == tailUp) tails.push_back(i);
    }
  }
  std::optional<Candidate> best;
  BoardModel::Car bestCar;
  std::vector<size_t> bestBlocks;
  double bestScore = -std::numeric_limits<double>::infinity();
  const int samples = 70;
  for (int s = 0; s < samples; ++s) {
    std::optional<Candidate> c;
    if (placed_.empty() && p_.chain >= 4) {
      c = DeepStart();
    } else if (!placed_.empty() && rng_.Chance(0.55)) {
      // Towards the longest chain while it is short of the aim, else anywhere.
      const bool chainMove = longest_ < p_.chain && rng_.Chance(0.8);
      size_t target = chainMove && !tails.empty()
                          ? tails[rng_.Index(tails.size())]
                          : rng_.Index(placed_.size());
      if (!chainMove && !frees.empty() && rng_.Chance(0.7)) {
        target = frees[rng_.Index(frees.size())];
      }
      c = OnRouteOf(target, chainMove);
    } else {
      c = RandomCandidate();
    }
    if (!c) continue;
    BoardModel::Car car;
    std::vector<size_t> blocks;
    if (!Fits(*c, car, blocks)) continue;
    int via = 1, freed = 0;
    for (size_t i : blocks) {
      via = std::max(via, placed_[i].up + 1);
      if (placed_[i].blockers.empty()) ++freed;
    }
    double score = rng_.Uniform();
    const bool extends = longest_ < p_.chain && via > longest_;
    // A vehicle standing in a crossing closes the crossing lane to every vehicle placed after
    // it (they leave before it): early on that costs room, unless it lengthens the chain.
    int crossings = 0;
    for (const RoadGrid::Lane& lane : grid_.lanes) {
      const bool across = lane.vertical != (std::abs(car.parked.forward.y) > 0.5f);
      if (!across) continue;
      const glm::vec4 r = car.parked.Bounds();
      const float lo = lane.vertical ? r.x : r.y, hi = lane.vertical ? r.z : r.w;
      if (lane.coord >= lo - 0.9f && lane.coord <= hi + 0.9f) ++crossings;
    }
    if (!extends) score -= 2.5 * crossings * (1.0 - static_cast<double>(placed_.size()) / p_.vehicles);
    // Crossings are there to be crossed: a route over one nobody crosses yet is worth a bonus.
    for (size_t w = 0; w < strips_.size(); ++w) {
      if (!crossed_[w] && car.motion.SweepOverlaps(strips_[w], 1)) score += 1.5;
    }
    if (extends) {
      score += 4.0 * (std::min(via, p_.chain) - longest_);
    } else if (via > p_.chain) {
      score -= 3.0 * (via - p_.chain);
    }
    // Towards the share of free vehicles: each placement adds one free vehicle and takes away
    // the free ones it blocks.
    const double n = static_cast<double>(placed_.size() + 1);
    const double change = 1.0 - freed;
    const double wanted = std::clamp(p_.freeShare * n - freeNow, -2.0, 1.0);
    score -= 1.5 * std::abs(change - wanted);
    if (score > bestScore) {
      bestScore = score;
      best = c;
      bestCar = car;
      bestBlocks = blocks;
    }
  }
  // The random draws found nothing: go through every place on every lane, in a random order,
  // with a size drawn as usual first and the others after.
  std::vector<Vehicle::VehicleSize> sizes;
  if (!best) {
    sizes.push_back(DrawSize());
    for (Vehicle::VehicleSize s : kSizes) {
      if (s != sizes.front()) sizes.push_back(s);
    }
  }
  for (Vehicle::VehicleSize size : sizes) {
    if (best) break;
    const float hl = HalfSize(size).y;
    std::vector<Candidate> all;
    for (const RoadGrid::Lane& lane : grid_.lanes) {
      for (float along = std::ceil((grid_.AlongLo(lane) + hl) * 2.0f) / 2.0f; along <= grid_.AlongHi(lane) - hl;
           along += 0.5f) {
        for (bool plus : {true, false}) {
          if (!(plus ? lane.plus : lane.minus)) continue;
          for (const VehicleDescription& route : grid_.RouteOptions(lane, along, plus, hl)) {
            Candidate c;
            c.desc = route;
            c.desc.size = size;
            c.halfLength = hl;
            all.push_back(c);
          }
        }
      }
    }
    for (size_t i = all.size(); i > 1; --i)
      std::swap(all[i - 1], all[rng_.Index(i)]);
    for (const Candidate& c : all) {
      BoardModel::Car car;
      std::vector<size_t> blocks;
      if (Fits(c, car, blocks)) {
        best = c;
        bestCar = std::move(car);
        bestBlocks = blocks;
        break;
      }
    }
  }
  if (!best) return false;
  for (size_t w = 0; w < strips_.size(); ++w) {
    if (!crossed_[w] && bestCar.motion.SweepOverlaps(strips_[w], 1)) crossed_[w] = true;
  }
  Add(*best, std::move(bestCar), bestBlocks);
  return true;
}

}  // namespace game
