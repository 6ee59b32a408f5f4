/*
 * Runs the object and component lifecycle: waking, starting, updating, cloning and destroying
 * whatever lives in the active and persistent scenes. Callbacks are driven by flags on each
 * component (awoken_, enableDelivered_, started_, startQueued_, destroyRequested_), which are set
 * before the matching callback runs so that re-entrant calls see the new state. Start and
 * destruction go through queues of raw pointers that Frame() drains at fixed points, and freeing
 * an object must first remove it from them. The update lists are a cache keyed on
 * structureVersion_, so code that changes who is updated, or in what order, has to call
 * MarkStructureChanged().
 */
#include "engine/core/World.h"

#include <algorithm>

#include "engine/core/CloneMap.h"
#include "engine/core/FrameSystem.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tweens.h"

namespace engine {

// Members initialise in declaration order, so SceneManager is constructed while both scene
// pointers are still null and must not ask this world for a scene in its constructor.
World::World()
    : tweens_(std::make_unique<Tweens>()),
      scenes_(std::make_unique<SceneManager>(*this)),
      persistentScene_(NewScene("DontDestroyOnLoad", true)),
      activeScene_(NewScene("", true)) {}

World::~World() {
  // Tear down like an application quitting: every live component hears OnDisable and OnDestroy.
  tearingDown_ = true;
  // The scene manager goes before any OnDestroy below runs, so a callback must test TearingDown()
  // before it uses scenes().
  scenes_.reset();
  if (activeScene_) DestroyAllIn(*activeScene_);
  if (persistentScene_) DestroyAllIn(*persistentScene_);
}

std::unique_ptr<Scene> World::NewScene(std::string name, bool live) {
  return std::unique_ptr<Scene>(new Scene(*this, std::move(name), live));
}

GameObject& World::CreateObject(std::string name) { return activeScene_->CreateObject(std::move(name)); }

// --- lifecycle ---------------------------------------------------------------------------------

void World::Wake(Component& c) {
  // Nothing is lost by returning here: when the object becomes active later, OnActivated calls
  // Wake again.
  if (c.destroyRequested_ || !c.owner_->ActiveInHierarchy()) return;
  // A started component comes back into Update; it needs a new list unless it is still in
  // this one (in its place). One not started yet joins the list when it starts.
  if (c.started_ && c.updateListBuild_ != updateListVersion_) MarkStructureChanged();
  // Awake does not depend on enabled_, so a component that is switched off on an active object
  // still gets it. The flag goes up first because Awake may toggle enabled_, which leads back into
  // Wake.
  if (!c.awoken_) {
    c.awoken_ = true;
    c.Awake();
  }
  // Awake may have disabled the component or deactivated its object.
  if (c.enabled_ && !c.enableDelivered_ && !c.destroyRequested_ && c.owner_->ActiveInHierarchy()) {
    // Set before the call, so that an OnEnable which disables its own component is answered with
    // an OnDisable.
    c.enableDelivered_ = true;
    c.OnEnable();
  }
  // Start is only queued here and runs in the next RunStarts. startQueued_ keeps a component that
  // is switched off and on again before then from being queued twice.
  if (c.enableDelivered_ && !c.started_ && !c.startQueued_) {
    c.startQueued_ = true;
    pendingStart_.push_back(&c);
  }
}

// Wakes parents before children, depth first. Children with activeSelf_ off are left out together
// with everything below them; they wake when they are activated themselves.
void World::OnActivated(GameObject& object) {
  // Index loops throughout: Awake and OnEnable may add components and children.
  for (size_t i = 0; i < object.components_.size(); ++i) {
    // Checked on every round because an Awake or OnEnable may have deactivated the object, and the
    // remaining components must then not wake.
    if (!object.ActiveInHierarchy()) return;
    Wake(*object.components_[i]);
  }
  for (size_t i = 0; i < object.children_.size(); ++i) {
    GameObject& child = *object.children_[i];
    if (child.activeSelf_ && object.ActiveInHierarchy()) OnActivated(child);
  }
}

// The mirror of OnActivated: OnDisable goes only to components that had their OnEnable, and the
// cleared flag makes a later activation deliver OnEnable again.
void World::OnDeactivated(GameObject& object) {
  // The update list keeps the components of a deactivated object (their flags skip them).
  for (size_t i = 0; i < object.components_.size(); ++i) {
    Component& c = *object.components_[i];
    if (c.enableDelivered_) {
      c.enableDelivered_ = false;
      c.OnDisable();
    }
    // Outside the if, so the routines of a component that was already disabled stop as well.
    // Disabling a single component, in OnComponentEnabledChanged, does not stop them.
    routines_.StopAll(&c);
  }
  for (size_t i = 0; i < object.children_.size(); ++i) {
    GameObject& child = *object.children_[i];
    if (child.activeSelf_) OnDeactivated(child);
  }
}

void World::OnComponentAttached(Component& component) { Wake(component); }

void World::OnComponentEnabledChanged(Component& c) {
  if (!c.owner_->ActiveInHierarchy() || c.destroyRequested_) return;
  if (c.enabled_) {
    Wake(c);
  } else if (c.enableDelivered_) {
    c.enableDelivered_ = false;
    c.OnDisable();
  }
}

void World::RunStarts() {
  // Starts may add components whose Start is due too; they join the queue and run here as well.
  for (size_t i = 0; i < pendingStart_.size(); ++i) {
    Component* c = pendingStart_[i];
    // Cleared before the checks: a component that was disabled while it waited is dropped here,
    // and must be able to queue again when it is next enabled.
    c->startQueued_ = false;
    if (c->started_ || !c->enableDelivered_ || c->destroyRequested_) continue;
    c->started_ = true;
    // RunStarts comes before the Update pass, so the rebuild this causes gives the component its
    // first Update in the same frame as its Start.
    MarkStructureChanged();
    c->Start();
  }
  pendingStart_.clear();
}

// Returns the cached list while the versions match. They begin as 1 and 0, so the first call
// always builds.
const std::vector<Component*>& World::Updatables() {
  if (updateListVersion_ == structureVersion_) return updateList_;
  updateListVersion_ = structureVersion_;
  std::vector<Component*>& out = updateList_;
  out.clear();
  updateCalls_.clear();
  lateUpdateCalls_.clear();
  const uint64_t build = updateListVersion_;
  // A generic lambda cannot name itself, so it is handed itself as `self` to recurse. The walk
  // puts an object's components before those of its children, which fixes the update order.
  auto visit = [this, &out, build](const GameObject& o, auto& self) -> void {
    if (!o.activeSelf_) return;
    for (const auto& c : o.components_) {
      if (c->started_ && c->enableDelivered_) {
        // The stamp tells Wake whether the component is still listed. Built at version 8, it
        // carries 8; switched off and on with the list still at 8, it needs no rebuild. If a build
        // at 9 passed it over, its stamp stays 8 and Wake asks for a new build.
        c->updateListBuild_ = build;
        out.push_back(c.get());
        if (!c->noUpdate_) updateCalls_.push_back(c.get());
        if (!c->noLateUpdate_) lateUpdateCalls_.push_back(c.get());
      }
    }
    for (const auto& child : o.children_) self(*child, self);
  };
  // Persistent objects are updated before those of the active scene.
  for (const Scene* s : {persistentScene_.get(), activeScene_.get()}) {
    for (const auto& root : s->roots_) visit(*root, visit);
  }
  return out;
}

void World::CallUpdates(bool late) {
  Updatables();
  // The lists are only rebuilt by Updatables() itself and components are only freed at the end of
  // the frame, so walking one while the calls change the scene is safe; what changed shows in the
  // flags checked here and in the next rebuild.
  std::vector<Component*>& list = late ? lateUpdateCalls_ : updateCalls_;
  bool drop = false;
  for (Component* c : list) {
    if (!c->enableDelivered_ || c->destroyRequested_) continue;
    if (late ? c->noLateUpdate_ : c->noUpdate_) {  // fell asleep since the list was built
      drop = true;
      continue;
    }
    if (late) {
      c->LateUpdate();
      // The flag is read again after the call, since it can be raised during the call itself.
      drop |= c->noLateUpdate_;
    } else {
      c->Update();
      drop |= c->noUpdate_;
    }
  }
  if (drop) {
    // Trims only the list just walked and leaves structureVersion_ alone, so dropping components
    // costs no tree walk. They stay in updateList_ with their stamp.
    std::erase_if(list, [late](const Component* c) { return late ? c->noLateUpdate_ : c->noUpdate_; });
  }
}

void World::Frame(double realDelta) {
  clock_.Advance(realDelta);
  // Iterates over a copy, because a system may add or remove systems during the call; the change
  // shows in the next pass.
  for (FrameSystem* s : std::vector<FrameSystem*>(systems_)) s->BeforeUpdate(*this);
  RunStarts();
  CallUpdates(false);
  routines_.ResumeAfterUpdate();
  tweens_->Update(clock_.DeltaTime(), clock_.UnscaledDeltaTime());
  // LateUpdate goes to what is still enabled; newcomers of this frame wait for their Start.
  lateUpdateTime_ = clock_.Time();
  // This pass checks the version again, so changes made by Update, routines or tweens are already
  // reflected in who gets LateUpdate.
  CallUpdates(true);
  for (FrameSystem* s : std::vector<FrameSystem*>(systems_)) s->AfterLateUpdate(*this);
  routines_.ResumeAtEndOfFrame();
  // After the end-of-frame routines, so what they destroy goes in this same frame, and before
  // scene changes are processed.
  ProcessDestroys();
  scenes_->ProcessEndOfFrame();
  Input::EndFrame();
}

// Adding a system twice has no effect. Only the pointer is kept, so a system has to be removed
// before it is freed.
void World::AddSystem(FrameSystem& system) {
  if (std::find(systems_.begin(), systems_.end(), &system) == systems_.end()) {
    systems_.push_back(&system);
  }
}

void World::RemoveSystem(FrameSystem& system) { std::erase(systems_, &system); }

// --- cloning -----------------------------------------------------------------------------------

std::unique_ptr<GameObject> World::CloneTree(const GameObject& source, CloneMap& map) const {
  auto copy = std::unique_ptr<GameObject>(new GameObject(source.name_));
  copy->tag_ = source.tag_;
  copy->activeSelf_ = source.activeSelf_;
  copy->transform_.CopyLocalPose(source.transform_);
  // Object and transform are recorded separately, so that OnCloned can translate references to
  // either from the original to the copy.
  map.Add(&source, copy.get());
  map.Add(&source.transform_, &copy->transform_);
  for (const auto& c : source.components_) {
    // Components and children already marked for destruction are not carried into the copy.
    if (c->destroyRequested_) continue;
    assert(c->cloner_ && "a component of a cloned object must be copy-constructible");
    // Without assertions, a component that cannot be copied is simply left out of the clone.
    if (!c->cloner_) continue;
    std::unique_ptr<Component> clone = c->cloner_(*c);
    clone->owner_ = copy.get();
    clone->cloner_ = c->cloner_;
    map.Add(c.get(), clone.get());
    copy->components_.push_back(std::move(clone));
  }
  for (const auto& child : source.children_) {
    if (child->destroyRequested_) continue;
    copy->AdoptChild(CloneTree(*child, map), copy->children_.size());
  }
  return copy;
}

GameObject& World::Instantiate(const GameObject& original, GameObject* parent) {
  return InstantiateAt(original, parent, nullptr, nullptr);
}

GameObject& World::Instantiate(const GameObject& original, const glm::vec3& position,
                               const glm::quat& rotation, GameObject* parent) {
  return InstantiateAt(original, parent, &position, &rotation);
}

GameObject& World::InstantiateAt(const GameObject& original, GameObject* parent,
                                 const glm::vec3* position, const glm::quat* rotation) {
  CloneMap map;
  std::unique_ptr<GameObject> root = CloneTree(original, map);
  // Runs only after the whole tree is copied: a component may refer to an object further down,
  // whose pair would be missing from the map any earlier.
  root->ForEachInTree([&map](GameObject& o) {
    for (auto& c : o.components_) c->OnCloned(map);
  });
  GameObject& ref = *root;
  Scene* scene = parent ? parent->scene_ : activeScene_.get();
  if (parent) {
    parent->AdoptChild(std::move(root), parent->children_.size());
  } else {
    scene->roots_.push_back(std::move(root));
  }
  ref.SetSceneInTree(scene);
  // Applied after attaching, so the position and rotation are set with the final parent in place.
  // Null means the copied local pose stays.
  if (position) ref.transform_.SetPosition(*position);
  if (rotation) ref.transform_.SetRotation(*rotation);
  // Awake and OnEnable run once the whole clone is in place.
  if (ref.IsLive() && ref.ActiveInHierarchy()) OnActivated(ref);
  return ref;
}

// --- destruction -------------------------------------------------------------------------------

void World::Destroy(GameObject& object) {
  // One queue entry per object, however often it is called. Only this object is marked; its
  // descendants go along with it in DestroyNow.
  if (object.destroyRequested_) return;
  object.destroyRequested_ = true;
  ++GameObject::destroyRequests_;
  pendingDestroy_.push_back(&object);
}

void World::Destroy(Component& component) {
  if (component.destroyRequested_) return;
  // Still counts as enabled until the end of the frame, but no longer found or updated.
  component.destroyRequested_ = true;
  pendingComponentDestroy_.push_back(&component);
}

// Removes the raw pointers to the component held by routines, tweens and the pending queues. Call
// it after OnDisable and OnDestroy, which may add new ones, and before the component is freed.
void World::ReleaseComponent(Component& c) {
  routines_.StopAll(&c);
  tweens_->Kill(&c);
  std::erase(pendingStart_, &c);
  std::erase(pendingComponentDestroy_, &c);
}

void World::DestroyComponentNow(Component& c) {
  MarkStructureChanged();
  if (c.enableDelivered_) {
    c.enableDelivered_ = false;
    c.OnDisable();
  }
  // A component that never woke gets no OnDestroy either.
  if (c.awoken_) c.OnDestroy();
  ReleaseComponent(c);
  auto& list = c.owner_->components_;
  // Looked up only now because the callbacks above may have changed the list. Erasing the entry
  // frees the component.
  auto it = std::find_if(list.begin(), list.end(), [&c](const auto& p) { return p.get() == &c; });
  if (it != list.end()) list.erase(it);
}

void World::DestroyNow(GameObject& object) {
  MarkStructureChanged();
  // Disables the whole active tree first, so every OnDisable there comes before the first
  // OnDestroy.
  if (object.IsLive() && object.ActiveInHierarchy()) OnDeactivated(object);
  object.ForEachInTree([this](GameObject& o) {
    for (auto& c : o.components_) {
      if (c->enableDelivered_) {  // deactivated objects under an active parent were skipped above
        c->enableDelivered_ = false;
        c->OnDisable();
      }
      if (c->awoken_) {
        c->awoken_ = false;  // OnDestroy exactly once
        c->OnDestroy();
      }
      ReleaseComponent(*c);
    }
    tweens_->Kill(&o);
    tweens_->Kill(&o.transform_);
  });
  // Drop pending work that points into the tree before it is freed.
  std::erase_if(pendingDestroy_, [&object](GameObject* o) { return o != &object && o->IsChildOf(object); });
  std::unique_ptr<GameObject> owned;
  // Takes ownership away from the parent or scene; the tree is freed when `owned` goes out of
  // scope at the end of the function.
  if (object.parent_ || object.scene_) owned = object.DetachFromParent();
}

void World::ProcessDestroys() {
  // OnDestroy may destroy more; keep going until nothing is pending.
  while (!pendingComponentDestroy_.empty() || !pendingDestroy_.empty()) {
    while (!pendingComponentDestroy_.empty()) {
      Component* c = pendingComponentDestroy_.front();
      // Removed before the call, since the callbacks can append to this queue and ReleaseComponent
      // erases from it.
      pendingComponentDestroy_.erase(pendingComponentDestroy_.begin());
      DestroyComponentNow(*c);
    }
    if (pendingDestroy_.empty()) break;
    GameObject* o = pendingDestroy_.front();
    pendingDestroy_.erase(pendingDestroy_.begin());
    // An object whose ancestor is pending too goes with that ancestor.
    bool ancestorPending = false;
    // With parent A and child B both pending and B first, B is skipped here and goes when A is
    // destroyed. With A first, DestroyNow(A) takes B out of the queue.
    for (GameObject* p = o->parent_; p && !ancestorPending; p = p->parent_) {
      ancestorPending = std::find(pendingDestroy_.begin(), pendingDestroy_.end(), p) != pendingDestroy_.end();
    }
    if (!ancestorPending) DestroyNow(*o);
  }
}

void World::DestroyAllIn(Scene& scene) {
  // Loops until the list is empty rather than over a snapshot, so roots created by an OnDestroy
  // are destroyed too.
  while (!scene.roots_.empty()) {
    GameObject& root = *scene.roots_.back();
    // DestroyNow removes pending descendants but not the object itself, so its own entry must go
    // here or it would dangle.
    std::erase(pendingDestroy_, &root);
    DestroyNow(root);
  }
}

void World::DontDestroyOnLoad(GameObject& object) {
  GameObject* root = &object;
  while (root->parent_) root = root->parent_;
  // Nothing to do for an object that is already persistent or belongs to no scene.
  if (root->scene_ == persistentScene_.get() || !root->scene_) return;
  // No callbacks run for the move, but the update order changes because the persistent scene is
  // visited first.
  MarkStructureChanged();
  std::unique_ptr<GameObject> owned = root->DetachFromParent();
  persistentScene_->roots_.push_back(std::move(owned));
  root->SetSceneInTree(persistentScene_.get());
}

std::unique_ptr<Scene> World::ActivateScene(std::unique_ptr<Scene> scene) {
  MarkStructureChanged();
  std::unique_ptr<Scene> previous = std::move(activeScene_);
  // The switch comes before waking, so objects that an Awake creates land in the new scene. The
  // previous scene is handed back with its objects intact; the caller disposes of it.
  activeScene_ = std::move(scene);
  activeScene_->live_ = true;
  // A snapshot: waking objects may move themselves to the persistent scene or add new roots
  // (which wake on their own as they are made).
  std::vector<GameObject*> roots;
  for (const auto& root : activeScene_->roots_) roots.push_back(root.get());
  for (GameObject* root : roots) {
    if (root->activeSelf_ && !root->destroyRequested_) OnActivated(*root);
  }
  return previous;
}

// --- lookup ------------------------------------------------------------------------------------

std::vector<Scene*> World::LiveScenes() const { return {activeScene_.get(), persistentScene_.get()}; }

GameObject* World::Find(std::string_view nameOrPath) const {
  if (nameOrPath.find('/') != std::string_view::npos) {
    for (Scene* s : LiveScenes()) {
      GameObject* o = s->Find(nameOrPath);
      // Each scene offers one match for a path; if that one is inactive, the search moves on to
      // the next scene.
      if (o && o->ActiveInHierarchy()) return o;
    }
    return nullptr;
  }
  GameObject* found = nullptr;
  for (Scene* s : LiveScenes()) {
    for (const auto& root : s->roots_) {
      if (found) break;
      root->ForEachInTree([&](GameObject& o) {
        // ForEachInTree visits the whole tree regardless, so the !found test is what keeps the
        // first match.
        if (!found && o.name_ == nameOrPath && o.ActiveInHierarchy() && !o.IsDestroyed()) found = &o;
      });
    }
  }
  return found;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (Scene* s : LiveScenes()) {
    for (const auto& root : s->roots_) {
      root->ForEachInTree([&](GameObject& o) {
        if (o.tag_ == tag && o.ActiveInHierarchy() && !o.IsDestroyed()) out.push_back(&o);
      });
    }
  }
  return out;
}

// Collects every match before taking the first, so it costs as much as the full search.
GameObject* World::FindWithTag(std::string_view tag) const {
  auto all = FindGameObjectsWithTag(tag);
  return all.empty() ? nullptr : all.front();
}

// --- self-check --------------------------------------------------------------------------------

bool World::CheckInvariants(std::string* why) const {
  std::string fault;
  // Keeps only the first fault; later ones are often consequences of it.
  auto check = [&](bool ok, const std::string& text) {
    if (!ok && fault.empty()) fault = text;
  };
  auto visit = [&](const GameObject& o, const Scene* scene, const GameObject* parent, auto& self) -> void {
    check(o.scene_ == scene, "object '" + o.name_ + "' names the wrong scene");
    check(o.parent_ == parent, "object '" + o.name_ + "' names the wrong parent");
    check(o.transform_.Parent() == (parent ? &parent->transform_ : nullptr),
          "transform of '" + o.name_ + "' names the wrong parent");
    for (const auto& c : o.components_) {
      check(c->owner_ == &o, "a component of '" + o.name_ + "' names the wrong object");
      // A delivered OnEnable implies an enabled component, an active object and a live scene; the
      // reverse is not required.
      check(!c->enableDelivered_ || (c->enabled_ && o.ActiveInHierarchy() && scene->live_),
            "a component of '" + o.name_ + "' is marked enabled while it is not");
      check(!c->started_ || c->awoken_ || c->destroyRequested_,
            "a component of '" + o.name_ + "' started before it woke");
    }
    for (const auto& child : o.children_) self(*child, scene, &o, self);
  };
  for (const Scene* s : {persistentScene_.get(), activeScene_.get()}) {
    for (const auto& root : s->roots_) visit(*root, s, nullptr, visit);
  }
  if (!fault.empty() && why) *why = fault;
  return fault.empty();
}

}  // namespace engine
