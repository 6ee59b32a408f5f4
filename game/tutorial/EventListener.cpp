/*
 * Holds what a board's power-up tutorial switches on, either when ActivateObjects is called or in
 * Start if the saved progress says it is done. The first listener to wake is the shared instance.
 */
#include "game/tutorial/EventListener.h"

#include "engine/prefs/PlayerPrefs.h"
#include "game/gameplay/GameConstant.h"
#include "game/gameplay/UserData.h"

namespace game {

EventListener::~EventListener() {
  // Only the registered listener clears the pointer, so destroying another one leaves it in place.
  if (instance == this) instance = nullptr;
}

void EventListener::Awake() {
  // Registered as it wakes: the power-up may be used before the board's first frame has run.
  if (!instance) instance = this;
}

void EventListener::Start() {
  // The stored index counts from 0 and the unlock constants are compared with a number from 1, so
  // index 4 is level 5.
  const int n = UserData::currentLevelIndex + 1;
  const bool done =
      (n == GameConstant::HollowcarUnlockat && engine::PlayerPrefs::GetInt(GameConstant::carTutorial, 0) == 1) ||
      (n == GameConstant::Walkingcharactertut && engine::PlayerPrefs::GetInt(GameConstant::pedestrianTutorial, 0) == 1);
  if (!done) return;
  for (const auto& c : ComponentsToOnForAlreadyTutorialCompleted) {
    if (c) c->SetEnabled(true);
  }
}

void EventListener::ActivateObjects(bool /*Activate*/) {
  if (stepObject) stepObject->SetActive(true);
  if (ComponentToBeOn) ComponentToBeOn->SetEnabled(true);
}

// A cloned board must switch its own objects, so each reference is replaced by what the map gives
// for it.
void EventListener::OnCloned(const engine::CloneMap& map) {
  stepObject = engine::ObjectRef<engine::GameObject>(map.Map(stepObject.Get()));
  ComponentToBeOn = engine::ObjectRef<engine::BoxCollider>(map.Map(ComponentToBeOn.Get()));
  for (auto& c : ComponentsToOnForAlreadyTutorialCompleted)
    c = engine::ObjectRef<engine::BoxCollider>(map.Map(c.Get()));
}

}  // namespace game
