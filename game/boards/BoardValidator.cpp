/*
 * Checks that a board can be won and that the tools' model of it agrees with the running game.
 * Validate loads a board, checks its layout, solves it on the model, then plays the solution
 * through the real level scene, comparing predictions, pedestrian positions and leaving frames on
 * the way. Wrong moves are tried in forked copies of the process, so the main run keeps its state.
 * ValidateAll spreads boards over worker processes that send their results back as JSON lines, and
 * reports them in the order of the targets.
 */
#include "game/boards/BoardValidator.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/catalogue/AssetCatalogue.h"
#include "engine/json/Json.h"
#include "engine/log/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "game/boards/BoardRun.h"
#include "game/gameplay/GameConstant.h"
#include "game/gameplay/GamePlayManager.h"
#include "game/gameplay/LevelController.h"
#include "game/gameplay/WalkingPeople.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using engine::Json;

// Limits only the list of messages kept for a board; the count behind the verdict goes on past it.
constexpr size_t kMaxFaults = 6;
constexpr float kVehicleY = 0.6f;
// The probes' budget: a probe waits at most this long for its moment, in frames.
constexpr int kProbeWait = 2400;
// A blocked probe holds at its contact pose for a second before its playback; pedestrians must
// keep off it that long (and a little more).
constexpr int kHoldFrames = 240;

std::optional<std::string> ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string Fixed(double v, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

std::string Point(glm::vec2 p) { return "(" + Fixed(p.x, 2) + ", " + Fixed(p.y, 2) + ")"; }

// Collects faults into a caller's list, which must outlive this object. With eight faults the list
// holds the first six while Count gives 8, so a verdict must come from Count and not from the
// list's size.
class Faults {
 public:
  explicit Faults(std::vector<std::string>& out) : out_(&out) {}
  void Add(const std::string& fault) {
    ++count_;
    if (out_->size() < kMaxFaults) out_->push_back(fault);
  }
  int Count() const { return count_; }

 private:
  std::vector<std::string>* out_;
  int count_ = 0;
};

// Degrees from the +z axis towards +x, the second component of a board point being z: from (0, 0)
// to (0, 5) is 0, to (5, 0) is 90. The range is -180 to 180, so differences of headings must be
// wrapped before they are compared.
float Heading(glm::vec2 from, glm::vec2 to) { return glm::degrees(std::atan2(to.x - from.x, to.y - from.y)); }

// The turns in degrees, one for each corner of the route, positive to the right. CheckLayout
// compares this list exactly with the rounded turns it measures, so a missing or extra corner is a
// mismatch too.
std::vector<float> ExpectedTurns(DirectionType type) {
  switch (type) {
    case DirectionType::Forward: return {};
    case DirectionType::Right: return {90.0f};
    case DirectionType::Left: return {-90.0f};
    case DirectionType::ReverseRight: return {90.0f, 90.0f};
    case DirectionType::ReverseLeft: return {-90.0f, -90.0f};
  }
  return {};
}

bool OnRoad(const BoardDescription& b, glm::vec2 p) {
  return std::any_of(b.roads.begin(), b.roads.end(), [p](const RoadDescription& r) {
    // The small growth keeps a point on a road's edge, or on the seam between two roads, from
    // falling outside through rounding.
    return FootprintBox::Facing(r.center, r.yaw, r.size.x, r.size.y).Grown(0.01f).Contains(p);
  });
}

// Writes all of `text` to `fd`; false when the pipe breaks.
bool WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    // A pipe may take only part of the text in one call, so writing resumes after the bytes
    // already accepted.
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// The house rules a board file must keep besides the format.
void CheckLayout(const BoardModel& model, Faults& faults) {
  const BoardDescription& b = model.Board();
  const BoardView& view = model.View();
  const float size = model.Framing();
  std::set<Vehicle::VehicleSize> sizes;
  for (const BoardModel::Car& car : model.Cars()) {
    sizes.insert(car.size);
    const std::string& n = car.name;
    const size_t needed = static_cast<size_t>(SegmentsExamined(car.direction));
    // The checks further down read route[1] and the last waypoint, so a vehicle with the wrong
    // number of waypoints gets this one fault and skips them. Its size class has already been
    // counted.
    if (car.waypoints.size() != needed) {
      faults.Add(n + ": a " + std::string(DirectionTypeName(car.direction)) + " vehicle has exactly " +
                 std::to_string(needed) + " waypoint" + (needed == 1 ? "" : "s") + ", this one " +
                 std::to_string(car.waypoints.size()));
      continue;
    }
    if (std::abs(car.position.y - kVehicleY) > 1e-4f)
      faults.Add(n + " stands at height " + Fixed(car.position.y, 3) + ", not 0.6");
    bool level = true;
    for (const glm::vec3& w : car.waypoints) level = level && std::abs(w.y - car.position.y) < 1e-6f;
    if (!level) faults.Add(n + ": a waypoint is not at the vehicle's height (its rays would tilt)");
    // The remainder is the distance to the nearest multiple of 90: a yaw of 270 gives 0 and
    // passes, 91 gives 1 and is a fault.
    if (std::abs(std::remainder(car.yaw, 90.0f)) > 0.01f)
      faults.Add(n + " is not on an axis-aligned lane (yaw " + Fixed(car.yaw, 2) + ")");
    bool aligned = true;
    for (size_t i = 0; i + 1 < car.route.size(); ++i) {
      const glm::vec2 d = car.route[i + 1] - car.route[i];
      // Each segment must keep x or z constant and have some length; two equal points in a row
      // would have no heading for the turn checks below.
      aligned = aligned && (std::abs(d.x) < 1e-4f || std::abs(d.y) < 1e-4f) && glm::length(d) > 1e-3f;
    }
    if (!aligned) faults.Add(n + ": a route segment does not run along a lane");
    // Wrapping by 360 makes equal directions equal: a heading of -90 against a yaw of 270 differs
    // by -360, which becomes 0.
    if (std::abs(std::remainder(Heading(car.route[0], car.route[1]) - car.yaw, 360.0f)) > 0.5f) {
      faults.Add(n + " does not face its first waypoint");
    }
    std::vector<float> turns;
    for (size_t i = 0; i + 2 < car.route.size(); ++i) {
      // Wrapping gives the short way round: from heading 180 to -90 the difference of -270 becomes
      // 90, a right turn. Rounding to whole degrees lets the list be compared with exact values.
      turns.push_back(std::round(std::remainder(
          Heading(car.route[i + 1], car.route[i + 2]) - Heading(car.route[i], car.route[i + 1]), 360.0f)));
    }
    if (turns != ExpectedTurns(car.direction)) faults.Add(n + ": the route does not turn the way its arrow shows");
    // Wholly on screen, low and high on the vehicle; inside the framing the shipped test allows.
    bool onScreen = true, clearOfBar = true;
    for (const glm::vec2 c : car.parked.Corners()) {
      for (float y : {0.6f, 1.8f}) {
        onScreen = onScreen && view.Inside({c.x, y, c.y}, 0.0f);
        clearOfBar = clearOfBar && view.ClearOfTopBar({c.x, y, c.y}, 0.0f);
      }
    }
    if (!onScreen) faults.Add(n + " is not wholly on screen");
    if (onScreen && !clearOfBar) faults.Add(n + " is parked under the top bar");
    // With a framing of 10 the vehicle's position may reach 5.125 in x and 9.5 in z, either way
    // from the centre.
    if (std::abs(car.position.x) > 0.5625f * size - 0.5f || std::abs(car.position.z) > size - 0.5f) {
      faults.Add(n + " is parked outside the framing");
    }
    const glm::vec3 exit = car.waypoints.back();
    if (!view.Outside(exit)) faults.Add(n + "'s route ends on screen");
    // One far coordinate is enough: with a framing of 10, a route that ends at x = 15 and z = 0
    // passes.
    if (std::max(std::abs(exit.x), std::abs(exit.z)) < 1.5f * size)
      faults.Add(n + "'s route ends closer than 1.5 framings");
    for (size_t i = 0; i + 1 < car.route.size(); ++i) {
      const glm::vec2 p = car.route[i], q = car.route[i + 1];
      // Samples the segment about every half unit, both ends included. A length of 3.2 gives 6
      // steps and so 7 points, about 0.53 apart; a segment shorter than 1 is tested at its two
      // ends only.
      const int steps = std::max(1, static_cast<int>(glm::length(q - p) / 0.5f));
      for (int s = 0; s <= steps; ++s) {
        const glm::vec2 x = p + (q - p) * (static_cast<float>(s) / steps);
        if (!OnRoad(b, x)) {
          faults.Add(n + " leaves the roads at " + Point(x));
          // Ends the outer loop as well, so a vehicle reports only the first point where it leaves
          // the roads.
          i = car.route.size();
          break;
        }
      }
    }
  }
  if (sizes.size() < 3) faults.Add("the board does not use all three size classes");
  const auto& cars = model.Cars();
  for (size_t i = 0; i < cars.size(); ++i) {
    for (size_t j = i + 1; j < cars.size(); ++j) {
      // Growing one box of the pair makes vehicles that nearly touch count as overlapping.
      // Starting j after i reports a pair once.
      if (cars[i].parked.Grown(0.1f).Overlaps(cars[j].parked)) {
        faults.Add(cars[i].name + " and " + cars[j].name + " are parked on top of each other");
      }
    }
  }
  if (b.walkingPeople && b.pedestrians.empty()) faults.Add("walkingPeople is set but the board has no pedestrians");
  if (!b.walkingPeople && !b.pedestrians.empty()) faults.Add("the board has pedestrians but walkingPeople is not set");
}

// Whether a ray of vehicle `v` meets, first, a vehicle that has been sent: the prediction then
// says blocked for a moment that passes, which is no fault of the board.
bool SeesASentVehicle(BoardRun& run, Vehicle& v) {
  const engine::PhysicsWorld* physics = engine::PhysicsWorld::Find(run.Game().world());
  // Without a physics world nothing can be shown to be in transit, so the caller treats the
  // disagreement as a fault.
  if (!physics) return false;
  // The vehicle's own rays, at their own height: one cast lower could meet a pedestrian first.
  std::vector<glm::vec3> points{v.PredictionRayPoint(v.transform().Position())};
  for (engine::Transform* w : v.vehicleWaypoints) points.push_back(v.PredictionRayPoint(w->Position()));
  // points holds the vehicle's own position and then its waypoints, so segment i runs from
  // points[i] to points[i + 1]. Bounding n by the number of waypoints keeps that last index inside
  // the list.
  const size_t n = std::min(static_cast<size_t>(SegmentsExamined(v.directionType)), v.vehicleWaypoints.size());
  for (size_t i = 0; i < n; ++i) {
    const auto hit = physics->Raycast(points[i], points[i + 1] - points[i]);
    if (hit && hit->gameObject) {
      // canMove tells a sent vehicle from a parked one here. A segment whose first hit is
      // something else does not end the search; the next segment is still cast.
      if (const Vehicle* other = hit->gameObject->GetComponent<Vehicle>(); other && other->canMove) return true;
    }
  }
  return false;
}

// Compares the prediction of every vehicle still parked with the relation; the first vehicle whose
// prediction says otherwise, as a fault, or empty. Counts the comparisons made and skipped.
std::string ComparePredictions(BoardRun& run, const BoardModel& model, const BlockingRelation& relation,
                               const std::vector<bool>& present, int* compared, int* skipped) {
  const auto& cars = model.Cars();
  for (size_t i = 0; i < cars.size(); ++i) {
    if (!present[i]) continue;
    Vehicle* v = run.FindVehicle(cars[i].name);
    if (!v) return cars[i].name + " is gone before its tap";
    // The game's check answers whether the vehicle may go, the relation whether it is blocked,
    // hence the negation.
    const bool simBlocked = !v->CheckAvailablityForMovement();
    const bool modelBlocked = relation.IsBlocked(i, present);
    if (simBlocked == modelBlocked) {
      // Either counter may be null: the replay after a crash passes none, because only the main
      // run's comparisons are reported.
      if (compared) ++*compared;
    } else if (SeesASentVehicle(run, *v)) {
      if (skipped) ++*skipped;
    } else {
      return cars[i].name + "'s prediction says " + (simBlocked ? "blocked" : "free") + " at " + Fixed(run.Time(), 3) +
             " s, but it is " + (modelBlocked ? "blocked by " + cars[relation.FirstBlocker(i, present)].name : "free");
    }
  }
  return "";
}

// ran stays false with an empty fault when no moment for the tap came up in time; that is not
// counted as a probe and is no fault of the board. ran false with a fault means that the child
// process could not be set up.
struct ProbeResult {
  bool ran = false;
  std::string fault;
};

// After a wrong move: once everything has settled, the rest of the board from here must still be
// cleared, with one move less to spare.
std::string FinishAfterCrash(BoardRun& run, const BoardModel& model, const BlockingRelation& relation,
                             const BoardSolver& solver, std::vector<bool> present,
                             const std::vector<BoardSolver::InFlight>& moving, int movesBefore) {
  // Bounds the wait, so a scene that keeps moving ends as a fault and not as an endless loop.
  const int settleBy = run.Frame() + 2000;
  while (!run.Settled() && run.Frame() < settleBy) run.Step();
  if (!run.Settled()) return "the board never settled after the crash";
  // present still holds the vehicle that crashed, so the new solution has to clear it too.
  // Planning starts one frame ahead of the run, and takes account of the vehicles sent before the
  // crash.
  const BoardSolution rest = solver.Solve(BoardSolver::Options{}, &present, run.Frame() + 1, moving);
  if (!rest.solved) return "after the crash: " + rest.message;
  // Events up to here include the crash itself, which is expected; only later ones are judged
  // below.
  const size_t seen = run.Events().size();
  for (const BoardTap& tap : rest.taps) {
    run.StepTo(tap.frame);
    if (std::string f = ComparePredictions(run, model, relation, present, nullptr, nullptr); !f.empty()) {
      return "after the crash, " + f;
    }
    present[tap.index] = false;
    const Vehicle::TapResult r = run.Tap(tap.vehicle);
    if (!r.accepted || r.predictedBlocked)
      return "after the crash, " + tap.vehicle + "'s tap was refused or predicted blocked";
  }
  while (run.Outcome() == UIManager::LevelOutcome::Playing && run.Frame() < rest.endFrame + 400) run.Step();
  for (size_t i = seen; i < run.Events().size(); ++i) {
    const BoardRun::Event& e = run.Events()[i];
    if (e.kind != BoardRun::Event::Kind::Left) return "after the crash, " + e.vehicle + " touched " + e.other;
  }
  if (run.Outcome() != UIManager::LevelOutcome::Won) return "after the crash the rest of the solution does not win";
  // The crash costs one move and each further tap one more: with 8 moves before the crash and 5
  // taps after it, exactly 2 must be left.
  if (run.Moves() != movesBefore - 1 - static_cast<int>(rest.taps.size())) {
    return "after the crash the level is won with " + std::to_string(run.Moves()) + " moves left";
  }
  return "";
}

// One probe in this (forked) process: send vehicle p out of turn and see what happens; with
// `finish`, a blocked one's crash is followed by the rest of the board.
ProbeResult RunProbe(BoardRun& run, const BoardModel& model, const BlockingRelation& relation,
                     const BoardSolver& solver, size_t p, const std::vector<bool>& present,
                     const std::vector<BoardSolver::InFlight>& moving, bool finish) {
  ProbeResult result;
  const BoardModel::Car& car = model.Cars()[p];
  const bool blocked = relation.IsBlocked(p, present);
  // The blocker and its contact frame exist only for a blocked vehicle; npos and -1 stand for
  // none, and the code below reads them only when blocked is true.
  const size_t first = blocked ? relation.FirstBlocker(p, present) : BlockingRelation::npos;
  const int contact = blocked ? relation.ContactFrame(p, first) : -1;
  BoardSolver::Options options;
  const int now = run.Frame();
  const int at = solver.EarliestTap(p, now, moving, options, contact, blocked ? kHoldFrames : 0);
  // No suitable moment, or one too far off, ends the probe with ran still false and no fault. The
  // run has not been stepped or tapped by then.
  if (at < 0 || at - now > kProbeWait) return result;
  run.StepTo(at);
  result.ran = true;
  const std::string when = " (probe at " + Fixed(run.Time(), 3) + " s)";
  const size_t seen = run.Events().size();
  // Read before the tap, so that the replay after a crash can account for the move the crash
  // costs.
  const int movesBefore = run.Moves();
  const Vehicle::TapResult tap = run.Tap(car.name);
  if (!tap.accepted) {
    result.fault = car.name + "'s tap was refused" + when;
    return result;
  }
  // A wrong prediction is reported at once; playing on would test an expectation that the game
  // does not share.
  if (tap.predictedBlocked != blocked) {
    result.fault = car.name + " was predicted " + (tap.predictedBlocked ? "blocked" : "free") + " but is " +
                   (blocked ? "blocked by " + model.Cars()[first].name : "free") + when;
    return result;
  }
  // Twenty frames of slack past the expected event. A tap in frame 1000 with contact 90 frames
  // later is watched until frame 1110.
  const int limit = at + (blocked ? contact + 20 : car.motion.LeftFrame() + 20);
  while (run.Frame() < limit) {
    run.Step();
    // The scan begins again at seen after each step. That is harmless, because an event that
    // matters returns at once and the others, such as an earlier vehicle leaving, have no effect
    // however often they are read.
    for (size_t i = seen; i < run.Events().size(); ++i) {
      const BoardRun::Event& e = run.Events()[i];
      if (e.kind == BoardRun::Event::Kind::PedestrianContact) {
        result.fault = e.vehicle + " touched " + e.other + when;
        return result;
      }
      // Only a contact recorded for the probed vehicle decides the probe. For a blocked one the
      // crash is the expected result, provided that it hits the blocker the relation names first.
      if (e.kind == BoardRun::Event::Kind::Contact && e.vehicle == car.name) {
        if (!blocked) {
          result.fault = car.name + " was predicted free but hit " + e.other + when;
        } else if (e.other != model.Cars()[first].name) {
          result.fault =
              car.name + " hit " + e.other + ", not " + model.Cars()[first].name + ", the first in its way" + when;
        } else if (finish) {
          result.fault = FinishAfterCrash(run, model, relation, solver, present, moving, movesBefore);
          if (!result.fault.empty()) result.fault += when;
        }
        return result;
      }
      if (e.kind == BoardRun::Event::Kind::Left && e.vehicle == car.name) {
        if (blocked) result.fault = car.name + " was predicted blocked but left" + when;
        return result;
      }
    }
  }
  // The limit passed without the expected contact or departure, which is a fault in both cases.
  result.fault = car.name + (blocked ? " never reached " + model.Cars()[first].name : " never left") + when;
  return result;
}

// Runs RunProbe in a child process, so the run itself goes on untouched.
ProbeResult ForkProbe(BoardRun& run, const BoardModel& model, const BlockingRelation& relation,
                      const BoardSolver& solver, size_t p, const std::vector<bool>& present,
                      const std::vector<BoardSolver::InFlight>& moving, bool finish) {
  int fds[2];
  ProbeResult result;
  if (pipe(fds) != 0) {
    result.fault = "cannot make a pipe for a probe";
    return result;
  }
  // Output still buffered would be copied into the child and could be printed twice, so both
  // streams are emptied before the fork.
  std::fflush(stdout);
  std::fflush(stderr);
  const pid_t pid = fork();
  if (pid < 0) {
    close(fds[0]);
    close(fds[1]);
    result.fault = "cannot fork a probe";
    return result;
  }
  if (pid == 0) {
    close(fds[0]);
    const ProbeResult r = RunProbe(run, model, relation, solver, p, present, moving, finish);
    // The answer is one character for ran followed by the fault: "1" is a probe that ran and found
    // nothing, "0" one that had no moment for its tap.
    WriteAll(fds[1], std::string(r.ran ? "1" : "0") + r.fault);
    // Leaves without running destructors or exit handlers on the state copied from the parent.
    _exit(0);
  }
  // The parent must close its copy of the write end, or the read loop below would not see the end
  // of the data when the child exits.
  close(fds[1]);
  std::string text;
  char buf[512];
  // Reads to the end before waiting for the child; in the other order a child blocked on a full
  // pipe would never finish.
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  // A child that gets to its answer writes at least one character, so nothing at all means that it
  // died on the way. It counts as having run, so that the fault shows up together with a probe.
  if (text.empty()) {
    result.ran = true;
    result.fault = "the probe of " + model.Cars()[p].name + " ended abnormally";
    return result;
  }
  result.ran = text[0] == '1';
  result.fault = text.substr(1);
  return result;
}

// Carries a result from a worker process to the parent. The figures travel as a plain array
// without names, so their order must match both FromJson and the order of the fields in
// BoardFigures; a new figure has to be added in all three places.
Json ToJson(const BoardCheck& c) {
  const BoardFigures& f = c.figures;
  return {{"label", c.label},
          {"ok", c.ok},
          {"faults", c.faults},
          {"taps", c.taps},
          {"movesLeft", c.movesLeft},
          {"simSeconds", c.simSeconds},
          {"predictions", c.predictions},
          {"transient", c.transient},
          {"probes", c.probes},
          {"solution", c.solution},
          {"figures",
           {f.vehicles, f.smaller, f.normal, f.bigger, f.turning, f.pedestrians, f.doubleRoad ? 1 : 0, f.chain,
            f.freeAtStart, f.branching, f.difficulty}}};
}

BoardCheck FromJson(const Json& j) {
  BoardCheck c;
  c.label = j.value("label", "");
  c.ok = j.value("ok", false);
  c.faults = j.value("faults", std::vector<std::string>{});
  c.taps = j.value("taps", 0);
  c.movesLeft = j.value("movesLeft", 0);
  c.simSeconds = j.value("simSeconds", 0.0);
  c.predictions = j.value("predictions", 0);
  c.transient = j.value("transient", 0);
  c.probes = j.value("probes", 0);
  c.solution = j.value("solution", "");
  const Json& f = j["figures"];
  // The length must agree with the array ToJson writes; with any other length the figures keep
  // their defaults.
  if (f.is_array() && f.size() == 11) {
    c.figures = {f[0], f[1], f[2], f[3], f[4], f[5], f[6].get<int>() != 0, f[7], f[8], f[9], f[10]};
  }
  return c;
}

}  // namespace

// One line of results, then each kept fault on an indented line of its own. The bracketed number
// after the predictions counts disagreements put down to a vehicle in transit, which are not
// included in the number before it.
std::string BoardCheck::Line() const {
  const BoardFigures& f = figures;
  char buf[512];
  std::snprintf(buf, sizeof buf,
                "%-14s %-4s vehicles %2d (%d/%d/%d) peds %d chain %2d free %2d  taps %2d moves left %d  "
                "sim %6.2fs  predictions %4d (%d in transit)  probes %d",
                label.c_str(), ok ? "ok" : "FAIL", f.vehicles, f.smaller, f.normal, f.bigger, f.pedestrians, f.chain,
                f.freeAtStart, taps, movesLeft, simSeconds, predictions, transient, probes);
  std::string line = buf;
  for (const std::string& fault : faults) line += "\n    " + fault;
  return line;
}

BoardValidator::BoardValidator(const Options& options) : options_(options) {}

// Without a tutorial the solver runs with its default options. With one, the taps the lesson
// guides the player through come first, and the lesson's Hollow Car vehicle is passed on, so the
// solution follows what the player is led to do.
BoardSolver::Options BoardValidator::SolverOptionsFor(const TutorialDescription* tutorial,
                                                      const BoardDescription& board) {
  BoardSolver::Options o;
  if (!tutorial) return o;
  o.hollowCar = tutorial->hollowCar;
  o.leading = TutorialData::Walk(*tutorial, board).guidedTaps;
  return o;
}

std::optional<std::vector<TutorialEntry>> BoardValidator::ReadTutorials(std::string* error) const {
  const fs::path file = options_.contentDir / "boards" / "tutorials.json";
  // No tutorials file means no tutorials, which is an empty list and not an error. An empty
  // optional is kept for a file that exists but cannot be read or parsed.
  if (!fs::exists(file)) return std::vector<TutorialEntry>{};
  const std::optional<std::string> text = ReadText(file);
  std::string parseError;
  const std::optional<Json> doc = text ? engine::ParseJson(*text, &parseError) : std::nullopt;
  if (!doc) {
    if (error) *error = "boards/tutorials.json: " + (text ? "not valid JSON: " + parseError : "cannot be read");
    return std::nullopt;
  }
  return TutorialData::Read(*doc, "boards/tutorials.json", error);
}

std::vector<BoardValidator::Target> BoardValidator::ManifestTargets(std::string* error) const {
  std::vector<Target> targets;
  engine::LogCapture quiet;  // the catalogue logs refused entries; they come back as the error
  engine::AssetCatalogue catalogue(options_.contentDir, BuildBoard);
  if (!catalogue.LoadManifest(options_.contentDir / "boards" / "manifest.json")) {
    if (error) *error = quiet.Messages().empty() ? "the manifest cannot be read" : quiet.Messages().front();
    return targets;
  }
  for (const std::string& address : catalogue.Addresses()) {
    Target t;
    t.address = address;
    // Takes the part after the last slash. Without a slash rfind gives npos, and adding 1 wraps to
    // 0, so the whole address becomes the label.
    t.label = address.substr(address.rfind('/') + 1);
    t.file = options_.contentDir / *catalogue.PathOf(address);
    // An address without a level number of its own is played as level 3.
    t.level = LevelController::LevelOfAddress(address).value_or(3);
    targets.push_back(t);
  }
  return targets;
}

std::optional<BoardValidator::Target> BoardValidator::TargetFor(const std::string& board, std::optional<int> level,
                                                                std::string* error) const {
  // A manifest that cannot be read gives no targets, and the name can still be found as a file
  // below. Catalogue boards are tried first, by full address or by label.
  std::string manifestError;
  for (const Target& t : ManifestTargets(&manifestError)) {
    if (t.address == board || t.label == board) {
      Target out = t;
      if (level) out.level = *level;
      return out;
    }
  }
  if (fs::is_regular_file(board)) {
    // The address stays empty, which marks a board outside the catalogue: Load attaches no
    // tutorial to it, and Validate opens it by its path.
    Target t;
    t.label = fs::path(board).filename().string();
    t.file = fs::absolute(board);
    t.level = level.value_or(3);
    return t;
  }
  if (error) *error = "unknown board '" + board + "': not a catalogue address nor a board file";
  return std::nullopt;
}

std::optional<BoardValidator::LoadedBoard> BoardValidator::Load(const Target& target, std::string* error) const {
  const std::string fileLabel = target.file.filename().string();
  auto fail = [error](const std::string& what) -> std::optional<LoadedBoard> {
    if (error) *error = what;
    return std::nullopt;
  };
  const std::optional<std::string> text = ReadText(target.file);
  if (!text) return fail(target.file.string() + " cannot be read");
  // The game's own reader of board files: a repeated key or a number out of range is refused
  // here exactly as the game refuses it.
  BoardReadResult read = ReadBoardText(*text, fileLabel);
  if (!read.board) return fail(read.error);
  LoadedBoard loaded{std::move(*read.board), std::nullopt};
  std::string tutorialError;
  const std::optional<std::vector<TutorialEntry>> tutorials = ReadTutorials(&tutorialError);
  // A tutorials file that cannot be used refuses the board even if the board has no tutorial,
  // since the entries cannot be searched.
  if (!tutorials) return fail(tutorialError);
  for (const TutorialEntry& e : *tutorials) {
    if (!target.address.empty() && e.address == target.address) loaded.tutorial = e.tutorial;
  }
  return loaded;
}

// Goes from the cheap checks to the costly ones. A board that does not load, has no solution or
// does not open in the scene returns early; other faults are collected and the checks go on, so
// one pass can report several. ok is set only on the last lines, from the fault count.
BoardCheck BoardValidator::Validate(const Target& target) const {
  BoardCheck check;
  check.label = target.label;
  Faults faults(check.faults);
  std::string error;
  const std::optional<LoadedBoard> loaded = Load(target, &error);
  if (!loaded) {
    faults.Add(error);
    return check;
  }
  const BoardDescription& board = loaded->board;
  const TutorialDescription* tutorial = loaded->tutorial ? &*loaded->tutorial : nullptr;
  // Searching backwards from position 0 can match only at the start, so this tests for the prefix.
  if (target.label.rfind("Level_tut_", 0) == 0 && !tutorial) {
    faults.Add(target.label + " has no tutorial steps in boards/tutorials.json");
  }
  if (tutorial) {
    if (const std::string f = TutorialData::CheckAgainst(*tutorial, board); !f.empty()) faults.Add("tutorial: " + f);
    if (const TutorialWalkthrough w = TutorialData::Walk(*tutorial, board); !w.fault.empty()) {
      faults.Add("tutorial: " + w.fault);
    }
  }

  BoardModelSettings settings;
  // The model and the run below must use the same time step, because frame numbers from one are
  // used directly in the other.
  settings.dt = options_.dt;
  settings.levelNumber = target.level;
  const BoardModel model(board, settings);
  CheckLayout(model, faults);
  const BlockingRelation relation(model);
  for (const BlockingRelation::Fault& f : relation.Faults()) faults.Add(f.what);
  // Measured with the greedy order first, so that a board without a solution still has figures to
  // show; the solution's own average replaces them further down.
  check.figures = BoardStats::Measure(relation);

  const BoardSolver solver(relation);
  const BoardSolver::Options solverOptions = SolverOptionsFor(tutorial, board);
  const BoardSolution solution = solver.Solve(solverOptions);
  if (!solution.solved) {
    faults.Add(solution.message);
    return check;
  }
  if (solution.UsesHollowCar() && (!tutorial || tutorial->teaches != "HollowCar")) {
    faults.Add("the board needs the Hollow Car");
  }
  if (tutorial && tutorial->hollowCar) {
    // The lesson needs a vehicle that is stuck without the power-up.
    if (const auto h = model.FindCar(*tutorial->hollowCar);
        h && !relation.IsBlocked(*h, std::vector<bool>(model.Cars().size(), true))) {
      faults.Add("tutorial: " + *tutorial->hollowCar + ", the Hollow Car's vehicle, is free without it");
    }
  }
  check.figures = BoardStats::Measure(relation, &solution);
  check.solution = solution.SimArguments();
  check.taps = static_cast<int>(solution.taps.size());

  // --- the solution through the real level scene -------------------------------------------
  engine::LogCapture quiet;  // the game's console chatter stays out of the report
  BoardRun run(options_.contentDir, options_.dt);
  const bool inCatalogue = !target.address.empty();
  // A catalogue board is opened by its address. Any other gets a "file:" name and its path, with
  // the same level number passed in both cases.
  if (!run.Open(inCatalogue ? target.address : "file:" + target.file.string(), target.level,
                inCatalogue ? fs::path() : target.file, &error)) {
    faults.Add(error);
    return check;
  }
  // Tap frames and pedestrian positions from the model are matched with the run by frame number,
  // so both must count from the same placing of the board.
  if (run.LoadedFrame() != settings.loadFrame) {
    faults.Add("the board was placed in frame " + std::to_string(run.LoadedFrame()) + ", the tools expect frame " +
               std::to_string(settings.loadFrame));
  }
  const auto& cars = model.Cars();
  // The scene's own camera and the vehicles' own test agree that every route ends off screen.
  if (const engine::Camera* camera = engine::Camera::Main(run.Game().world());
      camera && std::abs(camera->orthographicSize - model.Framing()) > 1e-4f) {
    faults.Add("the scene frames the board at " + Fixed(camera->orthographicSize, 2) + ", the tools at " +
               Fixed(model.Framing(), 2));
  }
  for (const BoardModel::Car& car : cars) {
    if (const Vehicle* v = run.FindVehicle(car.name); v && !v->IsObjectOutsideCameraView(car.waypoints.back())) {
      faults.Add(car.name + "'s route ends where the scene's camera still sees it");
    }
  }
  std::vector<bool> present(cars.size(), true);
  std::vector<BoardSolver::InFlight> moving;
  std::set<size_t> probeAt;
  // Spreads the probed states evenly over the taps: 10 taps and 3 states give taps 0, 3 and 6.
  // With more states than taps, numbers repeat and the set drops them, so 2 taps and 5 states give
  // 0 and 1.
  for (int j = 0; j < options_.probeStates; ++j) {
    probeAt.insert(static_cast<size_t>(j) * solution.taps.size() /
                   static_cast<size_t>(std::max(1, options_.probeStates)));
  }
  // Compares where the scene has each pedestrian with where the model's motion puts it in the same
  // frame, on the ground plane and within 0.02. The solver plans around the model's pedestrians,
  // so a drift would undermine its tap times. A pedestrian not found in the scene is skipped.
  auto checkPedestrians = [&] {
    for (const BoardModel::Walker& w : model.Walkers()) {
      const WalkingPeople* walker = run.FindPedestrian(w.name);
      if (!walker) continue;
      const glm::vec3 p = walker->transform().Position();
      const glm::vec2 m = w.motion.PositionAt(run.Frame());
      if (glm::distance(glm::vec2(p.x, p.z), m) > 0.02f) {
        faults.Add(w.name + " is at " + Point({p.x, p.z}) + " in frame " + std::to_string(run.Frame()) +
                   ", the tools have it at " + Point(m));
      }
    }
  };
  bool finished = false;
  // The order within a turn matters: step to the frame, compare, probe, and only then tap. present
  // and moving describe the board before this tap, so they are updated last.
  for (size_t k = 0; k < solution.taps.size(); ++k) {
    const BoardTap& tap = solution.taps[k];
    run.StepTo(tap.frame);
    checkPedestrians();
    // Every vehicle still parked: does its prediction say what the relation says?
    if (std::string f = ComparePredictions(run, model, relation, present, &check.predictions, &check.transient);
        !f.empty()) {
      faults.Add(f);
    }
    // Probes: a blocked vehicle and a free one out of turn, each in a branch of its own.
    if (probeAt.count(k)) {
      std::vector<size_t> blocked, free;
      for (size_t i = 0; i < cars.size(); ++i) {
        // The solution's own next vehicle is left out, since its tap is about to be tested in the
        // main run.
        if (!present[i] || i == tap.index) continue;
        (relation.IsBlocked(i, present) ? blocked : free).push_back(i);
      }
      for (const std::vector<size_t>* group : {&blocked, &free}) {
        if (group->empty()) continue;
        // Picks a different member from state to state, yet the same one each time the board is
        // validated: at tap 3 with four candidates, 21 % 4 chooses the second.
        const size_t p = (*group)[(k * 7) % group->size()];
        // The first wrong move of the run is played on to the end.
        const bool finish = group == &blocked && !finished;
        finished = finished || finish;
        const ProbeResult r = ForkProbe(run, model, relation, solver, p, present, moving, finish);
        check.probes += r.ran ? 1 : 0;
        if (!r.fault.empty()) faults.Add("probe: " + r.fault);
      }
    }
    const Vehicle::TapResult r = run.Tap(tap.vehicle, tap.hollowCar);
    if (!r.accepted) faults.Add(tap.vehicle + "'s tap at " + Fixed(run.Time(), 3) + " s was refused");
    // A vehicle sent with the Hollow Car may be predicted blocked, so the prediction counts only
    // for ordinary taps.
    if (r.predictedBlocked && !tap.hollowCar) {
      faults.Add(tap.vehicle + " was predicted blocked when the solution sends it at " + Fixed(run.Time(), 3) + " s");
    }
    present[tap.index] = false;
    moving.push_back({tap.index, tap.frame, tap.hollowCar});
  }
  // Allows 400 frames beyond the planned end; the loop stops earlier once the level is won or
  // failed.
  const int end = solution.endFrame + 400;
  while (run.Frame() < end && run.Outcome() == UIManager::LevelOutcome::Playing) run.Step();
  std::map<std::string, int> leftAt;
  for (const BoardRun::Event& e : run.Events()) {
    switch (e.kind) {
      // The solution is meant to clear the board without touching anything, so any contact here is
      // a fault. Crashes made by probes do not appear, because they happened in other processes.
      case BoardRun::Event::Kind::Contact:
        faults.Add(e.vehicle + " hit " + e.other + " in frame " + std::to_string(e.frame));
        break;
      case BoardRun::Event::Kind::PedestrianContact:
        faults.Add(e.vehicle + " touched " + e.other + (e.fatal ? " (fatal)" : "") + " in frame " +
                   std::to_string(e.frame));
        break;
      case BoardRun::Event::Kind::Left: leftAt[e.vehicle] = e.frame; break;
    }
  }
  for (const BoardTap& tap : solution.taps) {
    // A tap in frame 600 with a motion of 150 frames should leave in frame 750; 749 to 751 are
    // accepted.
    const int expected = tap.frame + cars[tap.index].motion.LeftFrame();
    auto it = leftAt.find(tap.vehicle);
    if (it == leftAt.end()) {
      faults.Add(tap.vehicle + " never left");
    } else if (std::abs(it->second - expected) > 1) {
      faults.Add(tap.vehicle + " left in frame " + std::to_string(it->second) + ", its motion says " +
                 std::to_string(expected));
    }
  }
  // The capture began before the scene was opened, so errors logged while loading count as well as
  // those from play.
  for (const auto& [level, message] : quiet.Lines()) {
    if (level == engine::LogLevel::Error) faults.Add("the game logged an error: " + message);
  }
  check.movesLeft = run.Moves();
  // Time up to the outcome, or up to the last frame stepped when the level is still undecided:
  // 1200 frames at a step of 0.01 are 12 seconds.
  check.simSeconds = (run.OutcomeFrame() >= 0 ? run.OutcomeFrame() : run.Frame()) * options_.dt;
  if (run.Outcome() != UIManager::LevelOutcome::Won) {
    faults.Add(std::string("the solution does not win: the level is ") +
               (run.Outcome() == UIManager::LevelOutcome::Failed ? "failed" : "still playing"));
  } else if (check.movesLeft != GamePlayManager().additionalMoves) {
    faults.Add("the solution wins with " + std::to_string(check.movesLeft) + " moves left, not 3");
  }
  check.ok = faults.Count() == 0;
  return check;
}

// Returns one result for each target, in the order given, whether the work is done here or in
// worker processes. The callback may be empty; otherwise it is called once for each target, in the
// same order.
std::vector<BoardCheck> BoardValidator::ValidateAll(const std::vector<Target>& targets,
                                                    const std::function<void(const BoardCheck&)>& each) const {
  std::vector<std::optional<BoardCheck>> results(targets.size());
  size_t reported = 0;
  auto report = [&] {
    // Stops at the first board without a result: if the second finishes before the first, it waits
    // and both are reported together.
    while (reported < results.size() && results[reported]) {
      if (each) each(*results[reported]);
      ++reported;
    }
  };
  // At least one job, even for an empty list or a setting of 0, and no more jobs than boards. A
  // single job runs in this process without a fork.
  const int jobs = std::max(1, std::min(options_.jobs, static_cast<int>(targets.size())));
  if (jobs == 1) {
    for (size_t i = 0; i < targets.size(); ++i) {
      results[i] = Validate(targets[i]);
      report();
    }
  } else {
    std::fflush(stdout);
    std::fflush(stderr);
    struct Worker {
      pid_t pid = -1;
      int fd = -1;
      std::string buffer;
    };
    std::vector<Worker> workers(static_cast<size_t>(jobs));
    for (int w = 0; w < jobs; ++w) {
      int fds[2];
      if (pipe(fds) != 0) break;
      const pid_t pid = fork();
      if (pid == 0) {
        close(fds[0]);
        // Boards are dealt out in turn: with 3 jobs and 7 targets the first worker takes 0, 3 and
        // 6, the second 1 and 4, the third 2 and 5. Both sides know the split without exchanging
        // messages.
        for (size_t i = static_cast<size_t>(w); i < targets.size(); i += static_cast<size_t>(jobs)) {
          // One result is one line. JSON escapes line breaks inside strings, so a newline marks
          // the end of a record, and the index tells the parent where it belongs.
          if (!WriteAll(fds[1], Json{{"index", i}, {"check", ToJson(Validate(targets[i]))}}.dump() + "\n")) _exit(1);
        }
        _exit(0);
      }
      close(fds[1]);
      if (pid < 0) {
        close(fds[0]);
        continue;
      }
      workers[static_cast<size_t>(w)] = {pid, fds[0], ""};
    }
    for (;;) {
      std::vector<pollfd> polls;
      for (const Worker& w : workers) {
        // The list is built anew each round from the pipes still open, and the loop ends when none
        // is left.
        if (w.fd >= 0) polls.push_back({w.fd, POLLIN, 0});
      }
      if (polls.empty()) break;
      if (poll(polls.data(), polls.size(), -1) < 0) break;
      for (const pollfd& p : polls) {
        // A hang-up still goes on to the read, because data may be waiting in the pipe; only a
        // read without bytes closes it.
        if (!(p.revents & (POLLIN | POLLHUP | POLLERR))) continue;
        Worker& w = *std::find_if(workers.begin(), workers.end(), [&](const Worker& x) { return x.fd == p.fd; });
        char buf[4096];
        const ssize_t n = read(w.fd, buf, sizeof buf);
        if (n <= 0) {
          close(w.fd);
          w.fd = -1;
          continue;
        }
        w.buffer.append(buf, static_cast<size_t>(n));
        // A read can end in the middle of a record or bring several. Complete lines are taken out
        // here and the rest stays in the worker's buffer until its newline arrives.
        for (size_t nl; (nl = w.buffer.find('\n')) != std::string::npos;) {
          const std::optional<Json> j = engine::ParseJson(w.buffer.substr(0, nl));
          w.buffer.erase(0, nl + 1);
          if (j && j->contains("index") && (*j)["index"].get<size_t>() < results.size()) {
            results[(*j)["index"].get<size_t>()] = FromJson((*j)["check"]);
          }
        }
        report();
      }
    }
    for (const Worker& w : workers) {
      int status = 0;
      // Collects the exit of each worker that was started, so none stays behind as a zombie.
      if (w.pid > 0) waitpid(w.pid, &status, 0);
    }
  }
  std::vector<BoardCheck> out;
  for (size_t i = 0; i < targets.size(); ++i) {
    // A worker that died or could not be started leaves gaps. Each gets a result with a fault of
    // its own, so the output still lines up with the targets.
    if (!results[i]) {
      BoardCheck c;
      c.label = targets[i].label;
      c.faults.push_back("the validation process ended before this board");
      results[i] = c;
    }
    out.push_back(*results[i]);
  }
  // Reporting stopped at the first gap, so this goes on from there, including boards after the gap
  // that did finish. Those already reported are not repeated.
  reported = std::min(reported, out.size());
  for (size_t i = reported; i < out.size(); ++i) {
    if (each) each(out[i]);
  }
  return out;
}

}  // namespace game
