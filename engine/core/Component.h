#pragma once
// Behaviour attached to a GameObject. The world calls the lifecycle hooks:
//   Awake      once, when the object is first active in a live scene
//   OnEnable   each time the component becomes enabled on an active object
//   Start      once, before the first Update the component receives
//   Update / LateUpdate   every frame while active and enabled
//   OnDisable  each time it stops being enabled and active
//   OnDestroy  once, when it or its object is destroyed (only after Awake)
// Components on templates (objects outside any scene) receive nothing until cloned into one.

#include <cstdint>
#include <memory>

#include "engine/routine/Routine.h"

namespace engine {

class CloneMap;
class GameObject;
class Transform;
class World;

class Component {
 public:
  Component() = default;
  // Cloning a template copies a component's settings, never its place or lifecycle state.
  Component(const Component& other) : enabled_(other.enabled_) {}
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  // The world of the live scene the object belongs to; only valid for live objects.
  World& world() const;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const;
  bool IsDestroyed() const;  // marked for destruction, itself or through its object

  // Starts a routine owned by this component. Refused (with a logged error) when the object is not
  // active in a live scene, as there would be nothing to run it.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(const RoutineHandle& handle);
  void StopAllRoutines();

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // A component that does not override these is dropped from the frame's calls the first time the
  // default runs: most components of a scene (UI, markers, renderers) never update.
  virtual void Update() { noUpdate_ = true; }
  virtual void LateUpdate() { noLateUpdate_ = true; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // Leaves the frame's LateUpdate calls while this component has nothing to do each frame
  // (sleeping), or comes back to them from the next list the frame builds. For components whose
  // LateUpdate only works while something plays: a scene has many of them, mostly idle.
  void SetLateUpdateSleeping(bool sleeping);

  // After a template is cloned: point references into the template at the matching clones.
  virtual void OnCloned(const CloneMap& /*map*/) {}

 private:
  friend class GameObject;
  friend class World;
  using Cloner = std::unique_ptr<Component> (*)(const Component&);

  GameObject* owner_ = nullptr;
  Cloner cloner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enableDelivered_ = false;  // OnEnable ran and OnDisable has not yet
  bool startQueued_ = false;
  bool destroyRequested_ = false;
  bool noUpdate_ = false;      // the default Update ran: this type has none
  bool noLateUpdate_ = false;  // the default LateUpdate ran (this type has none), or asleep
  // The build of the world's update list that holds this component (0: none). A listed
  // component keeps its place while disabled or inactive and is skipped by its flags, so
  // switching it off and on again needs no new list.
  uint64_t updateListBuild_ = 0;
};

}  // namespace engine
