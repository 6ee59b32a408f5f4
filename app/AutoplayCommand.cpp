/*
 * Plays a range of levels in the headless game and prints how each one went. RunAutoplay checks
 * the options, Autoplay sets up the preferences store and the game, and PlayLevel opens one level,
 * waits for its board, asks PlanTaps for a solved list of timed taps and plays it frame by frame.
 * When there is no plan, or a planned tap goes wrong, ChooseNextTap picks vehicles instead,
 * whenever Settled finds the board at rest. One HeadlessGame serves the whole range, so a won
 * level's progress carries over to the next.
 */
#include "app/AutoplayCommand.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/FrameLoop.h"
#include "game/boards/BlockingRelation.h"
#include "game/boards/BoardModel.h"
#include "game/boards/BoardSolver.h"
#include "game/boards/BoardValidator.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/SqlitePrefs.h"
#include "game/flow/UIManager.h"
#include "game/gameplay/GamePlayManager.h"
#include "game/gameplay/LevelController.h"
#include "game/gameplay/PowerUps.h"
#include "game/gameplay/UserData.h"
#include "game/gameplay/Vehicle.h"
#include "game/gameplay/VehicleRewind.h"
#include "game/headless/HeadlessGame.h"

namespace app {
namespace {

constexpr int kExitUsage = 2;
constexpr int kMaxLevel = 100000;
constexpr double kLevelTimeLimit = 600.0;  // game seconds before a level counts as unfinished
constexpr double kLoadTimeLimit = 5.0;

int Refuse(const std::string& message) {
  std::fprintf(stderr, "clearway autoplay: %s\n", message.c_str());
  return kExitUsage;
}

std::optional<int> ParseLevel(const std::string& text) {
  if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  const int v = std::stoi(text);
  if (v < 1 || v > kMaxLevel) return std::nullopt;
  return v;
}

struct LevelRun {
  std::string address;
  int vehicles = 0;
  int movesAtStart = 0;
  int movesLeft = 0;
  std::string result;
  double gameSeconds = 0;
  double wallMilliseconds = 0;
  bool played = false;
};

// Vehicles still on the board, in board order.
std::vector<game::Vehicle*> OnBoard(const game::GamePlayManager& gpm) {
  std::vector<game::Vehicle*> out;
  if (!gpm.vehicles) return out;
  const engine::GameObject& node = gpm.vehicles->gameObject();
  for (size_t i = 0; i < node.ChildCount(); ++i) {
    engine::GameObject& child = node.Child(i);
    if (child.IsDestroyed()) continue;
    game::Vehicle* v = child.GetComponent<game::Vehicle>();
    if (v && !v->hasReachedFinalWaypoint) out.push_back(v);
  }
  return out;
}

// Nothing drives, nothing is played back, and the movement gate is open: the next tap may go.
bool Settled(engine::World& world, const game::GamePlayManager& gpm) {
  if (!gpm.rewinding || game::GamePlayManager::movingVehicleWillCollide || !game::Vehicle::canTakeInput) return false;
  for (game::Vehicle* v : world.FindObjectsOfType<game::Vehicle>()) {
    if (v->canMove) return false;
  }
  for (game::VehicleRewind* r : world.FindObjectsOfType<game::VehicleRewind>()) {
    if (r->isRewinding) return false;
  }
  return true;
}

// The solver's taps for the board just placed, in the frames of this run: the board read and
// solved as the board tools do, with the pedestrians walking from the frame it was placed in and
// the taps as far after that frame as the tools' proof has them. None when the tools cannot read
// or clear the board; then the greedy order plays it.
std::optional<std::vector<game::BoardTap>> PlanTaps(const std::string& address, int level, int placedFrame,
                                                    double dt) {
  game::BoardValidator::Options options;
  options.contentDir = game::HeadlessGame::DefaultContentDir();
  options.dt = dt;
  const game::BoardValidator tools(options);
  std::string error;
  const std::optional<game::BoardValidator::Target> target = tools.TargetFor(address, level, &error);
  if (!target) return std::nullopt;
  const std::optional<game::BoardValidator::LoadedBoard> loaded = tools.Load(*target, &error);
  if (!loaded) {
    engine::LogWarning("autoplay: " + error + "; playing " + address + " in the greedy order");
    return std::nullopt;
  }
  game::BoardModelSettings settings;
  settings.dt = dt;
  settings.levelNumber = level;
  // The default loadFrame is the placement frame the tools' proof counts from; it has to be kept
  // before this run's own frame overwrites it.
  const int provedPlacement = settings.loadFrame;
  settings.loadFrame = placedFrame;
  const game::BoardModel model(loaded->board, settings);
  const game::BlockingRelation relation(model);
  const game::BoardSolver solver(relation);
  const game::BoardSolver::Options solverOptions =
      game::BoardValidator::SolverOptionsFor(*loaded);
  // Keeps the distance between placement and first tap the same as in the proof. For example, with
  // a first tap at 1.0 s, dt 0.02, a proved placement at frame 2 and a board placed at frame 130,
  // the tap frame is 130 + 50 - 2 = 178. The 1e-9 stops a quotient a hair above 50 from being
  // rounded up to 51.
  const int firstTap =
      placedFrame + static_cast<int>(std::ceil(solverOptions.firstTap / dt - 1e-9)) - provedPlacement;
  const game::BoardSolution solution = solver.Solve(solverOptions, nullptr, firstTap);
  if (!solution.solved) {
    engine::LogWarning("autoplay: " + address + ": " + solution.message + "; playing it in the greedy order");
    return std::nullopt;
  }
  return solution.taps;
}

LevelRun PlayLevel(game::HeadlessGame& headless, int level) {
  LevelRun run;
  const auto wallStart = std::chrono::steady_clock::now();
  engine::World& world = headless.world();
  engine::FrameLoop& loop = headless.loop();
  // The address worked out from the number serves the report when no controller exists; otherwise
  // the controller's own address replaces it after the wait.
  run.address = game::LevelController::AddressFor(level);
  // The previous level's scene stays until the new one replaces it: wait for the new one.
  bool sceneLoaded = false;
  // The lambda writes to a local of this function, so the listener has to be removed before the
  // function returns, whether or not the level loaded.
  const int listener = world.scenes().AddSceneLoadedListener([&sceneLoaded](engine::Scene&) { sceneLoaded = true; });
  headless.OpenLevel(level);
  const double start = world.clock().Time();
  // Whatever slows the game clock, a level ends on the loop's own time too.
  const double realStart = world.clock().RealTime();
  // The scene event alone is not enough: the manager must exist and have its vehicles node,
  // because the play below reads both.
  const bool loaded = loop.RunUntil(
      [&sceneLoaded] {
        return sceneLoaded && game::GamePlayManager::Instance && game::GamePlayManager::Instance->vehicles;
      },
      kLoadTimeLimit);
  world.scenes().RemoveSceneLoadedListener(listener);
  if (game::LevelController::Instance) run.address = game::LevelController::Instance->address;
  if (!loaded) {
    // A catalogue entry means the board is known but did not come up within the load limit;
    // without one there was nothing to load.
    run.result = headless.catalogue().Has(run.address) ? "did not load" : "no board";
  } else {
    run.played = true;
    game::GamePlayManager& gpm = *game::GamePlayManager::Instance;
    run.vehicles = gpm.vehiclesCount;
    run.movesAtStart = gpm.movesCount;
    // Must come before the next StepFrame: FramesRun is still the count at which the board was
    // found placed, and the planned tap frames are compared with the same counter.
    const std::optional<std::vector<game::BoardTap>> plan =
        PlanTaps(run.address, level, static_cast<int>(loop.FramesRun()), loop.Step());
    bool greedy = !plan;
    size_t nextTap = 0;
    loop.StepFrame();  // the vehicles start
    auto outcome = game::UIManager::LevelOutcome::Playing;
    // The level ends on an outcome or when either clock has advanced 600 seconds since it was
    // opened, loading time included.
    while (world.clock().Time() - start < kLevelTimeLimit &&
           world.clock().RealTime() - realStart < kLevelTimeLimit) {
      if (game::UIManager* ui = game::UIManager::Instance; ui && ui->outcome != game::UIManager::LevelOutcome::Playing) {
        outcome = ui->outcome;
        break;
      }
      // At most one tap goes out per frame; if two are due, the second goes a frame later, since
      // the test is for at or past the planned frame. After the last planned tap the loop goes on
      // stepping until an outcome or the time limit.
      if (!greedy && nextTap < plan->size() && loop.FramesRun() >= (*plan)[nextTap].frame) {
        const game::BoardTap& tap = (*plan)[nextTap++];
        game::Vehicle* v = nullptr;
        // The plan names vehicles and holds no pointers, so the name is looked up among those
        // still on the board; one that has left gives null.
        for (game::Vehicle* candidate : OnBoard(gpm)) {
          if (candidate->gameObject().Name() == tap.vehicle) v = candidate;
        }
        // Armed just before the tap it is meant for. Such a tap may be predicted blocked and still
        // count as going to plan, which is why the test below excepts it.
        if (tap.hollowCar && game::PowerUps::instance) game::PowerUps::instance->hollowCarActivate = true;
        const game::Vehicle::TapResult result = v ? v->OnTap() : game::Vehicle::TapResult{};
        if (!result.accepted || (result.predictedBlocked && !tap.hollowCar)) {
          engine::LogWarning("autoplay: " + run.address + ": the planned tap of " + tap.vehicle +
                             " did not go as planned; the greedy order plays on");
          // There is no way back to the plan within this level: once one tap has gone astray, the
          // later frames no longer match the board they were solved for.
          greedy = true;
        }
      } else if (greedy && Settled(world, gpm)) {
        if (game::Vehicle* next = ChooseNextTap(OnBoard(gpm))) next->OnTap();
      }
      loop.StepFrame();
    }
    run.movesLeft = gpm.movesCount;
    const game::UIManager* ui = game::UIManager::Instance;
    if (outcome == game::UIManager::LevelOutcome::Won) {
      run.result = "won";
    } else if (outcome == game::UIManager::LevelOutcome::Failed) {
      run.result = ui && ui->failReason == game::UIManager::FailReason::PedestrianHit ? "failed (pedestrian hit)"
                                                                                     : "failed (out of moves)";
    } else {
      run.result = "unfinished";
    }
    // A won level moves the stored progress on, as the window's "next level" does (in memory
    // unless a data folder was given).
    if (outcome == game::UIManager::LevelOutcome::Won && game::LevelController::Instance) {
      game::LevelController::Instance->StartLevelAtIndex(level);
    }
  }
  run.gameSeconds = world.clock().Time() - start;
  run.wallMilliseconds =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart).count();
  return run;
}

}  // namespace

game::Vehicle* ChooseNextTap(const std::vector<game::Vehicle*>& onBoard) {
  for (game::Vehicle* v : onBoard) {
    if (v->CheckAvailablityForMovement()) return v;
  }
  return onBoard.empty() ? nullptr : onBoard.front();
}

int Autoplay(const AutoplayOptions& options) {
  engine::SetMinLogLevel(engine::LogLevel::Warning);
  std::unique_ptr<engine::SqlitePrefs> store;
  if (options.dataDir) {
    // Opened before the game is built, so a store that cannot be used ends the command with
    // nothing started. One that opened without being persistent is refused too, since progress
    // would not reach the folder.
    store = engine::SqlitePrefs::Open(*options.dataDir / "prefs.db");
    if (!store || !store->IsPersistent()) {
      std::fprintf(stderr, "clearway autoplay: the preferences store in %s cannot be opened\n",
                   options.dataDir->string().c_str());
      return kExitUsage;
    }
  }
  game::HeadlessGame headless({game::HeadlessGame::DefaultContentDir()});
  if (!headless.Ready()) {
    std::fprintf(stderr, "clearway autoplay: the board catalogue could not be read\n");
    return 1;
  }
  if (store) engine::PlayerPrefs::Use(store.get());
  // Points PlayerPrefs away from the local store on every way out from here. Being declared last,
  // it is destroyed first, before the game and the store go.
  struct RestoreStore {
    bool active;
    ~RestoreStore() {
      if (active) engine::PlayerPrefs::Use(nullptr);
    }
  } restore{store != nullptr};

  bool allPlayed = true;
  for (int level = options.firstLevel; level <= options.lastLevel; ++level) {
    const LevelRun run = PlayLevel(headless, level);
    // The exit status turns on levels being played at all: a lost or unfinished level still gives
    // 0, one that did not load gives 1.
    allPlayed = allPlayed && run.played;
    const int used = run.movesAtStart - run.movesLeft;
    std::printf("level %-3d %-28s vehicles %-3d moves used %-3d left %-3d %-24s game %7.2f s  wall %6.0f ms\n", level,
                run.address.c_str(), run.vehicles, used, run.movesLeft, run.result.c_str(), run.gameSeconds,
                run.wallMilliseconds);
    std::fflush(stdout);
  }
  return allPlayed ? 0 : 1;
}

int RunAutoplay(int argc, char** argv) {
  AutoplayOptions o;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--levels") {
      const std::string v = hasValue ? argv[++i] : "";
      // 3-7 gives 3 and 7, a plain 4 gives 4 and 4. In -5 the part before the dash is empty, and
      // in 3-7-9 the second part is 7-9, so ParseLevel refuses both.
      const size_t dash = v.find('-');
      const std::optional<int> a = ParseLevel(dash == std::string::npos ? v : v.substr(0, dash));
      const std::optional<int> b = dash == std::string::npos ? a : ParseLevel(v.substr(dash + 1));
      if (!a || !b || *a > *b) return Refuse("--levels needs A-B (or N), level numbers from 1 with A at most B");
      if (*b - *a >= 10000) return Refuse("--levels covers at most 10000 levels at a time");
      o.firstLevel = *a;
      o.lastLevel = *b;
    } else if (arg == "--data-dir") {
      if (!hasValue || std::string(argv[i + 1]).empty()) return Refuse("--data-dir needs a folder");
      o.dataDir = argv[++i];
      std::error_code ec;
      if (std::filesystem::exists(*o.dataDir, ec) && !std::filesystem::is_directory(*o.dataDir, ec)) {
        return Refuse("--data-dir " + o.dataDir->string() + " is not a folder");
      }
    } else {
      return Refuse("unknown option '" + arg + "'");
    }
  }
  return Autoplay(o);
}

}  // namespace app
