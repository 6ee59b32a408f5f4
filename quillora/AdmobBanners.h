#pragma once
// The SDK's AdMob banner and medium rectangle: every show makes a new view (the previous one is
// let go first), a collapsible banner asks for its collapse direction by its position, and the
// views' events (handled on the main thread) keep the facade's banner state: shown when loaded,
// destroyed at once when a hide came before the load finished. Clicks pause app-open ads (the
// visit to the advertiser leaves the app); requests, clicks and payments are reported.

#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "platform/AdmobAdSize.h"
#include "quillora/BannerPositions.h"
#include "quillora/SdkService.h"

namespace platform {
class AdmobBannerView;
}

namespace quillora {

class AdmobBanners : public SdkService<AdmobBanners> {
  friend class SdkService<AdmobBanners>;

 public:

  std::shared_ptr<platform::AdmobBannerView> SimplebannerView;
  std::shared_ptr<platform::AdmobBannerView> BigBannerView;
  bool AreExpandableBanner = false;  // read from the SDK settings at each show
  platform::AdmobAdRequest SimpleBannerRequest, BigBannerRequest;
  platform::AdmobAdSize CurrentSimpleBannerSize = platform::AdmobAdSize::Banner();
  AdmobBannerPosition CurrentSimpleBannerPosition = AdmobBannerPosition::Bottom;
  AdmobBannerPosition CurrentBigBannerPosition = AdmobBannerPosition::BottomLeft;
  bool isCurrentoverRideFirebaseSize = false;

  void ShowBanner(platform::AdmobAdSize adSize, AdmobBannerPosition bannerPosition, bool CanBannerBeCollapseAble,
                  bool CanBannerBeAdaptive);
  void showBigBanner(AdmobBannerPosition bigBannerPosition);
  void hideBanner();
  void hideBigBanner();

 protected:
  void Update() override;

 private:
  // The view's events, each run on the main thread and only while `view` is still the current one.
  void Subscribe(const std::shared_ptr<platform::AdmobBannerView>& view, bool big);

};

}  // namespace quillora
