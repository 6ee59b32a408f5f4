// A first launch of the whole app, headless, with the default platform (a healthy phone): from
// making the app (store, catalogue, world, services, scenes) to the first frame on which the level
// scene is active with its board placed. The wall time is what the machine spends on it; the
// counter "simulated_s" is how long the launch takes in the app's own unscaled time (consent,
// analytics, remote configuration, the ad networks and the splash hand-over all wait on it).

#include <string_view>

#include <benchmark/benchmark.h>

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "game/app/GameApp.h"
#include "game/gameplay/GamePlayManager.h"
#include "game/scenes/GameScene.h"

namespace {

// Far beyond any launch (the splash waits at most 10 s for an ad): a launch that never gets
// there fails the benchmark instead of spinning.
constexpr long kMostFrames = 200 * 60;

bool LevelOnScreen(engine::World& world) {
  const game::GamePlayManager* gpm = game::GamePlayManager::Instance;
  return world.ActiveScene().Name() == game::kGameSceneName && gpm && gpm->vehicles;
}

void BM_AppFirstLaunchToLevel(benchmark::State& state) {
  // The start-up's console lines are part of the work, but not their printing.
  const engine::LogSink previous = engine::SetLogSink([](engine::LogLevel, std::string_view) {});
  double simulated = 0;
  for (auto _ : state) {
    game::GameApp::Options options;
    options.seed = 1;
    game::GameApp app(options);
    if (!app.Ready()) {
      state.SkipWithError("the app could not be made");
      break;
    }
    app.Start();
    long frames = 0;
    while (!LevelOnScreen(app.world()) && frames < kMostFrames) {
      app.loop().StepFrame();
      ++frames;
    }
    if (!LevelOnScreen(app.world())) {
      state.SkipWithError("the first launch never reached the level");
      break;
    }
    simulated = app.world().clock().RealTime();
  }
  engine::SetLogSink(previous);
  state.counters["simulated_s"] = simulated;
}
BENCHMARK(BM_AppFirstLaunchToLevel)->Unit(benchmark::kMillisecond);

}  // namespace
