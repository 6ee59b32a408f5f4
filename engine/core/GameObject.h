#pragma once
// A named node of a scene: tag, active flag, ordered children, a transform and components.
// Objects outside any scene are templates: they can be built, inspected and cloned, and their
// components get no lifecycle calls until a clone of them enters a live scene.

#include <cassert>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;
class World;

class GameObject {
 public:
  // A detached object: the root of a template.
  static std::unique_ptr<GameObject> CreateTemplate(std::string name);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) {
    tag_ = std::move(tag);
    ++tagChanges_;
  }
  // Grows with every SetTag anywhere: a lookup by tag can be kept until it moves.
  static uint64_t TagChanges() { return tagChanges_; }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }

  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const;
  void SetActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  GameObject* Parent() const { return parent_; }
  size_t ChildCount() const { return children_.size(); }
  GameObject& Child(size_t index) const { return *children_.at(index); }
  // Creates a new child at the end of the child list.
  GameObject& AddChild(std::string name);
  // Moves this object under `parent` (null: to the root of its scene). With `worldPositionStays`
  // the world pose is kept, else the local pose. A template's root cannot become a scene root.
  void SetParent(GameObject* parent, bool worldPositionStays = true);
  int SiblingIndex() const;
  void SetSiblingIndex(size_t index);
  bool IsChildOf(const GameObject& ancestor) const;

  // The direct child with this name (first one), or null.
  GameObject* FindChild(std::string_view name) const;
  // Follows a path of child names separated by '/' ("Vehicles/car_1"), or null.
  GameObject* Find(std::string_view path) const;

  template <class T, class... Args>
  T& AddComponent(Args&&... args);
  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;
  size_t ComponentCount() const { return components_.size(); }
  Component& ComponentAt(size_t index) const { return *components_.at(index); }

  Scene* GetScene() const { return scene_; }
  World* GetWorld() const;
  // Part of a scene whose objects receive lifecycle calls (not a template, not a scene that is
  // still loading in the background).
  bool IsLive() const;
  bool IsTemplate() const { return scene_ == nullptr; }
  // Grows with every object marked for destruction anywhere: an answer of IsDestroyed() that was
  // false stays false until it moves.
  static uint64_t DestroyRequests() { return destroyRequests_; }
  // Marked for destruction (it goes at the end of the frame), itself or through an ancestor.
  bool IsDestroyed() const {
    for (const GameObject* o = this; o; o = o->parent_) {
      if (o->destroyRequested_) return true;
    }
    return false;
  }
  // Expires when the object is freed; see ObjectRef.
  std::weak_ptr<const bool> Lifetime() const { return lifetime_; }

  // Calls fn(object) for this object and every descendant, parents before children.
  template <class Fn>
  void ForEachInTree(Fn&& fn);

 private:
  friend class Scene;
  friend class World;
  explicit GameObject(std::string name);

  void AttachComponent(std::unique_ptr<Component> component);
  std::unique_ptr<GameObject> DetachFromParent();
  void AdoptChild(std::unique_ptr<GameObject> child, size_t index);
  void SetSceneInTree(Scene* scene);

  std::string name_;
  std::string tag_ = "Untagged";
  static inline uint64_t tagChanges_ = 0;
  static inline uint64_t destroyRequests_ = 0;
  bool activeSelf_ = true;
  bool destroyRequested_ = false;
  Scene* scene_ = nullptr;
  GameObject* parent_ = nullptr;
  Transform transform_{*this};
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  std::shared_ptr<const bool> lifetime_ = std::make_shared<const bool>(true);
};

// --- templates -------------------------------------------------------------------------------

template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
  auto component = std::make_unique<T>(std::forward<Args>(args)...);
  T& ref = *component;
  if constexpr (std::is_copy_constructible_v<T>) {
    component->cloner_ = [](const Component& c) -> std::unique_ptr<Component> {
      return std::make_unique<T>(static_cast<const T&>(c));
    };
  }
  AttachComponent(std::move(component));
  return ref;
}

template <class T>
T* GameObject::GetComponent() const {
  for (const auto& c : components_) {
    if (c->destroyRequested_) continue;
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_) {
    if (c->destroyRequested_) continue;
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }
  return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !ActiveInHierarchy() && !IsTemplate()) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (const auto& child : children_) {
    if (!includeInactive && !child->activeSelf_) continue;
    if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  auto visit = [&](const GameObject& o, auto& self) -> void {
    for (const auto& c : o.components_) {
      if (c->destroyRequested_) continue;
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    for (const auto& child : o.children_) {
      if (includeInactive || child->activeSelf_) self(*child, self);
    }
  };
  if (includeInactive || activeSelf_) visit(*this, visit);
  return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const GameObject* o = this; o; o = o->parent_) {
    if (T* t = o->GetComponent<T>()) return t;
  }
  return nullptr;
}

template <class Fn>
void GameObject::ForEachInTree(Fn&& fn) {
  fn(*this);
  // Index loop: fn may add children (they are visited too).
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->ForEachInTree(fn);
}

}  // namespace engine
