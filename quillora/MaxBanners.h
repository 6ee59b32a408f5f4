#pragma once
// The SDK's MAX banner and medium rectangle: shown by ad unit at a position (a banner asked for
// before the SDK is initialised is remembered and shown by the start-up), hidden by destroying
// the unit's view. Its start subscribes to both formats' events, handled on the main thread: a
// load keeps the facade's banner state (or destroys the view at once when a hide came first),
// clicks pause app-open ads, payments send "ad_impression" and are reported.

#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "quillora/BannerPositions.h"
#include "quillora/SdkService.h"

namespace quillora {

class MaxBanners : public SdkService<MaxBanners> {
  friend class SdkService<MaxBanners>;

 public:

  MaxBannerPosition CurrentSimpleBannerPosition = MaxBannerPosition::TopCenter;
  MaxBannerPosition CurrentBigBannerPosition = MaxBannerPosition::BottomLeft;
  bool CurrentBannerTypeIsAdaptive = false;

  void ShowBanner(MaxBannerPosition bannerPosition, bool canBannerBeAdaptive);
  void showBigBanner(MaxBannerPosition bigBannerPosition);
  void hideBanner();
  void hideBigBanner();

 protected:
  void Start() override;
  void Update() override;

 private:
  void Subscribe(bool big);

};

}  // namespace quillora
