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
