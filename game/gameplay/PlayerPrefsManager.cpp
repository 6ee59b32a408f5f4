#include "game/gameplay/PlayerPrefsManager.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/gameplay/UserData.h"

namespace game {

using engine::PlayerPrefs;

void PlayerPrefsManager::Awake() {
  if (!ClaimInstance()) {
    world().Destroy(gameObject());
    return;
  }
  world().DontDestroyOnLoad(gameObject());
  // Loaded as it wakes, not when it starts: the level scene reads the progress as it wakes,
  // possibly in the same frame, and must find it loaded.
  LoadSavedInt();
  LoadSavedBool();
}

void PlayerPrefsManager::Start() {
  if (!HoldsInstance()) return;
  StartRaceUpdate();
}

void PlayerPrefsManager::SaveLevelProgress(int index) {
  const int stored = PlayerPrefs::GetInt(UserData::prefs_currentLevelIndex, 0);
  if (PlayerPrefs::HasKey(UserData::prefs_currentLevelIndex) && stored >= index) return;
  PlayerPrefs::SetInt(UserData::prefs_currentLevelIndex, index);
}

void PlayerPrefsManager::SaveInt(int userVariable, std::string_view prefID) {
  PlayerPrefs::SetInt(prefID, userVariable);
}

void PlayerPrefsManager::SaveBool(bool userVariable, std::string_view prefID) {
  PlayerPrefs::SetInt(prefID, userVariable ? 1 : 0);
}

void PlayerPrefsManager::LoadSavedInt() {
  if (PlayerPrefs::HasKey(UserData::prefs_currentLevelIndex)) {
    const int stored = PlayerPrefs::GetInt(UserData::prefs_currentLevelIndex);
    if (stored >= 0 && stored <= kMaxLevelIndex) {
      UserData::currentLevelIndex = stored;
    } else {
      // A damaged value would play a level that does not exist (a negative number, or one past
      // the int range); it is treated as absent: the player starts on level 1.
      UserData::currentLevelIndex = 0;
      engine::LogWarning("Stored currentLevelIndex " + std::to_string(stored) + " is out of range (0 to " +
                         std::to_string(kMaxLevelIndex) + "); starting from level 1");
    }
  }
  if (PlayerPrefs::HasKey(UserData::prefs_coins)) UserData::coins = PlayerPrefs::GetInt(UserData::prefs_coins);
}

void PlayerPrefsManager::LoadSavedBool() {
  if (PlayerPrefs::HasKey(UserData::prefs_isSound)) {
    UserData::isSound = PlayerPrefs::GetInt(UserData::prefs_isSound) == 1;
  }
  if (PlayerPrefs::HasKey(UserData::prefs_isVibrate)) {
    UserData::isVibrate = PlayerPrefs::GetInt(UserData::prefs_isVibrate) == 1;
  }
}

void PlayerPrefsManager::StartRaceUpdate() {
  if (RaceTickScheduled()) return;
  auto tick = [](PlayerPrefsManager* self) -> engine::Routine {
    while (self->Tick()) co_await engine::WaitSeconds(1.0);
  };
  raceTick_ = StartRoutine(tick(this));
}

bool PlayerPrefsManager::RaceTickScheduled() const {
  return raceTick_.Valid() && gameObject().GetWorld() &&
         gameObject().GetWorld()->routines().IsRunning(raceTick_);
}

void PlayerPrefsManager::UpdateRaceManager() {
  if (!Tick()) StopRoutine(raceTick_);
}

bool PlayerPrefsManager::Tick() {
  // The stored values decide, not the race manager's own flags.
  const int started = PlayerPrefs::GetInt("RaceStarted", 0);
  const int ended = PlayerPrefs::GetInt("RaceEnded", 0);
  if (started != 1 || ended != 0) return false;
  if (raceManagerUpdate) raceManagerUpdate();
  return true;
}

}  // namespace game
