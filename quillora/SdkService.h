#pragma once
// What the SDK's format managers share: one instance per run that survives every scene load (a
// second one destroys its own object), found in the loaded scenes when none has registered yet,
// and a queue that brings the networks' callbacks (which may arrive on any thread) to the main
// thread, run at the manager's next frame and dropped if it is gone by then.

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "platform/Platform.h"
#include "quillora/MainThreadQueue.h"

namespace quillora {

template <class T>
class SdkService : public engine::Component {
 public:
  // The registered instance; when none is registered, the first one found in the loaded scenes.
  static T* Instance() {
    if (registered_) return registered_;
    platform::Platform* p = platform::Platform::Current();
    if (!p) return nullptr;
    const std::vector<T*> found = p->world().template FindObjectsOfType<T>();
    return found.empty() ? nullptr : found.front();
  }

  ~SdkService() override {
    *self_ = nullptr;
    if (me_ && registered_ == me_) registered_ = nullptr;
  }

 protected:
  void Awake() override {
    // The derived object is whole from here on (and not yet in the constructor or destructor,
    // where it may not be taken for a T).
    me_ = static_cast<T*>(this);
    *self_ = me_;
    if (registered_ && registered_ != me_) {
      world().Destroy(gameObject());
      return;
    }
    registered_ = me_;
    world().DontDestroyOnLoad(gameObject());
  }
  // Derived updates call this first.
  void Update() override { mainThread_.Drain(); }

  // Runs `work` on the main thread at this manager's next frame, if it is still alive then.
  void OnMain(std::function<void()> work) {
    std::weak_ptr<T*> alive = self_;
    mainThread_.Post([alive, work = std::move(work)] {
      if (auto s = alive.lock(); s && *s) work();
    });
  }
  // A handler for the networks' events: `work` gets the manager on the main thread, if it is
  // still alive then. Safe to keep in callbacks that outlive the manager.
  std::function<void(std::function<void(T&)>)> MainThreadHandler() {
    std::weak_ptr<T*> alive = self_;
    return [alive](std::function<void(T&)> work) {
      auto s = alive.lock();
      if (!s || !*s) return;
      T* manager = *s;
      manager->OnMain([manager, work = std::move(work)] { work(*manager); });
    };
  }
  // The weak handle callbacks keep: empty until the manager wakes and once it is gone.
  std::weak_ptr<T*> Handle() const { return self_; }

 private:
  static inline T* registered_ = nullptr;
  T* me_ = nullptr;
  MainThreadQueue mainThread_;
  std::shared_ptr<T*> self_ = std::make_shared<T*>(nullptr);
};

}  // namespace quillora
