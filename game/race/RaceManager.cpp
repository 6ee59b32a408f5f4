/*
 * Runs the timed race on static state that is mirrored in the preferences store. Initialize opens
 * a race; Update, called on the race tick, advances the opponents and ends it, while
 * CompletePlayerLevel adds the player's levels in between. Both endings mark the race ended,
 * credit any prize, save, tell the prizeAwarded listener and go through ResetRace, which draws new
 * opponents. After a process start the memory is empty, so LoadRaceData has to run before
 * IsRunning can tell of a stored race.
 */
#include "game/race/RaceManager.h"

#include <algorithm>
#include <string>

#include "engine/log/Log.h"
#include "engine/math/Random.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/economy/Wallet.h"
#include "game/gameplay/GameConstant.h"
#include "game/gameplay/PlayerPrefsManager.h"
#include "game/gameplay/UserData.h"
#include "game/profile/Names.h"
#include "game/profile/ProfileData.h"
#include "game/race/RaceStore.h"
#include "game/race/RoundTripTime.h"

namespace game {
namespace {

using engine::PlayerPrefs;

const std::string kRaceStarted = "RaceStarted";
const std::string kRaceEnded = "RaceEnded";
const std::string kRaceStartTime = "RaceStartTime";
const std::string kRaceEndTime = "RaceEndTime";

bool constantsTaken = false;
// These two values hold only until TakeConstants replaces them, so a method that reads them
// directly relies on that call having been made, by itself or by its caller.
int maxRaceLevels = 30;
RaceManager::TimeSpan raceDuration = std::chrono::minutes(60);

// Highest currentLevels first; a stable sort, so equal values keep their order (the player,
// listed first, stays ahead of an opponent it ties with).
template <typename T, typename Levels>
void SortByLevels(std::vector<T>& racers, Levels levels) {
  std::stable_sort(racers.begin(), racers.end(), [&](const T& a, const T& b) { return levels(a) > levels(b); });
}

std::string Minutes(RaceManager::TimeSpan span) {
  return std::to_string(std::chrono::duration_cast<std::chrono::minutes>(span).count());
}

}  // namespace

void RaceManager::TakeConstants() {
  if (constantsTaken) return;
  constantsTaken = true;
  maxRaceLevels = GameConstant::raceLevels;
  raceDuration = std::chrono::minutes(GameConstant::raceTimeMinutes);
}

int RaceManager::MaxRaceLevels() {
  TakeConstants();
  return maxRaceLevels;
}

RaceManager::TimeSpan RaceManager::RaceDuration() {
  TakeConstants();
  return raceDuration;
}

void RaceManager::AttachToRaceTick() {
  ResetProcessState();
  PlayerPrefsManager::raceManagerUpdate = [] { Update(); };
}

// Clears memory only and leaves the store alone, so LoadRaceData can bring a race back afterwards.
// It also drops the prizeAwarded listener, which therefore has to be set after AttachToRaceTick.
void RaceManager::ResetProcessState() {
  constantsTaken = false;
  player.reset();
  aiPlayers.clear();
  raceStarted = false;
  raceEnded = false;
  raceStartTime.reset();
  raceEndTime.reset();
  prizeAwarded = nullptr;
}

Player& RaceManager::PlayerRecord() {
  if (!player) {
    // The record is written when a race is entered; a store that lost it (or a tick before any
    // entry) must not leave the race without its player.
    const int coins = PlayerPrefs::GetInt(UserData::prefs_coins, 0);
    player = Player(Names::kPlayer, coins);
    engine::LogWarning("Race: no player record was stored; recreated as \"" + Names::kPlayer + "\" with " +
                       std::to_string(coins) + " coins");
    if (IsRunning()) {
      player->SavePlayerData(0);
      PlayerPrefs::Save();
    }
  }
  return *player;
}

// With a race already running, userPlayer is dropped: LoadRaceData at the end replaces it with the
// stored record. IsRunning looks at memory only, so a stored race has to be loaded first or a new
// one overwrites it.
void RaceManager::Initialize(Player userPlayer) {
  TakeConstants();
  player = std::move(userPlayer);
  if (!IsRunning()) {
    // SetupAIPlayers saves while raceStarted is still false; the race is stored as running only by
    // the second save, once its times are set.
    SetupAIPlayers();
    raceStartTime = engine::WallClock::Now();
    raceEndTime = *raceStartTime + raceDuration;
    raceStarted = true;
    raceEnded = false;
    SaveRaceData();
  }
  LoadRaceData();
}

void RaceManager::LoadRaceData() {
  TakeConstants();
  raceStarted = PlayerPrefs::GetInt(kRaceStarted, 0) == 1;
  raceEnded = PlayerPrefs::GetInt(kRaceEnded, 0) == 1;
  player = Player::LoadPlayerData(0);
  aiPlayers.clear();
  // Empty indices are skipped and the rest close up: records at 1 and 3 become aiPlayers[0] and
  // [1], and the next SaveRaceData writes them at 1 and 2 and clears 3 and 4.
  for (int i = 1; i < maxPlayers; ++i) {
    if (std::optional<Player> p = Player::LoadPlayerData(i)) aiPlayers.push_back(std::move(*p));
  }
  if (!IsRunning()) {
    raceStartTime.reset();
    raceEndTime.reset();
    return;
  }
  const TimePoint now = engine::WallClock::Now();
  raceStartTime = RoundTripTime::Parse(PlayerPrefs::GetString(kRaceStartTime, "")).value_or(now);
  raceEndTime = RoundTripTime::Parse(PlayerPrefs::GetString(kRaceEndTime, "")).value_or(*raceStartTime + raceDuration);
  PlayerRecord();
  if (ClampWindow(now)) SaveRaceData();
}

void RaceManager::SaveRaceData() {
  // Every key of the race and its five racers; a key that already holds its value is left as it
  // is, so the store ends up the same at a fraction of the writes.
  RaceStore::Int(kRaceStarted, raceStarted ? 1 : 0);
  RaceStore::Int(kRaceEnded, raceEnded ? 1 : 0);
  RaceStore::String(kRaceStartTime, raceStartTime ? RoundTripTime::Format(*raceStartTime) : "");
  RaceStore::String(kRaceEndTime, raceEndTime ? RoundTripTime::Format(*raceEndTime) : "");
  if (player) player->SavePlayerData(0);
  for (int i = 1; i < maxPlayers; ++i) {
    const size_t at = static_cast<size_t>(i - 1);
    if (at < aiPlayers.size()) {
      aiPlayers[at].SavePlayerData(i);
    } else {
      Player::ClearPlayerData(i);
    }
  }
  PlayerPrefs::Save();
}

// With 60-minute races, an end at 13:00 and a clock set back to 11:00 leave 120 minutes, so the
// window becomes 11:00 to 12:00. A clock set back to 12:05 leaves 55 minutes and changes nothing.
// Saving is up to the caller.
bool RaceManager::ClampWindow(TimePoint now) {
  if (!raceEndTime || *raceEndTime - now <= raceDuration) return false;
  raceEndTime = now + raceDuration;
  raceStartTime = *raceEndTime - raceDuration;
  engine::LogWarning("Race: the end was more than " + Minutes(raceDuration) +
                     " minutes away (the clock went back); it is now " + RoundTripTime::Format(*raceEndTime));
  return true;
}

void RaceManager::Update() {
  TakeConstants();
  if (!IsRunning()) return;
  const TimePoint now = engine::WallClock::Now();
  ClampWindow(now);
  if (!raceEndTime || *raceEndTime - now <= TimeSpan::zero()) {
    EndRace();
  } else {
    for (Player& ai : aiPlayers) {
      // One level every 45 to 75 seconds of running app; no catch-up for time spent away.
      const double r = 45.0 + 30.0 * static_cast<double>(engine::Random::Value());
      const double levels = static_cast<double>(ai.currentLevels) + 1.0 / r;
      // std::max keeps the upper bound from falling below 0, as std::clamp requires. An hour of
      // one-second ticks adds at least 3600 / 75 = 48 levels, so in a 60-minute race of 30 levels
      // an app left open brings the opponents to their maxLevels.
      ai.currentLevels = static_cast<float>(std::clamp(levels, 0.0, static_cast<double>(std::max(0.0f, ai.maxLevels))));
    }
  }
  // After EndRace the reset has already put this record back to 0 levels, so a player with 30
  // levels at time-up gets a place prize and not the victory prize as well.
  Player& you = PlayerRecord();
  if (you.currentLevels >= static_cast<float>(maxRaceLevels)) {
    you.currentLevels = static_cast<float>(maxRaceLevels);
    EndRaceWithPlayerVictory();
  }
  SaveRaceData();
}

void RaceManager::CompletePlayerLevel() {
  TakeConstants();
  if (!IsRunning()) return;
  if (raceEndTime && engine::WallClock::Now() >= *raceEndTime) {
    // The race is over even if no tick has ended it yet (the app was paused or closed).
    engine::LogInfo("Race: a level completed after the race's end does not count");
    return;
  }
  // Counts on from the stored record. PlayerRecord comes after the reload because the assignment
  // can leave player empty. Nothing caps the count here; that is left to Update.
  player = Player::LoadPlayerData(0);
  Player& you = PlayerRecord();
  you.currentLevels += 1.0f;
  you.SavePlayerData(0);
  PlayerPrefs::Save();
}

std::vector<Player> RaceManager::GetPlayers() {
  std::vector<Player> all;
  all.push_back(PlayerRecord());
  all.insert(all.end(), aiPlayers.begin(), aiPlayers.end());
  return all;
}

std::vector<RaceManager::Standing> RaceManager::Standings() {
  std::vector<Standing> all;
  all.push_back({PlayerRecord(), true});
  for (const Player& ai : aiPlayers) all.push_back({ai, false});
  // Fractions count in the order although the rows hide them: an opponent at 3.4 stands above a
  // player at 3.0 while both show 3/30.
  SortByLevels(all, [](const Standing& s) { return s.racer.currentLevels; });
  return all;
}

RaceManager::TimeSpan RaceManager::GetRemainingTime() {
  TakeConstants();
  if (!IsRunning() || !raceEndTime) return TimeSpan::zero();
  return std::clamp<TimeSpan>(*raceEndTime - engine::WallClock::Now(), TimeSpan::zero(), raceDuration);
}

void RaceManager::SetupAIPlayers() {
  TakeConstants();
  aiPlayers.clear();
  const size_t wanted = static_cast<size_t>(std::max(0, maxPlayers - 1));
  // Distinct names without replacement: a short list gives fewer opponents, never an endless
  // redraw, and never the player's own "You".
  const std::vector<std::string> names = Names::Draw(ProfileData::Database().names, wanted, Names::kPlayer);
  if (names.size() < wanted) {
    engine::LogWarning("Race: only " + std::to_string(names.size()) + " opponent names could be drawn; the race runs with " +
                       std::to_string(names.size()) + " opponents");
  }
  for (const std::string& name : names) {
    Player ai(name, 0);
    ai.currentLevels = 0.0f;
    ai.maxLevels = static_cast<float>(engine::Random::Range(1, maxRaceLevels + 1));
    aiPlayers.push_back(std::move(ai));
  }
  SaveRaceData();
}

void RaceManager::EndRaceWithPlayerVictory() {
  raceEnded = true;
  engine::LogInfo(PlayerRecord().name + " reached the maximum level and won the race!");
  Wallet::Credit(kVictoryPrize);
  SaveRaceData();
  if (prizeAwarded) prizeAwarded(kVictoryPrize);
  ResetRace();
}

void RaceManager::EndRace() {
  raceEnded = true;
  engine::LogInfo("Race has ended!");
  // These pointers lead into player and aiPlayers, so they are good only until ResetRace rebuilds
  // the opponents; DistributePrizes reads them before that.
  std::vector<const Player*> ranked;
  ranked.push_back(&PlayerRecord());
  for (const Player& ai : aiPlayers) ranked.push_back(&ai);
  SortByLevels(ranked, [](const Player* p) { return p->currentLevels; });
  DistributePrizes(ranked);
  ResetRace();
}

void RaceManager::DistributePrizes(const std::vector<const Player*>& ranked) {
  struct Place {
    int coins;
    const char* message;
  };
  static constexpr Place kPlaces[] = {{kFirstPrize, " won the race and received 500 coins!"},
                                      {kSecondPrize, " won second place and received 300 coins!"},
                                      {kThirdPrize, " won third place and received 100 coins!"}};
  int paid = 0;
  // Sorted levels of 9.2, 7.0 (the player), 7.0 and 3.0 put the player at i = 1, which pays 300.
  // Opponents are passed over; from fourth place down, paid stays 0 and the listener is not
  // called.
  for (size_t i = 0; i < std::size(kPlaces) && i < ranked.size(); ++i) {
    // The player's own record, not whoever is called "You": the player may go by another name.
    if (!player || ranked[i] != &*player) continue;
    Wallet::Credit(kPlaces[i].coins);
    engine::LogInfo(ranked[i]->name + kPlaces[i].message);
    paid = kPlaces[i].coins;
  }
  SaveRaceData();
  if (paid > 0 && prizeAwarded) prizeAwarded(paid);
  ResetRace();
}

// The flags, the player's level and the times are cleared before SetupAIPlayers, because the save
// inside it is what stores them.
void RaceManager::ResetRace() {
  raceStarted = false;
  raceEnded = false;
  PlayerRecord().currentLevels = 0.0f;
  raceStartTime.reset();
  raceEndTime.reset();
  SetupAIPlayers();
  engine::LogInfo("Race has been reset.");
}

}  // namespace game
