#include "game/boards/BoardGenerator.h"

#include <algorithm>
#include <cmath>

#include "engine/json/Json.h"
#include "game/boards/BlockingRelation.h"
#include "game/boards/BoardModel.h"
#include "game/boards/BoardRandom.h"
#include "game/boards/BoardSolver.h"
#include "game/boards/BoardView.h"
#include "game/boards/BoardWriter.h"
#include "game/boards/RoadGrid.h"
#include "game/boards/VehiclePlacer.h"

namespace game {
namespace {

// Reading order: top of the screen first, then left to right.
bool Above(const VehicleDescription& a, const VehicleDescription& b) {
  if (std::abs(a.position.z - b.position.z) > 0.01f) return a.position.z > b.position.z;
  return a.position.x < b.position.x;
}

}  // namespace

float BoardGenerator::AutoFraming(int vehicles, bool doubleRoad, int pedestrians) {
  // Crossings keep their stretch of road free of parked vehicles: a little more room for them.
  const float size =
      8.0f + 0.26f * static_cast<float>(vehicles) + (doubleRoad ? 1.5f : 0.0f) + 0.5f * static_cast<float>(pedestrians);
  return std::clamp(std::round(size), 10.0f, kMaxFraming);
}

std::optional<GeneratedBoard> BoardGenerator::Generate(std::string* error) const {
  std::string why = "no attempt was made";
  const GeneratorParams& p = params_;
  const float autoSize = AutoFraming(p.vehicles, p.doubleRoad, p.pedestrians);
  // A framing of its own is kept; the chosen one widens a step at a time (up to kMaxWidening)
  // when none of the layouts of the seed holds all the vehicles.
  const int widenings = p.framing > 0 ? 0 : kMaxWidening;
  for (int widen = 0; widen <= widenings; ++widen) {
    const float fileSize = p.framing > 0 ? p.framing : std::min(autoSize + static_cast<float>(widen), kMaxFraming);
    uint64_t state = p.seed;
    std::optional<GeneratedBoard> best;
    int found = 0;
    for (int attempt = 0; attempt < std::max(1, p.attempts); ++attempt) {
      const uint64_t seed = BoardRandom::Mix(state);
      auto board = Attempt(seed, fileSize, &why);
      if (!board) continue;
      board->attempt = attempt;
      // The layout whose longest chain comes nearest the aim, among the first few that work.
      if (!best || std::abs(board->chain - p.chain) < std::abs(best->chain - p.chain)) best = board;
      if (best->chain >= p.chain || ++found >= p.shortlist) break;
    }
    if (best) return best;
    if (fileSize >= kMaxFraming) break;
  }
  if (error) *error = "no board after " + std::to_string(p.attempts) + " layouts; the last one: " + why;
  return std::nullopt;
}

std::optional<GeneratedBoard> BoardGenerator::Attempt(uint64_t seed, float fileSize, std::string* why) const {
  BoardRandom rng(seed);
  const GeneratorParams& p = params_;
  const float size = BoardView::FramingFor(p.level, fileSize);
  const RoadGrid grid(size, p.doubleRoad, rng);
  if (grid.lanes.size() < 2) {
    *why = "the framing leaves room for no road grid";
    return std::nullopt;
  }
  VehiclePlacer placer(p, grid, rng);
  placer.ReserveWalks(p.pedestrians);
  while (static_cast<int>(placer.Vehicles().size()) < p.vehicles) {
    if (!placer.PlaceOne()) {
      *why = "room for " + std::to_string(placer.Vehicles().size()) + " of " + std::to_string(p.vehicles) + " vehicles";
      return std::nullopt;
    }
  }

  placer.RefillWalks(p.pedestrians);
  if (static_cast<int>(placer.Walks().size()) < p.pedestrians) {
    *why = "no room for " + std::to_string(p.pedestrians) + " pedestrian crossings";
    return std::nullopt;
  }

  GeneratedBoard out;
  BoardDescription& b = out.board;
  b.walkingPeople = !placer.Walks().empty();
  b.doubleRoad = p.doubleRoad;
  // Levels 1 and 2 are framed at 16 whatever the file says: the file says so too.
  b.orthographicSize = size;
  b.roads = grid.RoadDescriptions();
  std::vector<VehicleDescription> vehicles;
  for (const VehiclePlacer::Placed& placed : placer.Vehicles()) vehicles.push_back(placed.desc);
  std::stable_sort(vehicles.begin(), vehicles.end(), Above);
  for (size_t i = 0; i < vehicles.size(); ++i) vehicles[i].name = "car_" + std::to_string(i + 1);
  b.vehicles = vehicles;
  b.pedestrians = placer.Walks();

  // The whole board once more, as the tools will see it: read back from the text it is saved as.
  {
    const std::optional<engine::Json> doc = engine::ParseJson(BoardWriter::BoardText(b));
    BoardReadResult read = doc ? ReadBoard(*doc, "generated") : BoardReadResult{};
    if (!read.board) {
      *why = "the board does not read back: " + read.error;
      return std::nullopt;
    }
    b = *read.board;
  }
  BoardModelSettings settings;
  settings.levelNumber = p.level;
  const BoardModel model(b, settings);
  const BlockingRelation relation(model);
  if (!relation.Faults().empty()) {
    *why = relation.Faults().front().what;
    return std::nullopt;
  }
  for (const BoardModel::Car& car : model.Cars()) {
    if (!model.View().Outside(car.waypoints.back())) {
      *why = car.name + "'s route ends on screen";
      return std::nullopt;
    }
  }
  // Every crossing is crossed: some route passes through the walk.
  for (const BoardModel::Walker& w : model.Walkers()) {
    bool crossed = false;
    for (const BoardModel::Car& car : model.Cars()) crossed = crossed || car.motion.SweepOverlaps(w.strip, 1);
    if (!crossed) {
      *why = w.name + " walks where no vehicle drives";
      return std::nullopt;
    }
  }
  const BoardSolver solver(relation);
  const BoardSolution solution = solver.Solve({});
  if (!solution.solved) {
    *why = solution.message;
    return std::nullopt;
  }
  out.chain = relation.LongestChain();
  if (p.tutorial == GeneratorParams::Tutorial::None) return out;

  // The tutorial's steps, and the board solved with its guided taps first.
  TutorialDescription t;
  std::vector<std::string> all;
  for (const VehicleDescription& v : b.vehicles) all.push_back(v.name);
  auto allBut = [&all](const std::vector<std::string>& but) {
    std::vector<std::string> rest;
    for (const std::string& n : all) {
      if (std::find(but.begin(), but.end(), n) == but.end()) rest.push_back(n);
    }
    return rest;
  };
  const std::vector<size_t> free = solver.FreeVehicles(std::vector<bool>(model.Cars().size(), true));
  // A power-up tutorial: nothing can be tapped until the power-up is used; then only `lead`, which
  // the hand shows; after it every vehicle.
  auto ledByPowerUp = [&t, &all, &allBut](const std::string& teaches, const std::string& powerUp,
                                           const std::string& lead) {
    t.teaches = teaches;
    t.powerUp = powerUp;
    t.collidersOff = all;
    t.hands = {{"hand_1", lead, false}};
    t.powerUpStep = TutorialPowerUpStep{"hand_1", lead, all};
    t.steps = {{lead, {}, {"hand_1"}, allBut({lead}), {}}};
  };
  if (p.tutorial == GeneratorParams::Tutorial::HollowCar) {
    // The Hollow Car sends the most hemmed-in vehicle through what stands in its way.
    std::string hemmed;
    size_t most = 0;
    for (size_t i = 0; i < model.Cars().size(); ++i) {
      if (relation.Blockers(i).size() > most) {
        most = relation.Blockers(i).size();
        hemmed = model.Cars()[i].name;
      }
    }
    if (hemmed.empty()) {
      *why = "no vehicle waits for another: nothing for the Hollow Car to do";
      return std::nullopt;
    }
    ledByPowerUp("HollowCar", "HollowCar", hemmed);
    t.hollowCar = hemmed;
  } else if (p.tutorial == GeneratorParams::Tutorial::Pedestrians) {
    // Pedestrian Vanish clears the crossings; then the hand shows a vehicle free at the start whose
    // way out crosses a walk (the first such in the solution).
    std::string crossing;
    for (const BoardTap& tap : solution.taps) {
      if (!crossing.empty() || std::find(free.begin(), free.end(), tap.index) == free.end()) continue;
      for (const BoardModel::Walker& w : model.Walkers()) {
        if (model.Cars()[tap.index].motion.SweepOverlaps(w.strip, 1)) crossing = tap.vehicle;
      }
    }
    if (crossing.empty()) {
      *why = "no vehicle free at the start crosses a walk";
      return std::nullopt;
    }
    ledByPowerUp("Pedestrians", "PedestrianVanish", crossing);
  } else {
    // Double road: the hand leads through the first two vehicles of the solution, one at a time.
    const std::string first = solution.taps.at(0).vehicle, second = solution.taps.at(1).vehicle;
    t.teaches = "DoubleRoad";
    t.collidersOff = allBut({first});
    t.hands = {{"hand_1", first, true}, {"hand_2", second, false}};
    t.steps = {{first, {"hand_2"}, {"hand_1"}, {second}, {}}, {second, {}, {"hand_2"}, allBut({first, second}), {}}};
  }
  const TutorialWalkthrough walk = TutorialData::Walk(t, b);
  BoardSolver::Options guided;
  guided.hollowCar = t.hollowCar;
  guided.leading = walk.guidedTaps;
  if (!walk.fault.empty() || !solver.Solve(guided).solved) {
    *why = "the tutorial's steps do not lead through the board";
    return std::nullopt;
  }
  out.tutorial = t;
  return out;
}

}  // namespace game
