#pragma once
// The components of a few kinds on a world's active objects, found in one walk of its live scenes.
// A drawn frame wants several kinds (what to draw, what smokes, what drives); asking the world
// for each kind walks the whole tree once per kind and tries a dynamic_cast on every component
// for each. This walks once, and tells a component's kinds from its concrete type, tried once
// per type and then remembered.
//
// What it finds, and in which order, is what World::FindObjectsOfType<Kind>() lists: the active
// scene, then the scene that survives loads; roots in order, an object before its children, its
// components in order; a subtree whose root is switched off is left out, and so is a component
// marked for destruction. For each found component it also keeps the first component of every
// kind on the same object: what GameObject::GetComponent<Kind>() of that object answers.
//
// Pointers are valid until the world next changes (the next frame): run it again each frame.

#include <array>
#include <cstddef>
#include <cstdint>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace engine::frontend {

template <class... Kinds>
class ComponentSweep {
 public:
  static constexpr size_t kKindCount = sizeof...(Kinds);
  static_assert(kKindCount > 0 && kKindCount <= 32, "a bit of a mask per kind");

  // Walks `world` again (a holder may name the kinds by declaration only; they are complete here).
  void Run(World& world) {
    static_assert((std::is_base_of_v<Component, Kinds> && ...), "kinds are components");
    std::apply([](auto&... lists) { (lists.clear(), ...); }, found_);
    for (auto& rows : rowOf_) rows.clear();
    objects_.clear();
    Walk(world.ActiveScene());
    Walk(world.PersistentScene());
  }

  // Every component of kind T, in the world's order.
  template <class T>
  const std::vector<T*>& All() const {
    return std::get<kIndex<T>>(found_);
  }
  // The first component of kind U on the object of All<T>()[i] (null when it has none).
  template <class T, class U>
  U* Beside(size_t i) const {
    return static_cast<U*>(objects_[rowOf_[kIndex<T>][i]][kIndex<U>]);
  }

 private:
  using Mask = uint32_t;
  using Firsts = std::array<Component*, kKindCount>;

  template <class T, size_t I = 0>
  static constexpr size_t IndexOf() {
    static_assert(I < kKindCount, "not one of the sweep's kinds");
    if constexpr (std::is_same_v<T, std::tuple_element_t<I, std::tuple<Kinds...>>>) {
      return I;
    } else {
      return IndexOf<T, I + 1>();
    }
  }
  template <class T>
  static constexpr size_t kIndex = IndexOf<T>();

  // The kinds a component of this concrete type is (it may be more than one, as a subclass).
  Mask KindsOf(const Component& c) {
    const std::type_info* type = &typeid(c);
    if (const auto known = kinds_.find(type); known != kinds_.end()) return known->second;
    Mask mask = 0;
    size_t bit = 0;
    ((mask |= (dynamic_cast<const Kinds*>(&c) ? Mask{1} << bit : 0), ++bit), ...);
    kinds_.emplace(type, mask);
    return mask;
  }

  void Walk(const Scene& scene) {
    for (size_t i = 0; i < scene.RootCount(); ++i) Visit(scene.Root(i));
  }

  void Visit(const GameObject& o) {
    if (!o.ActiveSelf()) return;
    if (o.ComponentCount() > 0) {
      // Under an object marked for destruction every component reads as destroyed, so there
      // only the object itself can tell which were marked one by one (a rare case: the mark
      // lasts until the end of the frame).
      if (o.IsDestroyed()) {
        TakeMarkedObject(o);
      } else {
        TakeObject(o);
      }
    }
    for (size_t i = 0; i < o.ChildCount(); ++i) Visit(o.Child(i));
  }

  // Files the object's components of every kind, in order, under one row of firsts (none when it
  // has no component of any kind).
  void TakeObject(const GameObject& o) {
    const auto row = static_cast<uint32_t>(objects_.size());
    Firsts& firsts = objects_.emplace_back();
    bool any = false;
    for (size_t k = 0; k < o.ComponentCount(); ++k) {
      Component& c = o.ComponentAt(k);
      const Mask mask = KindsOf(c);
      if (mask == 0 || c.IsDestroyed()) continue;
      (TakeAs<Kinds>(c, mask, row, firsts), ...);
      any = true;
    }
    if (!any) objects_.pop_back();
  }

  template <class T>
  void TakeAs(Component& c, Mask mask, uint32_t row, Firsts& firsts) {
    constexpr size_t kind = kIndex<T>;
    if (((mask >> kind) & 1U) == 0) return;
    if (!firsts[kind]) firsts[kind] = &c;
    std::get<kind>(found_).push_back(static_cast<T*>(&c));
    rowOf_[kind].push_back(row);
  }

  void TakeMarkedObject(const GameObject& o) {
    Firsts firsts{};
    size_t kind = 0;
    ((firsts[kind] = o.GetComponent<Kinds>(), ++kind), ...);
    bool any = false;
    for (Component* c : firsts) any = any || c;
    if (!any) return;
    const auto row = static_cast<uint32_t>(objects_.size());
    objects_.push_back(firsts);
    kind = 0;
    (
        [&] {
          for (Kinds* c : o.GetComponents<Kinds>()) {
            std::get<kIndex<Kinds>>(found_).push_back(c);
            rowOf_[kind].push_back(row);
          }
          ++kind;
        }(),
        ...);
  }

  std::tuple<std::vector<Kinds*>...> found_;
  std::array<std::vector<uint32_t>, kKindCount> rowOf_;  // per kind, each found one's row in objects_
  std::vector<Firsts> objects_;                          // per object with a find, its firsts
  std::unordered_map<const std::type_info*, Mask> kinds_;
};

}  // namespace engine::frontend
