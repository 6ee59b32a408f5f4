#pragma once
// A fresh game process with the race service, a wall clock that tests move by hand, and the
// fixed-step loop: the wall clock runs on with the loop's real time, as a phone's does while the
// app is open, and jumps when a test leaves the app closed.

#include <chrono>

#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/time/FrameLoop.h"
#include "engine/time/WallClock.h"
#include "game/race/RaceManager.h"
#include "tests/game/gameplay/GameFixture.h"

namespace game::testing {

class RaceFixture : public FreshGame {
 protected:
  using Clock = std::chrono::system_clock;
  // 2024-05-01 10:00:00 UTC.
  static inline const Clock::time_point kStart = std::chrono::sys_days{std::chrono::year{2024} / 5 / 1} +
                                                 std::chrono::hours{10};

  RaceFixture() {
    RaceManager::ResetProcessState();
    engine::WallClock::SetSource([this] { return Now(); });
  }
  ~RaceFixture() override {
    engine::WallClock::SetSource(nullptr);
    RaceManager::ResetProcessState();
  }

  Clock::time_point Now() const {
    return kStart + jump +
           std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(world->clock().RealTime()));
  }
  // The app is closed for `seconds` (or the clock is set back, for a negative value): a new
  // process finds the race in the store.
  void Relaunch(double seconds) {
    jump += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    RaceManager::ResetProcessState();
    RaceManager::LoadRaceData();
  }
  void JumpClock(double seconds) {
    jump += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  }

  // The race tick of a running app: PlayerPrefsManager calling the race service once a second.
  PlayerPrefsManager& StartTicking() {
    PlayerPrefsManager::raceManagerUpdate = [] { RaceManager::Update(); };
    auto& m = world->CreateObject("PlayerPrefsManager").AddComponent<PlayerPrefsManager>();
    loop.StepFrame();
    return m;
  }
  void Play(double seconds) { loop.RunFor(seconds); }

  // Enters a race with `coins` stored.
  void Enter(int coins = 0) {
    engine::PlayerPrefs::SetInt("coins", coins);
    RaceManager::Initialize(Player("You", coins));
  }

  std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
  engine::FrameLoop loop{*world};
  Clock::duration jump{};
};

}  // namespace game::testing
