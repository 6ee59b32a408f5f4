/*
 * Searches for a tap order that empties the board and gives each tap a frame. Solve repeatedly
 * takes the vehicles nothing present blocks, asks EarliestTap when each could go, and sends the
 * one that can go soonest. EarliestTap first waits for vehicles still driving out, through
 * FlightBound and the cached LastConflict, and then for a gap between the pedestrians. Guided taps
 * come before the free choice, and at most one Hollow Car is used in each solve.
 */
#include "game/boards/BoardSolver.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

namespace game {
namespace {

// Trims trailing zeros, then a bare point: 0.5 goes from "0.500000" to "0.5", and 10 from
// "10.000000" to "10". The point stops the trimming, so zeros of the whole part stay.
std::string FormatTime(double t) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.6f", t);
  std::string s = buf;
  while (s.size() > 1 && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

}  // namespace

bool BoardSolution::UsesHollowCar() const {
  return std::any_of(taps.begin(), taps.end(), [](const BoardTap& t) { return t.hollowCar; });
}

std::string BoardSolution::SimArguments() const {
  std::string out;
  for (const BoardTap& t : taps) {
    if (!out.empty()) out += ' ';
    out += "--tap " + t.vehicle + "@" + FormatTime(t.time);
  }
  return out;
}

// Keeps pointers to the relation and its model, so both must outlive the solver. The cache starts
// at -2 because -1 is already a real answer, "never in the way".
BoardSolver::BoardSolver(const BlockingRelation& relation)
    : relation_(&relation),
      model_(&relation.Model()),
      conflicts_(model_->Cars().size(), std::vector<int>(model_->Cars().size(), -2)) {}

std::vector<size_t> BoardSolver::FreeVehicles(const std::vector<bool>& present) const {
  std::vector<size_t> free;
  for (size_t i = 0; i < present.size(); ++i) {
    if (present[i] && !relation_->IsBlocked(i, present)) free.push_back(i);
  }
  return free;
}

int BoardSolver::LastConflict(size_t earlier, size_t later) const {
  // The pair is ordered: one vehicle's way out crossing the other's route says nothing about the
  // reverse, so each direction has its own entry.
  int& cached = conflicts_[earlier][later];
  if (cached != -2) return cached;
  const BoardModel::Car& v = model_->Cars()[earlier];
  const BoardModel::Car& u = model_->Cars()[later];
  cached = -1;
  // From the end of v's way out backwards: the first pose found in u's way is the last one.
  for (int k = v.motion.GoneFrame(); k >= 1; --k) {
    const FootprintBox& box = v.motion.BoxAt(k);
    bool inTheWay = false;
    for (const BoardModel::Ray& r : u.rays) {
      if (box.Contains(r.origin) || box.RayEntry(r.origin, r.direction)) inTheWay = true;
    }
    if (!inTheWay) inTheWay = u.motion.SweepOverlaps(box.Grown(BlockingRelation::kClearance), 0);
    if (inTheWay) {
      cached = k;
      break;
    }
  }
  return cached;
}

bool BoardSolver::ClearOfPedestrians(size_t i, int tapFrame, int until, int holdFrames, float clearance) const {
  const BoardModel::Car& car = model_->Cars()[i];
  const float reach = PedestrianMotion::kRadius + clearance;
  // The drive is checked up to the frame the vehicle is counted off, or to an earlier stop when
  // the caller gives one.
  const int last = until < 0 ? car.motion.LeftFrame() : std::min(until, car.motion.LeftFrame());
  for (const BoardModel::Walker& w : model_->Walkers()) {
    const FootprintBox zone = w.strip.Grown(reach);
    const glm::vec4 zoneBounds = zone.Bounds();
    const auto& chunks = car.motion.ChunkBounds();
    for (int k = 1; k <= last + holdFrames; ++k) {
      const int m = std::min(k, last);
      // Skipping is allowed only while the vehicle moves. During the hold m stays at last while k
      // goes on, so a skip would set k back to the end of last's chunk and the loop would not end.
      if (m == k && !BoundsOverlap(chunks[static_cast<size_t>(m) / VehicleMotion::kChunk], zoneBounds)) {
        k = (m / VehicleMotion::kChunk + 1) * VehicleMotion::kChunk - 1;  // skip the chunk
        continue;
      }
      const FootprintBox& box = car.motion.BoxAt(m);
      if (!box.Overlaps(zone)) continue;
      // A frame either side: the pedestrian's clock is the run's, to the frame.
      for (int d = -1; d <= 1; ++d) {
        if (box.DistanceTo(w.motion.PositionAt(tapFrame + k + d)) <= reach) return false;
      }
    }
  }
  return true;
}

// The cycle need not contain the start: if a waits for b, b for c and c for b, the text is ": b
// waits for c waits for b". A vehicle with no present blocker ends the walk with an empty string.
std::string BoardSolver::CycleFrom(size_t start, const std::vector<bool>& present) const {
  // Follow present blockers until one comes round again.
  const auto& cars = model_->Cars();
  std::vector<size_t> path{start};
  std::set<size_t> seen{start};
  for (;;) {
    const std::vector<size_t>& blockers = relation_->Blockers(path.back());
    const auto next = std::find_if(blockers.begin(), blockers.end(), [&present](size_t b) { return present[b]; });
    if (next == blockers.end()) return "";
    if (seen.count(*next)) {
      std::string cycle = ": ";
      for (auto it = std::find(path.begin(), path.end(), *next); it != path.end(); ++it) {
        cycle += cars[*it].name + " waits for ";
      }
      return cycle + cars[*next].name;
    }
    seen.insert(*next);
    path.push_back(*next);
  }
}

int BoardSolver::FlightBound(size_t i, int from, const std::vector<InFlight>& moving) const {
  int frame = from;
  for (const InFlight& f : moving) {
    const BoardModel::Car& v = model_->Cars()[f.vehicle];
    if (f.hollowCar) {
      // Taps are refused until the hollow vehicle has gone: its prediction said blocked.
      frame = std::max(frame, f.tapFrame + v.motion.LeftFrame() + 1);
      continue;
    }
    const int last = LastConflict(f.vehicle, i);
    // The rays at a tap see the poses of the frame before; one frame more to be safe.
    if (last >= 0) frame = std::max(frame, f.tapFrame + last + 3);
  }
  return frame;
}

int BoardSolver::EarliestTap(size_t i, int from, const std::vector<InFlight>& moving, const Options& options, int until,
                             int holdFrames) const {
  int frame = FlightBound(i, from, moving);
  if (model_->Walkers().empty()) return frame;
  // The horizon counts from the flight bound, not from the requested frame; 300 seconds at a step
  // of 0.005 allows 60000 further frames.
  const int limit = frame + static_cast<int>(std::lround(options.horizon / model_->Settings().dt));
  for (; frame <= limit; ++frame) {
    if (ClearOfPedestrians(i, frame, until, holdFrames, options.pedestrianClearance)) return frame;
  }
  return -1;
}

// Vehicles in startMoving should already be marked absent in startPresent; otherwise they would be
// sent a second time.
BoardSolution BoardSolver::Solve(const Options& options, const std::vector<bool>* startPresent, int fromFrame,
                                 const std::vector<InFlight>& startMoving) const {
  const auto& cars = model_->Cars();
  const double dt = model_->Settings().dt;
  BoardSolution solution;
  std::vector<bool> present = startPresent ? *startPresent : std::vector<bool>(cars.size(), true);
  std::vector<InFlight> moving = startMoving;
  // The small subtraction absorbs rounding: 0.5 / 0.005 should give frame 100, and a quotient a
  // hair above it would otherwise round up to 101.
  int frame = fromFrame > 0 ? fromFrame : static_cast<int>(std::ceil(options.firstTap / dt - 1e-9));
  const int gap = std::max(1, static_cast<int>(std::lround(options.minGap / dt)));
  bool hollowUsed = false;
  size_t leadingDone = 0;
  for (;;) {
    std::vector<size_t> candidates = FreeVehicles(present);
    bool hollow = false;
    if (leadingDone < options.leading.size()) {
      const std::string& name = options.leading[leadingDone++];
      const std::optional<size_t> lead = model_->FindCar(name);
      if (!lead || !present[*lead]) {
        solution.message = "the guided tap " + name + " names no vehicle still on the board";
        return solution;
      }
      hollow = !hollowUsed && options.hollowCar == name;
      if (hollow) {
        hollowUsed = true;
      } else if (relation_->IsBlocked(*lead, present)) {
        solution.message = "the guided tap " + name + " comes while " +
                           cars[relation_->FirstBlocker(*lead, present)].name + " stands in its way";
        return solution;
      }
      candidates = {*lead};
    } else if (candidates.empty()) {
      std::vector<size_t> left;
      for (size_t i = 0; i < cars.size(); ++i) {
        if (present[i]) left.push_back(i);
      }
      if (left.empty()) break;
      std::optional<size_t> pick;
      // A named Hollow Car takes precedence: if it has already left the board, the search for any
      // other candidate is not tried.
      if (!hollowUsed && options.hollowCar) {
        if (auto h = model_->FindCar(*options.hollowCar); h && present[*h]) pick = *h;
      } else if (!hollowUsed && options.anyHollowCar) {
        size_t best = 0;
        for (size_t i : left) {
          size_t freed = 0;
          for (size_t d : relation_->Dependents(i)) freed += present[d] ? 1 : 0;
          // Ties keep the earlier vehicle, so with counts of 2, 3 and 3 the second one is picked.
          if (!pick || freed > best) {
            pick = i;
            best = freed;
          }
        }
      }
      if (!pick) {
        for (size_t i : left) solution.stuck.push_back(cars[i].name);
        solution.message = "no order clears the board" + CycleFrom(left.front(), present);
        return solution;
      }
      candidates = {*pick};
      hollow = true;
      hollowUsed = true;
    }
    size_t best = 0;
    int bestFrame = -1;
    for (size_t c : candidates) {
      // The Hollow Car drives through everything, pedestrians included.
      const int f = hollow ? FlightBound(c, frame, moving) : EarliestTap(c, frame, moving, options);
      // The strict comparison keeps the first candidate in board order on a tie, which makes the
      // solution repeatable.
      if (f >= 0 && (bestFrame < 0 || f < bestFrame)) {
        bestFrame = f;
        best = c;
      }
    }
    if (bestFrame < 0) {
      for (size_t c : candidates) solution.stuck.push_back(cars[c].name);
      solution.message = "the pedestrians never leave room to send " + cars[candidates.front()].name;
      return solution;
    }
    solution.taps.push_back({cars[best].name, best, bestFrame, bestFrame * dt, hollow});
    // Absent from the moment of its tap, so its dependents may become candidates at once; the
    // moving list is what delays their taps until its drive is out of the way.
    present[best] = false;
    moving.push_back({best, bestFrame, hollow});
    // A maximum, since an earlier vehicle with a longer drive can be counted off after the one
    // tapped last.
    solution.endFrame = std::max(solution.endFrame, bestFrame + cars[best].motion.LeftFrame());
    frame = bestFrame + gap;
    std::erase_if(moving, [&](const InFlight& f) { return f.tapFrame + cars[f.vehicle].motion.GoneFrame() < frame; });
  }
  solution.solved = true;
  return solution;
}

}  // namespace game
