/*
 * Passes a component's requests on to its owner object and the world that holds it: enabling,
 * sleeping out of LateUpdate and running routines. A flag is stored first and the world is told
 * afterwards, if there is one, so flags can be set on templates too.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"

namespace engine {

Transform& Component::transform() const { return owner_->transform(); }

World& Component::world() const {
  World* w = owner_->GetWorld();
  assert(w && "world() is only available on objects in a scene");
  return *w;
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // On a template or in a scene still loading the flag is just stored; clones copy it.
  if (owner_ && owner_->IsLive()) owner_->GetWorld()->OnComponentEnabledChanged(*this);
}

bool Component::IsActiveAndEnabled() const {
  return enabled_ && !destroyRequested_ && owner_ && owner_->IsLive() && owner_->ActiveInHierarchy();
}

void Component::SetLateUpdateSleeping(bool sleeping) {
  if (noLateUpdate_ == sleeping) return;
  noLateUpdate_ = sleeping;
  // Going to sleep needs nothing more: the frame drops it from its calls. Waking needs a new list.
  if (!sleeping) {
    if (World* w = owner_ ? owner_->GetWorld() : nullptr) w->MarkStructureChanged();
  }
}

RoutineHandle Component::StartRoutine(Routine routine) {
  // The component's own enabled flag is not tested: a disabled component on an active object can
  // start routines.
  if (!owner_ || !owner_->IsLive() || !owner_->ActiveInHierarchy() || destroyRequested_) {
    LogError("Coroutine couldn't be started because the game object '" +
             (owner_ ? owner_->Name() : std::string("?")) + "' is inactive!");
    return {};
  }
  return world().routines().Start(this, std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& handle) {
  // Being in a scene is enough here, active or not; without one, world() would assert.
  if (owner_ && owner_->GetWorld()) world().routines().Stop(handle);
}

void Component::StopAllRoutines() {
  if (owner_ && owner_->GetWorld()) world().routines().StopAll(this);
}

}  // namespace engine

namespace engine {
bool Component::IsDestroyed() const { return destroyRequested_ || (owner_ && owner_->IsDestroyed()); }
}  // namespace engine
