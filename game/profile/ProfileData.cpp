/*
 * Reads and writes the player's profile directly in PlayerPrefs, so the static getters work with
 * or without an instance. The instance itself holds the avatar and name data; Database() hands
 * that out, or the shipped data when none exists. OverrideNamesList swaps the instance's names
 * once the whole document has been checked.
 */
#include "game/profile/ProfileData.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/json/Json.h"
#include "engine/log/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/profile/Names.h"

namespace game {

using engine::PlayerPrefs;

void ProfileData::Awake() {
  // A later copy destroys its whole object, so nothing else that must last should share that
  // object.
  if (ClaimInstance()) {
    world().DontDestroyOnLoad(gameObject());
  } else {
    world().Destroy(gameObject());
  }
}

const ProfileDatabase& ProfileData::Database() {
  return Instance ? Instance->profileDatabase : ProfileDatabase::Shipped();
}

std::string ProfileData::PlayerName() {
  if (!PlayerPrefs::HasKey("PlayerName")) PlayerPrefs::SetString("PlayerName", Names::kPlayer);
  return PlayerPrefs::GetString("PlayerName", Names::kPlayer);
}
void ProfileData::SetPlayerName(const std::string& name) { PlayerPrefs::SetString("PlayerName", name); }

int ProfileData::PlayerAvatarId() { return PlayerPrefs::GetInt("PlayerAvatarId", -1); }
void ProfileData::SetPlayerAvatarId(int id) { PlayerPrefs::SetInt("PlayerAvatarId", id); }

int ProfileData::PlayerRank() {
  if (!PlayerPrefs::HasKey("PlayerRank")) PlayerPrefs::SetInt("PlayerRank", 200);
  return PlayerPrefs::GetInt("PlayerRank", 200);
}
void ProfileData::SetPlayerRank(int rank) { PlayerPrefs::SetInt("PlayerRank", rank); }

int ProfileData::TotalMatches() { return PlayerPrefs::GetInt("TotalMatches", 0); }
void ProfileData::SetTotalMatches(int value) { PlayerPrefs::SetInt("TotalMatches", value); }
int ProfileData::Wins() { return PlayerPrefs::GetInt("Wins", 0); }
void ProfileData::SetWins(int value) { PlayerPrefs::SetInt("Wins", value); }
int ProfileData::Loses() { return PlayerPrefs::GetInt("Loses", 0); }
void ProfileData::SetLoses(int value) { PlayerPrefs::SetInt("Loses", value); }

std::string ProfileData::playerAvatar() {
  const ProfileDatabase& db = Database();
  const int id = PlayerAvatarId();
  // The id comes from storage and may not fit the avatar list: with 12 avatars, 0..11 pick a
  // picture, while -1 or 12 gives the default.
  if (id < 0 || static_cast<size_t>(id) >= db.Avatars.size()) return db.defaultAvatar;
  return db.Avatars[static_cast<size_t>(id)].sprite;
}

float ProfileData::WinPercentage() {
  const int wins = Wins();
  const int matches = TotalMatches();
  if (wins <= 0 || matches <= 0) return 0.0f;
  // The counters are stored separately, so wins can exceed matches: 3 of 8 gives 37.5, while 5 of
  // 4 would give 125 and is cut to 100.
  return std::clamp(static_cast<float>(wins) / static_cast<float>(matches) * 100.0f, 0.0f, 100.0f);
}

bool ProfileData::OverrideNamesList(const std::string& jsonNames) {
  std::string error;
  std::optional<engine::Json> doc = engine::ParseJson(jsonNames, &error);
  if (doc && !doc->is_array()) error = "not an array of names";
  std::vector<std::string> names;
  if (doc && error.empty()) {
    for (const engine::Json& name : *doc) {
      if (!name.is_string()) {
        error = "a name that is not a string";
        break;
      }
      names.push_back(name.get<std::string>());
    }
  }
  // Testing doc as well as error covers a failed parse that left no message.
  if (!doc || !error.empty()) {
    engine::LogInfo("Failed to parse names JSON: " + error);
    return false;
  }
  if (const std::string fault = Names::Fault(names); !fault.empty()) {
    engine::LogInfo("Names list refused (" + fault + "); the old list is kept.");
    return false;
  }
  // Reached after the last check, so a refused list leaves the names untouched.
  profileDatabase.names = std::move(names);
  return true;
}

}  // namespace game
