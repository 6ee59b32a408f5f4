// The level scene under load: one frame of the largest shipped board with every vehicle driving,
// and how much game time a headless run covers per second of wall time.

#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/log/Log.h"
#include "game/gameplay/GamePlayManager.h"
#include "game/gameplay/LevelController.h"
#include "game/gameplay/Vehicle.h"
#include "game/headless/HeadlessGame.h"

namespace {

using game::HeadlessGame;

// The manifest's board with the most vehicles.
std::string LargestBoard(HeadlessGame& game, size_t* vehicles) {
  std::string best;
  *vehicles = 0;
  for (const std::string& address : game.catalogue().Addresses()) {
    auto handle = game.catalogue().LoadNow(address);
    if (handle && handle->Result()) {
      if (const engine::GameObject* v = handle->Result()->FindChild("Vehicles"); v && v->ChildCount() > *vehicles) {
        *vehicles = v->ChildCount();
        best = address;
      }
    }
    game.catalogue().Release(handle);
  }
  return best;
}

bool Open(HeadlessGame& game, const std::string& address) {
  game.OpenLevel(3, address);
  const bool ok = game.loop().RunUntil(
      [] { return game::GamePlayManager::Instance && game::GamePlayManager::Instance->vehicles; }, 1.0);
  game.loop().StepFrame();  // vehicles start
  return ok;
}

void SendEveryVehicle() {
  for (game::Vehicle* v : game::GamePlayManager::Instance->vehicle) v->canMove = true;
}

void BM_FrameOfTheLargestBoardWithEveryVehicleDriving(benchmark::State& state) {
  engine::SetMinLogLevel(engine::LogLevel::Error);
  HeadlessGame game({HeadlessGame::DefaultContentDir()});
  size_t vehicles = 0;
  const std::string address = LargestBoard(game, &vehicles);
  if (address.empty() || !Open(game, address)) {
    state.SkipWithError("no board to play");
    return;
  }
  SendEveryVehicle();
  int frames = 0;
  for (auto _ : state) {
    game.loop().StepFrame();
    // Every 0.1 s of play, put the board back so vehicles are always on their way.
    if (++frames == 20) {
      state.PauseTiming();
      Open(game, address);
      SendEveryVehicle();
      frames = 0;
      state.ResumeTiming();
    }
  }
  state.counters["vehicles"] = static_cast<double>(vehicles);
  state.SetLabel(address);
  engine::SetMinLogLevel(engine::LogLevel::Info);
}
BENCHMARK(BM_FrameOfTheLargestBoardWithEveryVehicleDriving)->Unit(benchmark::kMicrosecond);

// A minute of play on the largest board: every vehicle tapped in board order, one every 2 s.
void BM_HeadlessRealTimeFactor(benchmark::State& state) {
  engine::SetMinLogLevel(engine::LogLevel::Error);
  double simulated = 0, wall = 0;
  for (auto _ : state) {
    HeadlessGame game({HeadlessGame::DefaultContentDir()});
    size_t vehicles = 0;
    const std::string address = LargestBoard(game, &vehicles);
    if (address.empty() || !Open(game, address)) {
      state.SkipWithError("no board to play");
      return;
    }
    const auto start = std::chrono::steady_clock::now();
    const double t0 = game.world().clock().Time();
    std::vector<std::string> names;
    for (game::Vehicle* v : game::GamePlayManager::Instance->vehicle) names.push_back(v->gameObject().Name());
    for (size_t i = 0; i < 30; ++i) {
      if (i < names.size()) {
        engine::GameObject* node = &game::GamePlayManager::Instance->vehicles->gameObject();
        if (engine::GameObject* v = node->FindChild(names[i]); v && !v->IsDestroyed()) {
          v->GetComponent<game::Vehicle>()->OnTap();
        }
      }
      game.loop().RunFor(2.0);
    }
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    simulated += game.world().clock().Time() - t0;
  }
  state.counters["sim_s_per_wall_s"] = simulated / wall;
  engine::SetMinLogLevel(engine::LogLevel::Info);
}
BENCHMARK(BM_HeadlessRealTimeFactor)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
