#include "game/hint/LevelHint.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <system_error>
#include <utility>

#include <glm/geometric.hpp>

#include "engine/catalogue/AssetCatalogue.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/time/FrameLoop.h"
#include "game/gameplay/BoardSettings.h"
#include "game/gameplay/GamePlayManager.h"
#include "game/gameplay/LevelController.h"
#include "game/gameplay/Vehicle.h"
#include "game/gameplay/VehicleRewind.h"

namespace game {
namespace {

BoardDescription WithoutPedestrians(BoardDescription board) {
  board.pedestrians.clear();
  board.walkingPeople = false;
  return board;
}

}  // namespace

LevelHint::LevelHint(BoardDescription board, const BoardModelSettings& settings)
    : model_(WithoutPedestrians(std::move(board)), settings), relation_(model_), solver_(relation_) {}

std::shared_ptr<LevelHint> LevelHint::ForPlacedBoard(std::string* error) {
  auto fail = [error](const std::string& why) -> std::shared_ptr<LevelHint> {
    if (error) *error = why;
    return nullptr;
  };
  const LevelController* level = LevelController::Instance;
  if (!level || !level->currentLevel) return fail("no board is placed");
  const BoardSettings* settings = level->currentLevel->GetComponent<BoardSettings>();
  if (!settings || settings->source.empty()) return fail("the board does not name the file it was built from");

  // A catalogue board names its file relative to the content folder; a board played from outside
  // the catalogue names its own path.
  std::filesystem::path file = settings->source;
  std::error_code ec;
  if (file.is_relative() && level->catalogue && std::filesystem::is_regular_file(level->catalogue->ContentDir() / file, ec)) {
    file = level->catalogue->ContentDir() / file;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) return fail(file.string() + ": cannot be read");
  std::stringstream text;
  text << in.rdbuf();
  BoardReadResult read = ReadBoardText(text.str(), settings->source);
  if (!read.board) return fail(read.error);

  BoardModelSettings modelSettings;
  modelSettings.dt = engine::FrameLoop::kDefaultStep;
  modelSettings.levelNumber = level->levelNumber;
  return std::make_shared<LevelHint>(std::move(*read.board), modelSettings);
}

std::vector<LevelHint::LiveVehicle> LevelHint::Snapshot(const GamePlayManager& gpm) {
  std::vector<LiveVehicle> out;
  if (!gpm.vehicles) return out;
  const engine::GameObject& node = gpm.vehicles->gameObject();
  for (size_t c = 0; c < node.ChildCount(); ++c) {
    engine::GameObject& child = node.Child(c);
    if (child.IsDestroyed()) continue;
    const Vehicle* v = child.GetComponent<Vehicle>();
    if (!v) continue;
    LiveVehicle live;
    live.name = child.Name();
    const VehicleRewind* recorder = child.GetComponent<VehicleRewind>();
    if (v->hasReachedFinalWaypoint) {
      live.state = LiveVehicle::State::Left;
    } else if (v->canMove && (v->movementRestriction || (recorder && recorder->isRewinding))) {
      live.state = LiveVehicle::State::Returning;
    } else if (v->canMove) {
      live.state = LiveVehicle::State::Driving;
    } else if (recorder && recorder->isRewinding) {
      live.state = LiveVehicle::State::Returning;
    }
    glm::vec3 center = child.transform().Position();
    if (const engine::BoxCollider* collider = child.GetComponent<engine::BoxCollider>()) {
      live.colliderOn = collider->Enabled();
      center = child.transform().TransformPoint(collider->Center());
    }
    live.at = {center.x, center.z};
    out.push_back(std::move(live));
  }
  return out;
}

int LevelHint::FramesDriven(size_t i, glm::vec2 at) const {
  const VehicleMotion& motion = model_.Cars()[i].motion;
  int best = 0;
  float bestDistance = std::numeric_limits<float>::max();
  for (int k = 0; k <= motion.LeftFrame(); ++k) {
    const glm::vec2 d = motion.BoxAt(k).center - at;
    const float distance = glm::dot(d, d);
    if (distance < bestDistance) {
      bestDistance = distance;
      best = k;
    }
  }
  return best;
}

LevelHint::Pick LevelHint::Choose(const std::vector<LiveVehicle>& vehicles, bool crashPending) const {
  using State = LiveVehicle::State;
  const auto& cars = model_.Cars();
  std::vector<const LiveVehicle*> live(cars.size(), nullptr);
  for (const LiveVehicle& v : vehicles) {
    if (const std::optional<size_t> i = model_.FindCar(v.name)) live[*i] = &v;
  }

  // What stands on the board: the parked vehicles and those on their way back to their start.
  std::vector<bool> present(cars.size(), false);
  for (size_t i = 0; i < cars.size(); ++i) {
    present[i] = live[i] && (live[i]->state == State::Parked || live[i]->state == State::Returning);
  }
  // A vehicle driving out leaves unless its tap was predicted to hit something. Taps are refused
  // while such a vehicle is under way, so it is the one the relation has blocked by a vehicle that
  // stands; a hollow one drives through whatever the prediction saw.
  const std::vector<bool> standing = present;
  std::vector<std::pair<size_t, int>> leaving;
  int latest = 0;
  for (size_t i = 0; i < cars.size(); ++i) {
    if (!live[i] || live[i]->state != State::Driving) continue;
    if (crashPending && live[i]->colliderOn && relation_.IsBlocked(i, standing)) {
      present[i] = true;
      continue;
    }
    const int driven = FramesDriven(i, live[i]->at);
    leaving.emplace_back(i, driven);
    latest = std::max(latest, driven);
  }
  // The solver's frames count from a moment after every vehicle still driving was tapped.
  const int now = latest + 1;
  std::vector<BoardSolver::InFlight> moving;
  for (const auto& [i, driven] : leaving) moving.push_back({i, now - driven, !live[i]->colliderOn});

  auto canGoNow = [&live](size_t i) {
    return live[i] && live[i]->state == State::Parked && live[i]->colliderOn;
  };
  const std::vector<size_t> free = solver_.FreeVehicles(present);
  // The solver's first step: of the vehicles free now, the one the vehicles still driving out
  // leave room for soonest (the first in the board's order among equals). Then the ones after it,
  // for when it cannot be tapped now.
  std::vector<std::pair<int, size_t>> order;
  for (size_t i : free) order.emplace_back(solver_.FlightBound(i, now, moving), i);
  std::stable_sort(order.begin(), order.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  const Source source = Clearable(present) ? Source::Solver : Source::FreeNow;
  for (const auto& [frame, i] : order) {
    if (canGoNow(i)) return {source, cars[i].name, i};
  }
  return {};
}

bool LevelHint::Clearable(std::vector<bool> present) const {
  // Sending a free vehicle never blocks another, so the board can be cleared exactly when taking
  // away whatever is free, again and again, leaves nothing: the solver's own test, without the
  // timing of each tap it works out on the way.
  for (;;) {
    const std::vector<size_t> free = solver_.FreeVehicles(present);
    if (free.empty()) break;
    for (size_t i : free) present[i] = false;
  }
  return std::none_of(present.begin(), present.end(), [](bool p) { return p; });
}

}  // namespace game
