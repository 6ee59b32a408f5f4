#pragma once
// The static `Instance` of a scene component: the first live component of a type claims it, and
// the registration clears itself when that component goes.
//
//   class LevelController : public Component, public InstanceRegistry<LevelController> {
//     void Awake() override { ClaimInstance(); }
//   };
//   LevelController::Instance->...

namespace engine {

template <class T>
class InstanceRegistry {
 public:
  static inline T* Instance = nullptr;

 protected:
  InstanceRegistry() = default;
  InstanceRegistry(const InstanceRegistry&) {}  // a clone does not inherit the registration
  InstanceRegistry& operator=(const InstanceRegistry&) = delete;
  ~InstanceRegistry() { ReleaseInstance(); }

  // Claims the slot unless another live component holds it; true when this one holds it now.
  bool ClaimInstance() {
    T* self = static_cast<T*>(this);
    if (Instance && Instance != self) return false;
    Instance = self;
    holds_ = true;
    return true;
  }
  void ReleaseInstance() {
    if (holds_) {
      Instance = nullptr;
      holds_ = false;
    }
  }
  bool HoldsInstance() const { return holds_; }

 private:
  bool holds_ = false;
};

}  // namespace engine
