// Cost of one race tick as the player sees it with the race room open: the tick (four opponents
// advanced, the whole race stored) and one refresh of the room's standings and countdown, which
// runs every 0.1 s. The goal is a median of 20 us or less, so a tick never costs a frame.
// Measured on the in-memory store (the store's own cost is PrefsBench's) and on a real file.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/prefs/MemoryPrefs.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/SqlitePrefs.h"
#include "engine/time/WallClock.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/gameplay/GameConstant.h"
#include "game/race/PlayerUI.h"
#include "game/race/RaceManager.h"
#include "game/race/RaceRoomView.h"

namespace {

// A race just entered, its room's five rows and countdown, on `store`.
class OpenRoom {
 public:
  explicit OpenRoom(engine::Prefs& store) {
    engine::PlayerPrefs::Use(&store);
    game::GameConstant::ResetToDefaults();
    game::RaceManager::ResetProcessState();
    engine::WallClock::SetSource([this] { return now_; });
    game::RaceManager::Initialize(game::Player("You", 100));
    for (int i = 0; i < 5; ++i) {
      engine::GameObject& row = world_.CreateObject("Row_" + std::to_string(i + 1));
      game::PlayerUI& ui = row.AddComponent<game::PlayerUI>();
      ui.playerNameText = &row.AddChild("Name").AddComponent<engine::Text>();
      ui.playerLevelText = &row.AddChild("Level").AddComponent<engine::Text>();
      ui.playerProgressSlider = &row.AddChild("Progress").AddComponent<engine::Slider>();
      ui.particle = &row.AddChild("Highlight");
      rows_.push_back(&ui);
    }
  }
  ~OpenRoom() {
    game::RaceManager::ResetProcessState();
    engine::WallClock::SetSource(nullptr);
    engine::PlayerPrefs::Use(nullptr);
  }

  void Tick() {
    now_ += std::chrono::seconds(1);
    // A race runs for an hour of ticks; start a new one when it ends so every tick is alike.
    if (!game::RaceManager::IsRunning()) game::RaceManager::Initialize(game::Player("You", 100));
    game::RaceManager::Update();
    game::RaceRoomView::Refresh(rows_, &time_);
  }

 private:
  engine::WallClock::TimePoint now_ = std::chrono::sys_days{std::chrono::year{2024} / 5 / 1};
  engine::World world_;
  std::vector<game::PlayerUI*> rows_;
  engine::Text time_;
};

void BM_RaceTickMemoryStore(benchmark::State& state) {
  engine::MemoryPrefs store;
  OpenRoom room(store);
  for (auto _ : state) room.Tick();
}
BENCHMARK(BM_RaceTickMemoryStore);

void BM_RaceTickFileStore(benchmark::State& state) {
  std::random_device random;
  const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                    ("clearway-race-bench-" + std::to_string(::getpid()) + "-" + std::to_string(random()));
  {
    std::unique_ptr<engine::SqlitePrefs> store = engine::SqlitePrefs::Open(dir / "prefs.db");
    if (!store->IsPersistent()) state.SkipWithError("the store fell back to memory");
    OpenRoom room(*store);
    for (auto _ : state) room.Tick();
  }
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
}
BENCHMARK(BM_RaceTickFileStore);

}  // namespace
