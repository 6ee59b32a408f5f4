// Drawing the level scene offscreen at the window's default size (540x960), as the window does
// each displayed frame, on the largest shipped board with every vehicle driving; and the time
// from nothing to the first picture of a level.

#include <benchmark/benchmark.h>

#include <cmath>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include <epoxy/gl.h>

#include "app/LevelView.h"
#include "engine/frontend/Window.h"
#include "engine/core/World.h"
#include "engine/frontend/render/OffscreenTarget.h"
#include "engine/frontend/render/SceneRenderer.h"
#include "engine/log/Log.h"
#include "engine/math/Rotation.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/gameplay/GamePlayManager.h"
#include "game/gameplay/Vehicle.h"
#include "game/headless/HeadlessGame.h"

namespace {

using app::LevelView;
using engine::frontend::OffscreenTarget;
using engine::frontend::Window;
using game::HeadlessGame;

constexpr int kWidth = 540;
constexpr int kHeight = 960;
// Game frames (at 200 per second) per displayed frame at 60 Hz.
constexpr int kGameFramesPerDrawnFrame = 3;

std::unique_ptr<Window> OpenOffscreen(std::string* error) {
  engine::frontend::WindowOptions options;
  options.width = kWidth;
  options.height = kHeight;
  options.offscreen = true;
  options.vsync = false;
  return Window::Open(options, error);
}

std::string BoardWithMostVehicles(HeadlessGame& game, size_t* vehicles) {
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

// CPU seconds of the whole process, every thread: llvmpipe's raster threads do most of a frame's
// work, and on a shared machine their total is steadier than the wall time.
double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

bool OpenAndSendEveryVehicle(HeadlessGame& game, const std::string& address) {
  game.OpenLevel(3, address);
  const bool ok = game.loop().RunUntil(
      [] { return game::GamePlayManager::Instance && game::GamePlayManager::Instance->vehicles; }, 1.0);
  game.loop().StepFrame();  // the vehicles start
  if (ok) {
    for (game::Vehicle* v : game::GamePlayManager::Instance->vehicle) v->canMove = true;
  }
  return ok;
}

// state.range(0): multisampling of the picture (4 as screenshots use, 0 for none).
// state.range(1): 1 to also run the game frames of each displayed frame, 0 to draw only.
void BM_FrameOfTheLargestBoardDriving(benchmark::State& state) {
  engine::SetMinLogLevel(engine::LogLevel::Error);
  std::string error;
  std::unique_ptr<Window> window = OpenOffscreen(&error);
  OffscreenTarget target;
  LevelView view;
  if (!window || !target.Create(kWidth, kHeight, static_cast<int>(state.range(0)), &error) || !view.Init(&error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  HeadlessGame game({HeadlessGame::DefaultContentDir()});
  size_t vehicles = 0;
  const std::string address = BoardWithMostVehicles(game, &vehicles);
  if (address.empty() || !OpenAndSendEveryVehicle(game, address)) {
    state.SkipWithError("no board to play");
    return;
  }
  const bool simulate = state.range(1) != 0;
  target.Bind();
  int frames = 0;
  double pausedCpu = 0;
  const double cpuStart = ProcessCpuSeconds();
  for (auto _ : state) {
    if (simulate) game.loop().RunFrames(kGameFramesPerDrawnFrame);
    view.Observe(game.world());
    view.Draw(game.world(), kWidth, kHeight);
    glFinish();  // the picture is done, not only queued
    // Every 0.3 s of play, put the board back so vehicles are always on their way.
    if (simulate && ++frames == 20) {
      state.PauseTiming();
      const double pauseStart = ProcessCpuSeconds();
      OpenAndSendEveryVehicle(game, address);
      frames = 0;
      pausedCpu += ProcessCpuSeconds() - pauseStart;
      state.ResumeTiming();
    }
  }
  // Milliseconds of CPU per frame over all threads (the calling one and the rasteriser's).
  state.counters["all_threads_cpu_ms"] = benchmark::Counter(
      (ProcessCpuSeconds() - cpuStart - pausedCpu) * 1e3 / static_cast<double>(state.iterations()));
  state.counters["vehicles"] = static_cast<double>(vehicles);
  state.counters["instances"] = view.Stats().meshInstances;
  state.counters["draw_calls"] = view.Stats().drawCalls;
  state.SetLabel(address);
  engine::SetMinLogLevel(engine::LogLevel::Info);
}
BENCHMARK(BM_FrameOfTheLargestBoardDriving)
    ->ArgsProduct({{0, 4}, {0, 1}})
    ->ArgNames({"samples", "simulate"})
    ->Unit(benchmark::kMillisecond);

// Instancing under load: a grid of state.range(0) parked vehicles (body, shadow and arrow each)
// on one road-covered ground, drawn without the game, to see how the cost grows with the count.
void BM_FrameOfManyVehicles(benchmark::State& state) {
  std::string error;
  std::unique_ptr<Window> window = OpenOffscreen(&error);
  OffscreenTarget target;
  engine::frontend::SceneRenderer renderer;
  if (!window || !target.Create(kWidth, kHeight, 0, &error) || !renderer.Init(&error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  engine::World world;
  engine::GameObject& cameraObject = world.CreateObject("Main Camera");
  cameraObject.SetTag("MainCamera");
  cameraObject.transform().SetPosition({0.0f, 40.0f, -24.0f});
  cameraObject.transform().SetRotation(engine::Euler(60.0f, 0.0f, 0.0f));
  engine::Camera& camera = cameraObject.AddComponent<engine::Camera>();
  camera.orthographicSize = 16.0f;
  auto look = [](engine::GameObject& o, engine::MeshShape shape, glm::vec3 size, glm::vec4 color, int variant = 0) {
    auto& r = o.AddComponent<engine::MeshRenderer>();
    r.shape = shape;
    r.size = size;
    r.color = color;
    r.variant = variant;
  };
  look(world.CreateObject("Ground"), engine::MeshShape::Ground, {200, 0, 200}, {0.55f, 0.74f, 0.52f, 1});
  const int count = static_cast<int>(state.range(0));
  const int columns = static_cast<int>(std::ceil(std::sqrt(count * 0.56)));
  for (int i = 0; i < count; ++i) {
    engine::GameObject& v = world.CreateObject("v");
    v.transform().SetPosition({(i % columns - columns / 2) * 1.4f, 0.0f, (i / columns) * 2.4f - 16.0f});
    look(v.AddChild("Body"), static_cast<engine::MeshShape>(1 + i % 3), {1, 0.8f, 2}, {0.8f, 0.3f, 0.3f, 1}, i % 2);
    look(v.AddChild("Shadow"), engine::MeshShape::Box, {1.1f, 0.01f, 2.1f}, {0, 0, 0, 0.22f});
    look(v.AddChild("Arrow"), engine::MeshShape::Arrow, {0.9f, 0.02f, 0.9f}, {1, 1, 1, 1}, i % 5);
  }
  world.Frame(0.005);
  target.Bind();
  const std::vector<engine::frontend::Billboard> none;
  for (auto _ : state) {
    renderer.Draw(world, camera, kWidth, kHeight, none);
    glFinish();
  }
  state.counters["instances"] = renderer.Stats().meshInstances;
  state.counters["draw_calls"] = renderer.Stats().drawCalls;
}
BENCHMARK(BM_FrameOfManyVehicles)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// From no window to the first finished picture of level 1: SDL and the GL context, the renderer's
// shaders and meshes, the font, the catalogue, the level scene and its board, one drawn frame.
void BM_StartToFirstFrame(benchmark::State& state) {
  engine::SetMinLogLevel(engine::LogLevel::Error);
  for (auto _ : state) {
    std::string error;
    std::unique_ptr<Window> window = OpenOffscreen(&error);
    OffscreenTarget target;
    LevelView view;
    if (!window || !target.Create(kWidth, kHeight, 4, &error) || !view.Init(&error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    HeadlessGame game({HeadlessGame::DefaultContentDir()});
    game.OpenLevel(1);
    game.loop().RunUntil([] { return game::GamePlayManager::Instance && game::GamePlayManager::Instance->vehicles; },
                         1.0);
    target.Bind();
    view.Draw(game.world(), kWidth, kHeight);
    glFinish();
  }
  engine::SetMinLogLevel(engine::LogLevel::Info);
}
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
