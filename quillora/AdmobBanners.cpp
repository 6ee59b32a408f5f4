/*
 * Creates, replaces and destroys two separate ad views, a banner and a medium rectangle, and turns
 * their events into facade state and reports. A show drops the old view, builds a new one,
 * subscribes to it, starts the load and then reports the request; a hide destroys the view and
 * marks the facade. Each event is queued for the main thread and checked against the current view
 * before it acts. The facade holds the ad ids, placeholders and hide flags, so without it shows
 * and hides do nothing.
 */
#include "quillora/AdmobBanners.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "platform/AdmobBannerView.h"
#include "platform/Platform.h"
#include "quillora/FirebaseManager.h"
#include "quillora/Quillora.h"
#include "quillora/Quillora_AppsFlyer.h"
#include "quillora/SdkLog.h"
#include "quillora/SdkSettings.h"

namespace quillora {

using FM = FirebaseManager;

namespace {

// An amount as the SDK prints it: single precision, shortest text ("0.0015").
std::string AmountText(int64_t micros) {
  // 1500 micros give "0.0015". %g keeps six significant digits, so 1234567 micros give "1.23457".
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(static_cast<float>(micros) / 1000000.0f));
  return buf;
}

// Placeholders are read from the facade at the moment of reporting, so a change made after the
// show applies to later clicks and payments. Without a facade nothing is reported.
void Report(FM::AdStatus status, bool big, const std::optional<platform::AdValue>& value = std::nullopt) {
  const Quillora* q = Quillora::Instance();
  if (!q) return;
  if (big) {
    FM::Instance().logAdmobData(status, FM::AdFormats::MedRect, q->Placeholder_BigBanner, q->Bigbanner_subPlaceholder,
                                value);
  } else {
    FM::Instance().logAdmobData(status, FM::AdFormats::Banner, q->Placeholder_Banner, q->banner_subPlaceholder, value);
  }
}

// The cast relies on both enums giving each position the same number; reordering one of them would
// move the banners.
platform::AdmobAdPosition ViewPosition(AdmobBannerPosition p) { return static_cast<platform::AdmobAdPosition>(p); }

}  // namespace

void AdmobBanners::Update() { SdkService::Update(); }

void AdmobBanners::ShowBanner(platform::AdmobAdSize adSize, AdmobBannerPosition bannerPosition,
                              bool CanBannerBeCollapseAble, bool CanBannerBeAdaptive) {
  Quillora* q = Quillora::Instance();
  platform::Platform* p = platform::Platform::Current();
  if (!q || !p) return;
  // Clears the mark of an earlier hide; left set, it would make the loaded handler take the new
  // banner down at once.
  q->bannerHideCallSent = false;
  // The choices are recorded before the check for removed ads, so they are kept even when no view
  // is made.
  CurrentSimpleBannerSize = adSize;
  CurrentSimpleBannerPosition = bannerPosition;
  isCurrentoverRideFirebaseSize = CanBannerBeAdaptive;
  if (q->areAdsRemoved()) {
    SdkLog("Ads Are Removed.");
    return;
  }
  platform::AdmobAdSize size = adSize;
  if (CanBannerBeAdaptive) {
    // The adaptive size replaces adSize for this view only; CurrentSimpleBannerSize still holds
    // what the caller asked for.
    size = platform::AdmobAdSize::CurrentOrientationAnchoredAdaptive(platform::AdmobAdSize::FullWidth);
    SdkLog("Showing Adaptive Banner");
  } else {
    SdkLog("Showing Custom Size Banner");
  }
  // Never reused: a show always replaces the view on screen.
  if (SimplebannerView) {
    SimplebannerView->Destroy();
    SimplebannerView.reset();
  }
  SimplebannerView = std::make_shared<platform::AdmobBannerView>(*p, q->AdmobBannerID, size, ViewPosition(bannerPosition));
  SimpleBannerRequest = platform::AdmobAdRequest{};
  AreExpandableBanner = SdkSettings::Current().AreExpandableBanner;
  // Both the caller and the SDK settings must allow collapsing. Otherwise the request goes out
  // without the extra, as it does for a centred banner.
  if (CanBannerBeCollapseAble && AreExpandableBanner) {
    SdkLog("Banners are Collapseable");
    switch (bannerPosition) {
      case AdmobBannerPosition::Top:
      case AdmobBannerPosition::TopLeft:
      case AdmobBannerPosition::TopRight: SimpleBannerRequest.extras["collapsible"] = "top"; break;
      case AdmobBannerPosition::Bottom:
      case AdmobBannerPosition::BottomLeft:
      case AdmobBannerPosition::BottomRight: SimpleBannerRequest.extras["collapsible"] = "bottom"; break;
      case AdmobBannerPosition::Center: break;  // a centred banner has no edge to collapse to
    }
  }
  // Subscribed before the load starts, so that no event of this view can come before its handlers
  // are set.
  Subscribe(SimplebannerView, false);
  SimplebannerView->LoadAd(SimpleBannerRequest);
  Report(FM::AdStatus::AdRequest, false);
}

void AdmobBanners::showBigBanner(AdmobBannerPosition bigBannerPosition) {
  Quillora* q = Quillora::Instance();
  platform::Platform* p = platform::Platform::Current();
  if (!q || !p) return;
  CurrentBigBannerPosition = bigBannerPosition;
  q->bigBannerHideCallSent = false;
  if (q->areAdsRemoved()) {
    SdkLog("Ads are removed.");
    return;
  }
  // Replaced like the simple banner, but the size is fixed and the request carries no extras.
  if (BigBannerView) {
    BigBannerView->Destroy();
    BigBannerView.reset();
  }
  BigBannerView = std::make_shared<platform::AdmobBannerView>(*p, q->AdmobBigBannerID,
                                                              platform::AdmobAdSize::MediumRectangle(),
                                                              ViewPosition(bigBannerPosition));
  BigBannerRequest = platform::AdmobAdRequest{};
  Subscribe(BigBannerView, true);
  BigBannerView->LoadAd(BigBannerRequest);
  Report(FM::AdStatus::AdRequest, true);
}

void AdmobBanners::hideBanner() {
  Quillora* q = Quillora::Instance();
  if (!q) return;
  // The flags are set even when there is no view to destroy; the next show clears the hide mark
  // again.
  q->bannerHideCallSent = true;
  q->bannerBeingShown = false;
  if (SimplebannerView) {
    SimplebannerView->Destroy();
    SimplebannerView.reset();
    SdkLog("Hiding BannerAds");
  }
}

void AdmobBanners::hideBigBanner() {
  Quillora* q = Quillora::Instance();
  if (!q) return;
  q->bigBannerHideCallSent = true;
  q->BigbannerBeingShown = false;
  if (BigBannerView) {
    BigBannerView->Destroy();
    BigBannerView.reset();
    SdkLog("Hiding BigBannerAds: ");
  }
}

void AdmobBanners::Subscribe(const std::shared_ptr<platform::AdmobBannerView>& view, bool big) {
  // The handlers are stored in the view itself, so a shared pointer captured in them would keep
  // the view alive for good.
  std::weak_ptr<platform::AdmobBannerView> weak = view;
  // Work for the main thread that still applies only if this view is the one on screen: events of
  // a replaced view that were already on their way are dropped with it.
  auto onMain = [this, weak, big](std::function<void()> work) {
    OnMain([this, weak, big, work = std::move(work)] {
      auto v = weak.lock();
      // Checked when the work runs, not when it is queued. If view A is replaced by B while A's
      // event waits, either A is gone and the lock fails, or A differs from B; both drop the
      // event. Holding v also keeps the view alive while the work runs, even if that work hides
      // the banner.
      if (!v || v != (big ? BigBannerView : SimplebannerView)) return;
      work();
    });
  };
  view->OnBannerAdLoaded = [this, onMain, big] {
    onMain([this, big] {
      Quillora* q = Quillora::Instance();
      if (!q) return;
      if (big) SdkLog("BigBannerHandleAdLoaded event received Network: AB");
      // A reference, because the flag is both tested and cleared below, on whichever banner this
      // event belongs to.
      bool& hideSent = big ? q->bigBannerHideCallSent : q->bannerHideCallSent;
      if (hideSent) {
        // Hidden while it loaded: it goes at once.
        if (big) {
          hideBigBanner();
        } else {
          hideBanner();
        }
        // Cleared after the hide, since hideBanner and hideBigBanner set the same flag to true.
        hideSent = false;
      } else {
        (big ? q->BigbannerBeingShown : q->bannerBeingShown) = true;
      }
    });
  };
  view->OnBannerAdLoadFailed = [onMain, big](const platform::AdError& error) {
    // The error is captured by copy because the work runs after this handler may have returned. A
    // failure is only logged: the view stays and no new load is started.
    onMain([big, error] {
      SdkLog(std::string(big ? "BigBannerHandleFailedToReceiveAd event received with message: "
                             : "BannerHandleFailedToReceiveAd event received with message: ") +
             error.message);
    });
  };
  view->OnAdFullScreenContentOpened = [onMain, big] {
    onMain([big] {
      Quillora* q = Quillora::Instance();
      if (!q) return;
      if (big) SdkLog("BigBannerHandleAdOpened event received");
      SdkLog("BannerAd Clicked");
      q->pauseOpenAdsTemporarily();
      q->isBannerClicked = true;
      Report(FM::AdStatus::AdClick, big);
    });
  };
  view->OnAdFullScreenContentClosed = [onMain] { onMain([] { SdkLog("BannerHandleAdClosed event received"); }); };
  view->OnAdPaid = [onMain, big](const platform::AdValue& value) {
    // The paid value is copied for the same reason, and both AppsFlyer and the report receive it
    // in micros; the amount text serves the log alone.
    onMain([big, value] {
      const std::string amount = AmountText(value.valueMicros);
      if (big) {
        Quillora_AppsFlyer::Instance().trackAdmobRevenue(value, FM::AdFormats::MedRect);
        SdkLog("onBigBannerAdPaid " + amount + " " + value.currencyCode);
        Report(FM::AdStatus::AdPaid, true, value);
      } else {
        SdkLog("onBannerAdPaid " + amount + " " + value.currencyCode);
        Quillora_AppsFlyer::Instance().trackAdmobRevenue(value, FM::AdFormats::Banner);
        Report(FM::AdStatus::AdPaid, false, value);
        SdkLog("BannerHandleAdLoaded event received Network: AB");
      }
    });
  };
}

}  // namespace quillora
