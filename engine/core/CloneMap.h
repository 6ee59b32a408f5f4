#pragma once
// Maps the objects and components of a template to their clones while a template is instantiated,
// so that references inside the template can be pointed at the copies.

#include <unordered_map>

namespace engine {

class CloneMap {
 public:
  void Add(const void* original, void* clone) { map_[original] = clone; }

  // The clone of `original` if it was part of the cloned tree, else `original` itself (a reference
  // to something outside the template keeps pointing there).
  template <class T>
  T* Map(T* original) const {
    if (!original) return nullptr;
    auto it = map_.find(static_cast<const void*>(original));
    return it == map_.end() ? original : static_cast<T*>(it->second);
  }
  template <class T>
  void Remap(T*& ref) const {
    ref = Map(ref);
  }

 private:
  std::unordered_map<const void*, void*> map_;
};

}  // namespace engine
