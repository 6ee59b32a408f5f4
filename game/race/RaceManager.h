#pragma once
// The timed race: the player against four simulated opponents for one race length of wall-clock
// time. Every level the player completes while it runs counts one race level; the opponents gain
// a fraction of a level on every race tick (once a second while the app runs, never for time the
// app was closed). Thirty levels win outright; at time-up the first three places earn 500, 300
// and 100 coins. Every change is stored at once, so a race survives restarts of the app.
//
// A static service: no instance, no scene object. The race length and level count are taken from
// GameConstant when the service is first used in a process; remote values fetched later apply
// from the next start.

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

#include "engine/time/WallClock.h"
#include "game/race/Player.h"

namespace game {

class RaceManager {
 public:
  using TimePoint = engine::WallClock::TimePoint;
  using TimeSpan = std::chrono::nanoseconds;

  // One place of the standings: a racer and whether it is the player's own record (index 0),
  // which tells the player apart whatever it is called.
  struct Standing {
    Player racer;
    bool isPlayer = false;
  };

  static inline int raceFee = 100;
  static inline int maxPlayers = 5;
  static inline std::optional<Player> player;  // index 0
  static inline std::vector<Player> aiPlayers;  // indices 1 to maxPlayers - 1
  static inline bool raceStarted = false;
  static inline bool raceEnded = false;
  static inline std::optional<TimePoint> raceStartTime;
  static inline std::optional<TimePoint> raceEndTime;

  static constexpr int kFirstPrize = 500;
  static constexpr int kSecondPrize = 300;
  static constexpr int kThirdPrize = 100;
  static constexpr int kVictoryPrize = 500;

  // Hears every prize the player is paid (victory or a top-three place), after it was credited;
  // the main menu shows its win pop-up with it. Default none.
  static inline std::function<void(int coins)> prizeAwarded;

  // Levels that win the race, and the race's length (taken on first use).
  static int MaxRaceLevels();
  static TimeSpan RaceDuration();

  // Starts a race unless one runs, then reloads it from the store.
  static void Initialize(Player userPlayer);
  static void LoadRaceData();
  static void SaveRaceData();
  // One race tick: ends the race at time-up, otherwise advances the opponents; a player at the
  // level count wins.
  static void Update();
  // One race level more for the player, unless no race runs or its time is up.
  static void CompletePlayerLevel();
  // The player first, then the opponents (copies).
  static std::vector<Player> GetPlayers();
  // Highest currentLevels first; equal values keep the player ahead of opponents.
  static std::vector<Standing> Standings();
  // Zero when no race runs; never below zero nor above one race length.
  static TimeSpan GetRemainingTime();
  static bool IsRunning() { return raceStarted && !raceEnded; }

  static void SetupAIPlayers();
  static void EndRace();
  static void EndRaceWithPlayerVictory();
  // Pays the first three places of `ranked` (best first) when the racer there is the player's
  // own record.
  static void DistributePrizes(const std::vector<const Player*>& ranked);
  static void ResetRace();

  // A new run of the app: a fresh service (below), advanced by PlayerPrefsManager's race tick.
  static void AttachToRaceTick();
  // A fresh process: nothing loaded, the constants taken again on next use (tests, a new app).
  static void ResetProcessState();

 private:
  static void TakeConstants();
  // The player's record, recreated ("You" with the stored coins) when none is stored.
  static Player& PlayerRecord();
  // A stored end further than one race length from now (the clock went back) comes back to
  // now + one race length; true when it moved.
  static bool ClampWindow(TimePoint now);
};

}  // namespace game
