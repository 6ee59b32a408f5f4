#pragma once
// Loads the saved progress when the app starts (as it wakes in the start scene), saves single
// values, and runs the once-a-second race tick while a race is stored as running. One per
// process; it survives scene loads.

#include <functional>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/InstanceRegistry.h"

namespace game {

class PlayerPrefsManager : public engine::Component, public engine::InstanceRegistry<PlayerPrefsManager> {
 public:
  // The highest level index taken from the store. The level number is index + 1 and the level
  // flow counts on from it, so a stored index needs headroom below the int range; a million
  // levels lie far beyond any player.
  static constexpr int kMaxLevelIndex = 999'999;

  // Stores `index` as the level progress unless a larger one is stored: replaying an earlier
  // level never lowers the progress.
  static void SaveLevelProgress(int index);

  // What one race tick advances (the race manager's Update). Until the race mode is wired in,
  // nothing is called.
  static inline std::function<void()> raceManagerUpdate;

  void SaveInt(int userVariable, std::string_view prefID);
  void SaveBool(bool userVariable, std::string_view prefID);
  void LoadSavedInt();
  void LoadSavedBool();
  // Starts the race tick: at once, then every second of game time. A tick already scheduled stays
  // the only one.
  void StartRaceUpdate();
  // One tick: stops the schedule unless "RaceStarted" is 1 and "RaceEnded" is 0.
  void UpdateRaceManager();
  bool RaceTickScheduled() const;

 protected:
  void Awake() override;
  void Start() override;

 private:
  bool Tick();  // one tick; false when the schedule should end
  engine::RoutineHandle raceTick_;
};

}  // namespace game
