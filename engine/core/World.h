#pragma once
// The running game: scenes of objects, the clocks, routines, tweens and scene loading, advanced
// one frame at a time. Everything happens on the thread that calls Frame().
//
// One frame, in order:
//   1. the clocks advance            5. routines resume (waits that are over)
//   2. systems' BeforeUpdate (physics) 6. tweens advance
//   3. Start for new components      7. LateUpdate, then systems' AfterLateUpdate
//   4. Update                        8. end-of-frame routines, destruction, scene loads

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/time/Clock.h"

namespace engine {

class FrameSystem;
class SceneManager;
class Tweens;

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  Clock& clock() { return clock_; }
  const Clock& clock() const { return clock_; }
  RoutineScheduler& routines() { return routines_; }
  Tweens& tweens() { return *tweens_; }
  SceneManager& scenes() { return *scenes_; }

  Scene& ActiveScene() { return *activeScene_; }
  Scene& PersistentScene() { return *persistentScene_; }

  // A new root object in the active scene.
  GameObject& CreateObject(std::string name);
  // Clones `original` (a template or a live object) with its components and children. The clone
  // goes under `parent` (keeping the original's local pose) or to the root of the active scene.
  GameObject& Instantiate(const GameObject& original, GameObject* parent = nullptr);
  GameObject& Instantiate(const GameObject& original, const glm::vec3& position,
                          const glm::quat& rotation, GameObject* parent = nullptr);

  // Destruction happens at the end of the current frame.
  void Destroy(GameObject& object);
  void Destroy(Component& component);
  // Moves a root object (or the root of an object) into the scene that survives loads.
  void DontDestroyOnLoad(GameObject& object);

  // An active object by name, or by "Root/child" path, in the live scenes; null if none.
  GameObject* Find(std::string_view nameOrPath) const;
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;

  // Runs one frame that lasted `realDelta` seconds of real time.
  void Frame(double realDelta);
  // The game time of the last frame's LateUpdate calls (0 before the first): what has advanced
  // "at the end of each frame" can be worked out from it when asked instead of every frame.
  double LateUpdateTime() const { return lateUpdateTime_; }

  void AddSystem(FrameSystem& system);
  void RemoveSystem(FrameSystem& system);

  // True while the world is being destroyed (its scene manager is already gone).
  bool TearingDown() const { return tearingDown_; }

  void RequestQuit() { quitRequested_ = true; }
  bool QuitRequested() const { return quitRequested_; }

  // Checks the structure of every scene (parent links, scenes, lifecycle flags). Returns false and
  // explains the first fault in `why`. Tests call it after frames.
  bool CheckInvariants(std::string* why = nullptr) const;

  // --- used by GameObject, Component and SceneManager ---
  void OnActivated(GameObject& object);    // object became active in the hierarchy
  void OnDeactivated(GameObject& object);  // object stopped being active in the hierarchy
  void OnComponentAttached(Component& component);
  void OnComponentEnabledChanged(Component& component);
  // Something that decides who gets Update changed (a start, a component back from being off
  // that the list no longer holds, order, parents, destruction).
  void MarkStructureChanged() { ++structureVersion_; }
  // Destroys a scene's objects at once (scene unload).
  void DestroyAllIn(Scene& scene);
  std::unique_ptr<Scene> NewScene(std::string name, bool live);
  // Makes `scene` the active scene and brings its objects to life; returns the previous one.
  std::unique_ptr<Scene> ActivateScene(std::unique_ptr<Scene> scene);

 private:
  void Wake(Component& c);
  void RunStarts();
  const std::vector<Component*>& Updatables();
  // Calls Update (late: LateUpdate) on every listed component still enabled, then drops those
  // whose type turned out to have none.
  void CallUpdates(bool late);
  void ProcessDestroys();
  void DestroyNow(GameObject& object);
  void DestroyComponentNow(Component& c);
  void ReleaseComponent(Component& c);
  GameObject& InstantiateAt(const GameObject& original, GameObject* parent,
                            const glm::vec3* position, const glm::quat* rotation);
  std::unique_ptr<GameObject> CloneTree(const GameObject& source, class CloneMap& map) const;
  std::vector<Scene*> LiveScenes() const;

  Clock clock_;
  RoutineScheduler routines_{clock_};
  std::unique_ptr<Tweens> tweens_;
  std::unique_ptr<SceneManager> scenes_;
  std::unique_ptr<Scene> persistentScene_;
  std::unique_ptr<Scene> activeScene_;
  std::vector<FrameSystem*> systems_;
  std::vector<Component*> pendingStart_;
  std::vector<GameObject*> pendingDestroy_;
  std::vector<Component*> pendingComponentDestroy_;
  // Started, enabled components of active objects in update order; rebuilt only when the
  // structure version moves, so a steady scene pays no tree walk per frame. Components switched
  // off since the build stay in it and are skipped by their flags.
  std::vector<Component*> updateList_;
  // The members of updateList_ whose type has an Update / a LateUpdate (in the same order).
  std::vector<Component*> updateCalls_;
  std::vector<Component*> lateUpdateCalls_;
  uint64_t structureVersion_ = 1;
  uint64_t updateListVersion_ = 0;
  double lateUpdateTime_ = 0;
  bool quitRequested_ = false;
  bool tearingDown_ = false;
};

template <class T>
T* World::FindObjectOfType(bool includeInactive) const {
  for (Scene* s : LiveScenes()) {
    for (size_t i = 0; i < s->RootCount(); ++i) {
      if (T* t = s->Root(i).GetComponentInChildren<T>(includeInactive)) return t;
    }
  }
  return nullptr;
}

template <class T>
std::vector<T*> World::FindObjectsOfType(bool includeInactive) const {
  std::vector<T*> out;
  for (Scene* s : LiveScenes()) {
    for (size_t i = 0; i < s->RootCount(); ++i) {
      for (T* t : s->Root(i).GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
    }
  }
  return out;
}

}  // namespace engine
