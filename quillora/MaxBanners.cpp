/*
 * Turns show and hide requests into MAX ad view calls, and turns the network's later answers into
 * the state flags kept on Quillora. A show records the position, clears the hide mark and creates
 * a view only when the SDK is up and ads are not removed. Whether the ad is on screen is learned
 * afterwards, from the handlers that Start registers for both formats. The hide marks link the two
 * sides: a hide sets one, a show clears it, and a load that finds it set removes the view again.
 */
#include "quillora/MaxBanners.h"

#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "platform/MaxClient.h"
#include "platform/Platform.h"
#include "quillora/FirebaseManager.h"
#include "quillora/Quillora.h"
#include "quillora/Quillora_AppsFlyer.h"
#include "quillora/SdkLog.h"

namespace quillora {

using FM = FirebaseManager;
using platform::AdFormat;

namespace {

// Picks the format and its placement from the facade's current values, so an event is reported
// under the placement in force when it is handled. Requests pass no info, since no network has
// answered yet. Without a facade nothing is reported.
void Report(FM::AdStatus status, bool big, const std::optional<platform::MaxAdInfo>& info = std::nullopt) {
  const Quillora* q = Quillora::Instance();
  if (!q) return;
  if (big) {
    FM::Instance().logMaxAdData(status, FM::AdFormats::MedRect, q->Placeholder_BigBanner, q->Bigbanner_subPlaceholder,
                                info);
  } else {
    FM::Instance().logMaxAdData(status, FM::AdFormats::Banner, q->Placeholder_Banner, q->banner_subPlaceholder, info);
  }
}

// The cast carries the number over unchanged, so both enums must keep the same values in the same
// order; a position added to one must be added to the other.
platform::MaxAdViewPosition ViewPosition(MaxBannerPosition p) { return static_cast<platform::MaxAdViewPosition>(p); }

}  // namespace

// One handler set serves both formats; the flag is captured by the handlers and selects the facade
// fields they touch.
void MaxBanners::Start() {
  Subscribe(false);
  Subscribe(true);
}

void MaxBanners::Update() { SdkService::Update(); }

void MaxBanners::ShowBanner(MaxBannerPosition bannerPosition, bool canBannerBeAdaptive) {
  Quillora* q = Quillora::Instance();
  platform::Platform* p = platform::Platform::Current();
  if (!q || !p) return;
  CurrentSimpleBannerPosition = bannerPosition;
  CurrentBannerTypeIsAdaptive = canBannerBeAdaptive;
  // A mark left by an earlier hide would make the load handler destroy the view this call is about
  // to create.
  q->bannerHideCallSent = false;
  if (!q->isSDKInitialized()) {
    // The start-up shows it once the SDK is up.
    q->bannerCalledBeforeInit = true;
    SdkLog(" Calling Show Banner SDK is not Initialized. Make sure you have called init funtion.");
    return;
  }
  if (q->areAdsRemoved()) {
    SdkLog("Ads Are Removed.");
    return;
  }
  platform::MaxAdViews& views = p->maxAdViews();
  // The view is created first, since the options below are addressed to it by ad unit, and it is
  // shown only after they are set.
  views.CreateBanner(q->ApplovinBannerUnitID, ViewPosition(bannerPosition));
  if (canBannerBeAdaptive) {
    views.SetBannerExtraParameter(q->ApplovinBannerUnitID, "adaptive_banner", "true");
    SdkLog("Showing Adaptive Banner");
  } else {
    SdkLog("Showing Banner: Size Banner");
    // Opaque black behind the ad; the adaptive branch leaves the background as it is.
    views.SetBannerBackgroundColor(q->ApplovinBannerUnitID, {0.0f, 0.0f, 0.0f, 1.0f});
  }
  views.ShowBanner(q->ApplovinBannerUnitID);
  Report(FM::AdStatus::AdRequest, false);
}

// Follows the same gates as ShowBanner, but a call made before initialization is only logged, not
// remembered, so the caller has to ask again.
void MaxBanners::showBigBanner(MaxBannerPosition bigBannerPosition) {
  Quillora* q = Quillora::Instance();
  platform::Platform* p = platform::Platform::Current();
  if (!q || !p) return;
  CurrentBigBannerPosition = bigBannerPosition;
  q->bigBannerHideCallSent = false;
  if (!q->isSDKInitialized()) {
    SdkLog("SDK is not Initialized. Make sure you have called init function.");
    return;
  }
  if (q->areAdsRemoved()) {
    SdkLog("Ads are removed.");
    return;
  }
  Report(FM::AdStatus::AdRequest, true);
  p->maxAdViews().CreateMRec(q->ApplovinBigBannerUnitID, ViewPosition(bigBannerPosition));
  p->maxAdViews().ShowMRec(q->ApplovinBigBannerUnitID);
}

void MaxBanners::hideBanner() {
  Quillora* q = Quillora::Instance();
  if (!q) return;
  // Both flags change before the view is destroyed, so the facade's state is already right if
  // DestroyBanner throws. The hide mark also covers a load still under way, which the loaded
  // handler then removes.
  q->bannerHideCallSent = true;
  q->bannerBeingShown = false;
  SdkLog("Hiding BannerAds");
  try {
    if (platform::Platform* p = platform::Platform::Current()) p->maxAdViews().DestroyBanner(q->ApplovinBannerUnitID);
  } catch (const std::exception& e) {
    SdkLog(std::string("Exception while Hiding Max Banner: ") + e.what());
  }
}

void MaxBanners::hideBigBanner() {
  Quillora* q = Quillora::Instance();
  if (!q) return;
  q->bigBannerHideCallSent = true;
  q->BigbannerBeingShown = false;
  SdkLog("Hiding BigBannerAds: ");
  if (platform::Platform* p = platform::Platform::Current()) p->maxAdViews().DestroyMRec(q->ApplovinBigBannerUnitID);
}

// Registers the four event handlers of one format. Without a platform it returns with nothing
// registered, and Start does not try again.
void MaxBanners::Subscribe(bool big) {
  platform::Platform* p = platform::Platform::Current();
  if (!p) return;
  platform::MaxFormatEvents& events = p->max().Events(big ? AdFormat::MediumRectangle : AdFormat::Banner);
  // The handlers can outlive this component, so they hold a weak reference to a cell with its
  // address. An expired reference or a null cell means the component is gone, and the event is
  // dropped.
  std::weak_ptr<MaxBanners*> self = Handle();
  auto onMain = [self](std::function<void()> work) {
    if (auto s = self.lock(); s && *s) (*s)->OnMain(std::move(work));
  };
  events.OnAdLoadedEvent = [this, onMain, big](const std::string&, const platform::MaxAdInfo& info) {
    onMain([this, big, info] {
      Quillora* q = Quillora::Instance();
      if (!q) return;
      SdkLog(std::string(big ? "BigBannerHandleAdLoaded event received Network: "
                             : "BannerHandleAdLoaded event received Network: ") +
             info.networkName);
      // A reference into the facade, so the reset further down changes the facade's own flag.
      bool& hideSent = big ? q->bigBannerHideCallSent : q->bannerHideCallSent;
      if (hideSent) {
        // Hidden while it loaded: it goes at once.
        if (big) {
          hideBigBanner();
        } else {
          hideBanner();
        }
        // Must come after the hide call, which sets this same mark to true; reset earlier, it
        // would stay set and the next load would be treated as hidden too.
        hideSent = false;
      } else {
        (big ? q->BigbannerBeingShown : q->bannerBeingShown) = true;
      }
    });
  };
  events.OnAdLoadFailedEvent = [onMain, big](const std::string&, const platform::MaxErrorInfo& error) {
    onMain([big, error] {
      SdkLog(std::string(big ? "BigBannerHandleFailedToReceiveAd event received with message: "
                             : "BannerHandleFailedToReceiveAd event received with message: ") +
             error.message);
      // Only the shown flag falls; a hide mark stays as it was.
      if (Quillora* q = Quillora::Instance()) (big ? q->BigbannerBeingShown : q->bannerBeingShown) = false;
    });
  };
  events.OnAdClickedEvent = [onMain, big](const std::string&, const platform::MaxAdInfo& info) {
    onMain([big, info] {
      Quillora* q = Quillora::Instance();
      if (!q) return;
      SdkLog("BannerAd Clicked");
      // Clicking usually takes the player out of the app, and the return would otherwise count as
      // a resume that may show an app-open ad.
      q->pauseOpenAdsTemporarily();
      q->isBannerClicked = true;
      Report(FM::AdStatus::AdClick, big, info);
    });
  };
  events.OnAdRevenuePaidEvent = [onMain, big](const std::string&, const platform::MaxAdInfo& info) {
    onMain([big, info] {
      FM& fm = FM::Instance();
      // The impression and the paid report depend on Firebase being usable; the AppsFlyer revenue
      // below is sent either way.
      if (fm.isFirebaseOkToUse()) {
        fm.logAdImpression(info);
        Report(FM::AdStatus::AdPaid, big, info);
      }
      Quillora_AppsFlyer::Instance().trackMaxRevenue(info, big ? FM::AdFormats::MedRect : FM::AdFormats::Banner);
    });
  };
}

}  // namespace quillora
