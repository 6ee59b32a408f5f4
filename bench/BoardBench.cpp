// Loading and placing a board through the asset catalogue, as the level scene does: the request,
// the frame in which the load completes (read, parse, check, build the template), and the clone
// of the template placed into the scene. The board has 40 vehicles (the busiest boards have far
// fewer), so this bounds the hitch a level start can cause. Goal: 2 ms or less, median.

#include <benchmark/benchmark.h>

// The board builder lives in the game library; the game library defines CLEARWAY_CONTENT_DIR for
// everything that links it. Without it this file still builds, and says what is missing.
#ifdef CLEARWAY_CONTENT_DIR

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <system_error>

#include "engine/catalogue/AssetCatalogue.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/json/Json.h"
#include "engine/log/Log.h"
#include "game/gameplay/BoardBuilder.h"

namespace {

namespace fs = std::filesystem;
constexpr const char* kAddress = "Bench/Board_40";

// A board file of `count` vehicles on a grid of roads (every third turns right, every fifth makes a
// U-turn to the left), two pedestrians, in a temp content folder with its manifest.
class BenchContent {
 public:
  explicit BenchContent(int count) {
    std::random_device random;
    dir_ = fs::temp_directory_path() /
           ("clearway-board-bench-" + std::to_string(::getpid()) + "-" + std::to_string(random()));
    fs::create_directories(dir_ / "boards");
    engine::Json board = {{"format", 1}, {"walkingPeople", false}, {"camera", {{"orthographicSize", 16}}}};
    board["tuning"] = {{"maxSpeed", 50}, {"colliderCenter", {0, 0.5, 0}}};
    for (int x = -8; x <= 8; x += 4) board["roads"].push_back({{"center", {x, 0}}, {"size", {4, 60}}, {"yaw", 0}});
    for (int z : {-8, 8}) board["roads"].push_back({{"center", {0, z}}, {"size", {4, 60}}, {"yaw", 90}});
    for (int i = 0; i < count; ++i) {
      const float x = -8.0f + 4.0f * static_cast<float>(i % 5), z = -14.0f + 4.0f * static_cast<float>(i / 5 % 8);
      engine::Json v = {{"name", "car_" + std::to_string(i)},
                        {"position", {x, 0.6, z}},
                        {"yaw", 0},
                        {"size", i % 7 == 0 ? "Bigger" : "Normal"}};
      if (i % 5 == 0) {
        v["direction"] = "ReverseLeft";
        v["waypoints"] = {{x, 0.6, 8}, {x - 4, 0.6, 8}, {x - 4, 0.6, -30}};
      } else if (i % 3 == 0) {
        v["direction"] = "Right";
        v["waypoints"] = {{x, 0.6, 8}, {30, 0.6, 8}};
      } else {
        v["direction"] = "Forward";
        v["waypoints"] = {{x, 0.6, 30}};
      }
      board["vehicles"].push_back(v);
    }
    board["pedestrians"] = {{{"name", "ped_1"}, {"start", {-10, 0, 0}}, {"end", {10, 0, 0}}},
                            {{"name", "ped_2"}, {"start", {-10, 0, 4}}, {"end", {10, 0, 4}}, {"walkingSpeed", 2}}};
    std::ofstream(dir_ / "boards" / "board_40.json") << board.dump(2);
    std::ofstream(dir_ / "boards" / "manifest.json")
        << engine::Json{{"format", 1}, {"assets", {{{"address", kAddress}, {"path", "boards/board_40.json"}}}}}.dump();
  }
  ~BenchContent() {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  BenchContent(const BenchContent&) = delete;
  BenchContent& operator=(const BenchContent&) = delete;
  const fs::path& Dir() const { return dir_; }

 private:
  fs::path dir_;
};

// Request, one frame, placed. Each round releases the board, so every round reads and builds it.
void BM_BoardLoadAndPlace40(benchmark::State& state) {
  BenchContent content(40);
  engine::AssetCatalogue catalogue(content.Dir(), game::BuildBoard);
  if (!catalogue.LoadManifest(content.Dir() / "boards" / "manifest.json")) state.SkipWithError("manifest refused");
  engine::World world;
  world.AddSystem(catalogue);
  for (auto _ : state) {
    std::shared_ptr<engine::AssetHandle> handle = catalogue.LoadAssetAsync(kAddress);
    engine::GameObject* placed = nullptr;
    handle->completed = [&world, &placed](engine::AssetHandle& h) {
      if (h.Result())
        placed = &world.Instantiate(*h.Result(), h.Result()->transform().Position(), glm::quat(1, 0, 0, 0));
    };
    world.Frame(0.005);
    if (!placed) {
      state.SkipWithError(handle->Error().c_str());
      break;
    }
    state.PauseTiming();
    world.Destroy(*placed);
    catalogue.Release(handle);
    world.Frame(0.005);
    state.ResumeTiming();
  }
  world.RemoveSystem(catalogue);
}
BENCHMARK(BM_BoardLoadAndPlace40)->Unit(benchmark::kMicrosecond);

// The same with the template still held (a level replayed while its board is cached): only the
// frame and the clone.
void BM_BoardPlaceCached40(benchmark::State& state) {
  BenchContent content(40);
  engine::AssetCatalogue catalogue(content.Dir(), game::BuildBoard);
  if (!catalogue.LoadManifest(content.Dir() / "boards" / "manifest.json")) state.SkipWithError("manifest refused");
  const std::shared_ptr<engine::AssetHandle> held = catalogue.LoadNow(kAddress);
  if (!held->Result()) state.SkipWithError(held->Error().c_str());
  engine::World world;
  world.AddSystem(catalogue);
  for (auto _ : state) {
    std::shared_ptr<engine::AssetHandle> handle = catalogue.LoadAssetAsync(kAddress);
    engine::GameObject* placed = nullptr;
    handle->completed = [&world, &placed](engine::AssetHandle& h) {
      if (h.Result())
        placed = &world.Instantiate(*h.Result(), h.Result()->transform().Position(), glm::quat(1, 0, 0, 0));
    };
    world.Frame(0.005);
    if (!placed) {
      state.SkipWithError(handle->Error().c_str());
      break;
    }
    state.PauseTiming();
    world.Destroy(*placed);
    catalogue.Release(handle);
    world.Frame(0.005);
    state.ResumeTiming();
  }
  world.RemoveSystem(catalogue);
}
BENCHMARK(BM_BoardPlaceCached40)->Unit(benchmark::kMicrosecond);

}  // namespace

#else  // the benchmark binary does not link the game library

namespace {
void BM_BoardLoadAndPlace40(benchmark::State& state) {
  state.SkipWithError("needs the game library: link clearway_game into clearway_bench (bench/CMakeLists.txt)");
  for (auto _ : state) {
  }
}
BENCHMARK(BM_BoardLoadAndPlace40);
}  // namespace

#endif
