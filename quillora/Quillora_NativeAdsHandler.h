#pragma once
// The switch of a native-ad panel of the game's interface: when the panel starts, its holder (the
// native-ads package's) is turned off when native ads are disabled or ads were removed, and
// otherwise left on with its events heard on the main thread: a click pauses app-open ads for a
// while (the visit to the advertiser leaves the app), the payment is reported for the menu.

#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "quillora/MainThreadQueue.h"

namespace platform {
class NativeAdHolder;
}

namespace quillora {

class Quillora_NativeAdsHandler : public engine::Component {
 public:
  ~Quillora_NativeAdsHandler() override;

  platform::NativeAdHolder* nativeAdHolder = nullptr;

 protected:
  void Start() override;
  void Update() override;

 private:
  void OnMain(std::function<void()> work);

  MainThreadQueue mainThread_;
  std::shared_ptr<Quillora_NativeAdsHandler*> self_ = std::make_shared<Quillora_NativeAdsHandler*>(this);
};

}  // namespace quillora
