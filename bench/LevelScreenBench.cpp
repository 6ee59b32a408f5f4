// The level screen as the player sees it: one drawn frame of the whole app on level 1 with its
// HUD and power-up bar, alone and with a panel open over the board (540x960, offscreen, on the
// machine's GL, a software rasteriser here); and `clearway run` of a level won through its
// complete panel, as simulated seconds per wall second.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include <epoxy/gl.h>

#include "app/LevelView.h"
#include "app/RunCommand.h"
#include "engine/core/World.h"
#include "engine/frontend/Window.h"
#include "engine/frontend/render/OffscreenTarget.h"
#include "engine/log/Log.h"
#include "game/app/GameApp.h"
#include "game/flow/UIManager.h"
#include "game/gameplay/GamePlayManager.h"
#include "game/scenes/GameScene.h"

namespace {

using app::LevelView;
using engine::frontend::OffscreenTarget;
using engine::frontend::Window;

constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr int kGameFramesPerDrawnFrame = 3;  // 200 game frames a second, 60 drawn

bool LevelOnScreen(engine::World& world) {
  const game::GamePlayManager* gpm = game::GamePlayManager::Instance;
  return world.ActiveScene().Name() == game::kGameSceneName && gpm && gpm->vehicles;
}

// state.range(0): 0 the HUD alone, 1 with the pause panel open over the board.
void BM_LevelScreenFrame(benchmark::State& state) {
  const engine::LogSink previous = engine::SetLogSink([](engine::LogLevel, std::string_view) {});
  std::string error;
  engine::frontend::WindowOptions options;
  options.width = kWidth;
  options.height = kHeight;
  options.offscreen = true;
  options.vsync = false;
  std::unique_ptr<Window> window = Window::Open(options, &error);
  OffscreenTarget target;
  LevelView view;
  if (!window || !target.Create(kWidth, kHeight, 0, &error) || !view.Init(&error)) {
    state.SkipWithError(error.c_str());
    engine::SetLogSink(previous);
    return;
  }
  game::GameApp::Options appOptions;
  appOptions.seed = 1;
  game::GameApp app(appOptions);
  app.Start();
  for (long i = 0; i < 200 * 20 && !LevelOnScreen(app.world()); ++i) app.loop().StepFrame();
  app.loop().RunFrames(300);  // the board has eased into view
  if (!LevelOnScreen(app.world())) {
    state.SkipWithError("the first launch never reached the level");
    engine::SetLogSink(previous);
    return;
  }
  if (state.range(0) == 1) game::UIManager::Instance->PauseButton();
  target.Bind();
  for (auto _ : state) {
    app.loop().RunFrames(kGameFramesPerDrawnFrame);
    view.Observe(app.world());
    view.Draw(app.world(), kWidth, kHeight);
    glFinish();  // the picture is done, not only queued
  }
  state.counters["draw_calls"] = view.Stats().drawCalls;
  state.SetLabel(state.range(0) == 1 ? "HUD and pause panel" : "HUD");
  engine::SetLogSink(previous);
}
BENCHMARK(BM_LevelScreenFrame)->Arg(0)->Arg(1)->ArgName("panel")->Unit(benchmark::kMillisecond);

// `clearway run` of a first launch: the start scene, level 1 cleared by three taps, its complete
// panel's continue pressed, and the next level opened; 14 s of the app. Its output is discarded.
void BM_RunOfAWonLevel(benchmark::State& state) {
  constexpr double kSeconds = 14.0;
  const std::filesystem::path script =
      std::filesystem::temp_directory_path() / ("clearway-bench-won-" + std::to_string(::getpid()) + ".json");
  std::ofstream(script) << R"([
    {"at": 2, "do": "tap", "vehicle": "car_2"},
    {"at": 4, "do": "tap", "vehicle": "car_3"},
    {"at": 6, "do": "tap", "vehicle": "car_1"},
    {"at": 10, "do": "click", "path": "Canvas/InitialLevelCompletePanel/Card/ContinueButton"}])";
  std::vector<std::string> args = {"run", "--seconds", "14", "--script", script.string()};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  const int saved = ::dup(STDOUT_FILENO);
  const int devnull = ::open("/dev/null", O_WRONLY);
  int status = 0;
  for (auto _ : state) {
    std::fflush(stdout);
    ::dup2(devnull, STDOUT_FILENO);
    status = app::RunRun(static_cast<int>(argv.size()), argv.data());
    std::fflush(stdout);
    ::dup2(saved, STDOUT_FILENO);
    if (status != 0) break;
  }
  ::close(devnull);
  ::close(saved);
  std::filesystem::remove(script);
  if (status != 0) {
    state.SkipWithError("clearway run failed");
    return;
  }
  state.counters["sim_s_per_wall_s"] =
      benchmark::Counter(kSeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RunOfAWonLevel)->Unit(benchmark::kMillisecond);

}  // namespace
