/*
 * Sorts every ordered pair of vehicles into blocked, free or faulty, then answers questions about
 * the resulting graph. The constructor runs Classify on each pair and fills the blocker, dependent
 * and contact-frame lists; pedestrian walks are checked afterwards, because that check needs the
 * finished blocker lists. Disagreements are collected as faults and do not become edges. The
 * queries read only these lists, with vehicles named by their index in the model and, where
 * needed, a caller's presence flags. The model is held by pointer and must outlive the relation.
 */
#include "game/boards/BlockingRelation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

namespace game {
namespace {

// The shipped-board test's idea of what a vehicle sweeps: its collider along each segment (from
// its own centre on the first one) with the clearance on each side and ahead, and a turning circle
// at each corner. Anything in there must stand on the centre line.
bool InTheWay(const BoardModel::Car& v, const FootprintBox& other) {
  const FootprintBox& own = v.parked;
  constexpr float c = BlockingRelation::kClearance;
  for (size_t i = 0; i + 1 < v.route.size(); ++i) {
    const glm::vec2 p = v.route[i], q = v.route[i + 1];
    const float len = glm::length(q - p);
    // Coincident waypoints give no direction, and the division below would be by zero or nearly
    // so.
    if (len < 1e-6f) continue;
    const glm::vec2 f = (q - p) / len;
    const float behind = i == 0 ? 0.0f : own.halfLength + c;
    const float ahead = len + own.halfLength + c;
    // The box runs from `behind` before p to `ahead` past it. With half length 1 and a segment of
    // 4, the first one covers 0 to 5.3 (centre 2.65); a later one covers -1.3 to 5.3 (centre 2,
    // half length 3.3).
    const FootprintBox sweep{p + f * ((ahead - behind) * 0.5f), f, own.halfWidth + c, (ahead + behind) * 0.5f};
    if (sweep.Overlaps(other)) return true;
  }
  // Half the footprint's diagonal is the farthest a corner reaches when the vehicle turns about
  // its centre. Only inner waypoints are tested, as no turn happens at the two ends.
  const float turning = std::hypot(own.halfWidth, own.halfLength) + c;
  for (size_t i = 1; i + 1 < v.route.size(); ++i) {
    if (other.DistanceTo(v.route[i]) <= turning) return true;
  }
  return false;
}

bool OnRoute(const BoardModel::Car& v, const FootprintBox& other) {
  for (size_t i = 0; i + 1 < v.route.size(); ++i) {
    if (other.TouchesSegment(v.route[i], v.route[i + 1])) return true;
  }
  return false;
}

bool SeenByRays(const BoardModel::Car& v, const FootprintBox& other) {
  for (const BoardModel::Ray& r : v.rays) {
    if (other.RayEntry(r.origin, r.direction)) return true;
  }
  return false;
}

}  // namespace

// Blocked needs three agreeing answers: centre line, rays and simulated motion. `why` is written
// only for a fault and `contactFrame` only for Blocked, so callers must preset them.
BlockingRelation::Kind BlockingRelation::Classify(const BoardModel::Car& v, const FootprintBox& other,
                                                  std::string* why, int* contactFrame) {
  auto fault = [why](const char* what) {
    if (why) *why = what;
    return Kind::Fault;
  };
  const bool onRoute = OnRoute(v, other);
  const bool seen = SeenByRays(v, other);
  const int contact = v.motion.FirstOverlap(other.Grown(kContact), 1);
  if (onRoute) {
    if (!seen) return fault("stands on its route where its prediction does not look");
    if (contact < 0) return fault("stands on its route but is never touched");
    if (contactFrame) *contactFrame = contact;
    return Kind::Blocked;
  }
  if (seen) return fault("is seen by its prediction beyond a corner, where it never drives");
  // Off the centre line, either test alone makes a fault: the idealised sweep, or the motion
  // meeting the box grown by the clearance.
  if (InTheWay(v, other) || v.motion.FirstOverlap(other.Grown(kClearance), 1) >= 0) {
    return fault("stands beside its route, closer than the clearance");
  }
  return Kind::Free;
}

bool BlockingRelation::Shadows(const BoardModel::Car& v, const std::vector<FootprintBox>& blockers,
                               const FootprintBox& strip) {
  for (const BoardModel::Ray& r : v.rays) {
    float walk = std::numeric_limits<float>::infinity();
    // A ray starting inside the strip meets it at distance 0, so any blocker farther along that
    // ray counts as hidden.
    if (strip.Contains(r.origin)) {
      walk = 0.0f;
    } else if (auto t = strip.RayEntry(r.origin, r.direction)) {
      walk = *t;
    }
    if (!std::isfinite(walk)) continue;
    for (const FootprintBox& b : blockers) {
      if (auto t = b.RayEntry(r.origin, r.direction); t && walk < *t) return true;
    }
  }
  return false;
}

BlockingRelation::BlockingRelation(const BoardModel& model) : model_(&model) {
  const auto& cars = model.Cars();
  const size_t n = cars.size();
  blockers_.resize(n);
  dependents_.resize(n);
  contactFrames_.resize(n);
  for (size_t i = 0; i < n; ++i) {
    for (size_t j = 0; j < n; ++j) {
      if (i == j) continue;
      std::string why;
      int contact = -1;
      switch (Classify(cars[i], cars[j].parked, &why, &contact)) {
        case Kind::Blocked:
          blockers_[i].push_back(j);
          dependents_[j].push_back(i);
          // Pushed together with the blocker, since lookups pair the two lists by position.
          contactFrames_[i].push_back(contact);
          break;
        case Kind::Fault:
          faults_.push_back({cars[i].name, cars[j].name, cars[i].name + ": " + cars[j].name + " " + why});
          break;
        case Kind::Free: break;
      }
    }
  }
  for (const BoardModel::Walker& w : model.Walkers()) {
    const FootprintBox clearance = w.strip.Grown(kWalkClearance);
    for (size_t i = 0; i < n; ++i) {
      if (clearance.Overlaps(cars[i].parked)) {
        faults_.push_back({cars[i].name, w.name, w.name + " walks through parked " + cars[i].name});
      }
      std::vector<FootprintBox> boxes;
      for (size_t j : blockers_[i]) boxes.push_back(cars[j].parked);
      if (!boxes.empty() && Shadows(cars[i], boxes, w.strip.Grown(0.1f))) {
        faults_.push_back({cars[i].name, w.name,
                           w.name + " crosses a prediction ray of " + cars[i].name + " in front of its blockers"});
      }
    }
  }
}

bool BlockingRelation::IsBlocked(size_t i, const std::vector<bool>& present) const {
  return std::any_of(blockers_[i].begin(), blockers_[i].end(), [&present](size_t j) { return present[j]; });
}

size_t BlockingRelation::FirstBlocker(size_t i, const std::vector<bool>& present) const {
  size_t best = npos;
  int frame = std::numeric_limits<int>::max();
  for (size_t k = 0; k < blockers_[i].size(); ++k) {
    const size_t j = blockers_[i][k];
    // The strict comparison keeps the lower index on a tie. With contacts at frames 40 and 25 the
    // second wins, until it is no longer present.
    if (present[j] && contactFrames_[i][k] < frame) {
      frame = contactFrames_[i][k];
      best = j;
    }
  }
  return best;
}

int BlockingRelation::ContactFrame(size_t i, size_t j) const {
  for (size_t k = 0; k < blockers_[i].size(); ++k) {
    if (blockers_[i][k] == j) return contactFrames_[i][k];
  }
  return -1;
}

// If 0 waits for 1 and 1 for 2, the depths are 3, 2 and 1, and the result is 3. An empty board
// also gives 0, like a cycle.
int BlockingRelation::LongestChain() const {
  // Longest path by depth-first search with colours; a grey vertex met again is a cycle.
  const size_t n = blockers_.size();
  std::vector<int> depth(n, 0), colour(n, 0);
  bool cycle = false;
  std::vector<std::pair<size_t, size_t>> stack;
  for (size_t s = 0; s < n && !cycle; ++s) {
    if (colour[s]) continue;
    stack.push_back({s, 0});
    colour[s] = 1;
    while (!stack.empty() && !cycle) {
      auto& [v, next] = stack.back();
      if (next < blockers_[v].size()) {
        // `next` advances before the push below, which may reallocate the stack and leave `v` and
        // `next` dangling; neither is used after it.
        const size_t u = blockers_[v][next++];
        if (colour[u] == 1) cycle = true;
        if (colour[u] == 0) {
          colour[u] = 1;
          stack.push_back({u, 0});
        }
        continue;
      }
      int d = 1;
      // All blockers are finished (colour 2) here, so their depths are final.
      for (size_t u : blockers_[v]) d = std::max(d, depth[u] + 1);
      depth[v] = d;
      colour[v] = 2;
      stack.pop_back();
    }
  }
  if (cycle) return 0;
  return n == 0 ? 0 : *std::max_element(depth.begin(), depth.end());
}

}  // namespace game
