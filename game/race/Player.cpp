/*
 * Holds one racer's name, coins and level counts and keeps them between sessions, each field under
 * its own key. Saving and clearing write through RaceStore, while loading reads PlayerPrefs
 * directly, so both sides depend on Key giving the same text.
 */
#include "game/race/Player.h"

#include <utility>

#include "engine/prefs/PlayerPrefs.h"
#include "game/race/RaceManager.h"
#include "game/race/RaceStore.h"

namespace game {

using engine::PlayerPrefs;

Player::Player(std::string name, int initialCoins)
    : name(std::move(name)), coins(initialCoins), currentLevels(0.0f),
      maxLevels(static_cast<float>(RaceManager::MaxRaceLevels())) {}

// Index 2 and field "coins" give "Player_2_coins".
std::string Player::Key(int playerIndex, const char* field) {
  return "Player_" + std::to_string(playerIndex) + "_" + field;
}

void Player::SavePlayerData(int playerIndex) const {
  RaceStore::String(Key(playerIndex, "name"), name);
  RaceStore::Int(Key(playerIndex, "coins"), coins);
  RaceStore::Float(Key(playerIndex, "currentLevels"), currentLevels);
  RaceStore::Float(Key(playerIndex, "maxLevels"), maxLevels);
}

std::optional<Player> Player::LoadPlayerData(int playerIndex) {
  Player p;
  p.name = PlayerPrefs::GetString(Key(playerIndex, "name"), "");
  // The name marks whether a racer is stored: without one the other fields are not read.
  if (p.name.empty()) return std::nullopt;
  p.coins = PlayerPrefs::GetInt(Key(playerIndex, "coins"), 0);
  p.currentLevels = PlayerPrefs::GetFloat(Key(playerIndex, "currentLevels"), 0.0f);
  p.maxLevels = PlayerPrefs::GetFloat(Key(playerIndex, "maxLevels"), static_cast<float>(RaceManager::MaxRaceLevels()));
  return p;
}

// Keeps the keys and writes an empty name, which LoadPlayerData takes as no racer at this index.
void Player::ClearPlayerData(int playerIndex) {
  RaceStore::String(Key(playerIndex, "name"), "");
  RaceStore::Int(Key(playerIndex, "coins"), 0);
  RaceStore::Float(Key(playerIndex, "currentLevels"), 0.0f);
  RaceStore::Float(Key(playerIndex, "maxLevels"), static_cast<float>(RaceManager::MaxRaceLevels()));
}

}  // namespace game
