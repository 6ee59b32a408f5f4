/*
 * Runs one endless routine from the object's start: wait an interval, then flip the target's
 * active state, skipping a missing or destroyed target.
 */
#include "game/anim/ObjectToggle.h"

#include "engine/core/CloneMap.h"

namespace game {

void ObjectToggle::Start() { StartRoutine(Toggle()); }

void ObjectToggle::OnCloned(const engine::CloneMap& map) { map.Remap(targetObject); }

engine::Routine ObjectToggle::Toggle() {
  while (true) {
    co_await engine::WaitSeconds{toggleInterval};
    if (targetObject && !targetObject->IsDestroyed()) targetObject->SetActive(!targetObject->ActiveSelf());
  }
}

}  // namespace game
