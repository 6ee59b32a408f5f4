/*
 * Keeps the object tree. Each object is owned by one list, its parent's children or its scene's
 * roots, while a template root belongs to its creator. A move takes the owning pointer out of one
 * list and puts it in another, then brings parent links, scene pointers and the pose in line
 * before the world hears of a change in activity.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(std::string name) : name_(std::move(name)) {}

GameObject::~GameObject() = default;

std::unique_ptr<GameObject> GameObject::CreateTemplate(std::string name) {
  return std::unique_ptr<GameObject>(new GameObject(std::move(name)));
}

bool GameObject::ActiveInHierarchy() const {
  for (const GameObject* o = this; o; o = o->parent_) {
    if (!o->activeSelf_) return false;
  }
  return true;
}

World* GameObject::GetWorld() const { return scene_ ? &scene_->world() : nullptr; }

bool GameObject::IsLive() const { return scene_ && scene_->IsLive(); }

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  const bool wasActive = ActiveInHierarchy();
  activeSelf_ = active;
  const bool nowActive = ActiveInHierarchy();
  // The whole chain of parents decides. Under an inactive parent, SetActive(true) changes the
  // object's own flag but it stays inactive, so the world is not called.
  if (!IsLive() || wasActive == nowActive) return;
  if (nowActive) {
    GetWorld()->OnActivated(*this);
  } else {
    GetWorld()->OnDeactivated(*this);
  }
}

GameObject& GameObject::AddChild(std::string name) {
  auto child = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
  GameObject& ref = *child;
  AdoptChild(std::move(child), children_.size());
  // Inside a template scene_ is null, so the child becomes part of the template.
  ref.SetSceneInTree(scene_);
  // A new object has no components yet, so there is nothing to wake.
  return ref;
}

void GameObject::AdoptChild(std::unique_ptr<GameObject> child, size_t index) {
  child->parent_ = this;
  child->transform_.parent_ = &transform_;
  // The new parent may carry an older stamp. With the child at 5 and the parent at 3 the latest
  // stamp would stay 5, and a world pose cached under the old parent would still look current.
  child->transform_.Touch();
  index = std::min(index, children_.size());
  children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), std::move(child));
}

// Hands ownership to the caller, who must keep the result or the object and its subtree are freed.
// scene_ is left as it was; SetParent updates it after the object has its new place.
std::unique_ptr<GameObject> GameObject::DetachFromParent() {
  std::vector<std::unique_ptr<GameObject>>* list = nullptr;
  if (parent_) {
    list = &parent_->children_;
  } else {
    assert(scene_ && "a template root is owned by its creator and has no parent to leave");
    list = &scene_->roots_;
  }
  // From the back: unloads and destruction of fresh objects take the last ones first.
  auto rit = std::find_if(list->rbegin(), list->rend(), [this](const auto& p) { return p.get() == this; });
  assert(rit != list->rend());
  // base() lies one past the match: for a match at index 1 it points at index 2, so one step back
  // is needed.
  auto it = std::prev(rit.base());
  // Taken out before the erase, which would otherwise destroy this object.
  std::unique_ptr<GameObject> self = std::move(*it);
  list->erase(it);
  parent_ = nullptr;
  transform_.parent_ = nullptr;
  transform_.Touch();
  return self;
}

void GameObject::SetSceneInTree(Scene* scene) {
  ForEachInTree([scene](GameObject& o) { o.scene_ = scene; });
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
  if (parent == parent_ && (parent || scene_)) return;
  assert(parent != this && !(parent && parent->IsChildOf(*this)) && "a parent cannot be its own child");
  // Without a parent the object becomes a root of the scene it is already in.
  Scene* targetScene = parent ? parent->scene_ : scene_;
  assert((parent || scene_) && "a template's root cannot become a scene root");
  if (!parent && !scene_) return;

  const bool wasLiveActive = IsLive() && ActiveInHierarchy();
  // The world pose is read before detaching, because it is derived through the old parent.
  const glm::vec3 worldPos = transform_.Position();
  const glm::quat worldRot = transform_.Rotation();
  const glm::vec3 worldScale = transform_.LossyScale();

  if (World* w = GetWorld()) w->MarkStructureChanged();
  std::unique_ptr<GameObject> self = parent_ || scene_ ? DetachFromParent() : nullptr;
  if (!self) return;  // a template root cannot be handed over; assert above in debug builds
  if (parent) {
    parent->AdoptChild(std::move(self), parent->children_.size());
  } else {
    targetScene->roots_.push_back(std::move(self));
  }
  // Every object stores its own scene pointer, so the descendants need the new one as well.
  SetSceneInTree(targetScene);

  if (worldPositionStays) {
    transform_.SetPosition(worldPos);
    transform_.SetRotation(worldRot);
    const glm::vec3 parentScale = parent ? parent->transform_.LossyScale() : glm::vec3(1.0f);
    auto div = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
    // World scale 2 under a parent scale of 4 gives local scale 0.5. An axis the parent scales to
    // 0 gets 0, as no local value could restore it.
    transform_.SetLocalScale({div(worldScale.x, parentScale.x), div(worldScale.y, parentScale.y),
                              div(worldScale.z, parentScale.z)});
  }

  // Compared with the state before the move, so going from one active place to another in live
  // scenes calls neither hook.
  const bool nowLiveActive = IsLive() && ActiveInHierarchy();
  if (wasLiveActive && !nowLiveActive) {
    scene_ ? scene_->world().OnDeactivated(*this) : void();
  } else if (!wasLiveActive && nowLiveActive) {
    scene_->world().OnActivated(*this);
  }
}

int GameObject::SiblingIndex() const {
  // A template root is in no list; searching its own children cannot find it, and the result is 0.
  const auto& list = parent_ ? parent_->children_ : scene_ ? scene_->roots_ : children_;
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i].get() == this) return static_cast<int>(i);
  }
  return 0;
}

void GameObject::SetSiblingIndex(size_t index) {
  if (!parent_ && !scene_) return;
  if (World* w = GetWorld()) w->MarkStructureChanged();
  auto& list = parent_ ? parent_->children_ : scene_->roots_;
  auto it = std::find_if(list.begin(), list.end(), [this](const auto& p) { return p.get() == this; });
  std::unique_ptr<GameObject> self = std::move(*it);
  list.erase(it);
  // The index counts the list without this object: moving A to 1 in A, B, C gives B, A, C. Larger
  // values put it last.
  index = std::min(index, list.size());
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), std::move(self));
}

// The walk starts at the object itself, so an object counts as its own child.
bool GameObject::IsChildOf(const GameObject& ancestor) const {
  for (const GameObject* o = this; o; o = o->parent_) {
    if (o == &ancestor) return true;
  }
  return false;
}

GameObject* GameObject::FindChild(std::string_view name) const {
  for (const auto& child : children_) {
    if (child->name_ == name) return child.get();
  }
  return nullptr;
}

// An empty path gives this object, and empty parts are skipped, so "a//b" equals "a/b". Each step
// takes the first child with the name and does not go back to try a later one.
GameObject* GameObject::Find(std::string_view path) const {
  const GameObject* current = this;
  while (!path.empty() && current) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (part.empty()) continue;
    current = current->FindChild(part);
  }
  return const_cast<GameObject*>(current);
}

void GameObject::AttachComponent(std::unique_ptr<Component> component) {
  // The owner must be set before the world is told, since transform() and world() go through it.
  component->owner_ = this;
  Component& ref = *component;
  components_.push_back(std::move(component));
  if (IsLive()) GetWorld()->OnComponentAttached(ref);
}

}  // namespace engine
