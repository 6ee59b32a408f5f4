#pragma once
// A reference to an object or component that knows when its target is gone, for state kept
// across frames ("the vehicle it hit last, if it still exists").

#include <memory>

#include "engine/core/GameObject.h"

namespace engine {

template <class T>
class ObjectRef {
 public:
  ObjectRef() = default;
  // T is a GameObject or a component; the reference lives as long as its object.
  explicit ObjectRef(T* target) : target_(target) {
    if (target) lifetime_ = ObjectOf(*target).Lifetime();
  }
  // The target while its object exists (and is not marked for destruction), else null.
  T* Get() const {
    if (!target_ || lifetime_.expired()) return nullptr;
    return ObjectOf(*target_).IsDestroyed() ? nullptr : target_;
  }
  explicit operator bool() const { return Get() != nullptr; }
  T* operator->() const { return Get(); }
  void Reset() {
    target_ = nullptr;
    lifetime_.reset();
  }

 private:
  static GameObject& ObjectOf(T& t) {
    if constexpr (std::is_same_v<std::remove_const_t<T>, GameObject>) {
      return const_cast<GameObject&>(t);
    } else {
      return t.gameObject();
    }
  }
  T* target_ = nullptr;
  std::weak_ptr<const bool> lifetime_;
};

}  // namespace engine
