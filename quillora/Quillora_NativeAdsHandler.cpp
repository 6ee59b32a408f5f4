/*
 * Decides once, at start, whether a native-ad panel is shown, and wires its events only when it
 * is. The holder may raise those events on another thread, so each handler posts its work to a
 * queue that Update drains. A weak handle to this object, tested both when posting and when
 * running, lets callbacks outlive the panel.
 */
#include "quillora/Quillora_NativeAdsHandler.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "platform/NativeAdHolder.h"
#include "quillora/FirebaseManager.h"
#include "quillora/Quillora.h"
#include "quillora/Quillora_AppsFlyer.h"
#include "quillora/SdkLog.h"
#include "quillora/SdkSettings.h"

namespace quillora {

using FM = FirebaseManager;

// A callback that has already locked the handle keeps the shared cell alive past this object, so
// the pointer in it is nulled.
Quillora_NativeAdsHandler::~Quillora_NativeAdsHandler() { *self_ = nullptr; }

void Quillora_NativeAdsHandler::Update() { mainThread_.Drain(); }

void Quillora_NativeAdsHandler::OnMain(std::function<void()> work) {
  std::weak_ptr<Quillora_NativeAdsHandler*> self = self_;
  mainThread_.Post([self, work = std::move(work)] {
    // Tested again as the work runs, since the handler may have gone after the posting.
    if (auto s = self.lock(); s && *s) work();
  });
}

void Quillora_NativeAdsHandler::Start() {
  // On a poor device with the SDK stopped the panel stays as it was laid out.
  if (FM::Instance().isQualityPoorAndStopSDK()) return;
  if (!nativeAdHolder) return;
  const Quillora* q = Quillora::Instance();
  if (!q) {
    // No SDK in this run (a board played without the start scene): no ads, and no SDK lines.
    nativeAdHolder->gameObject().SetActive(false);
    return;
  }
  if (!SdkSettings::Current().EnableNativeAds || q->areAdsRemoved()) {
    nativeAdHolder->gameObject().SetActive(false);
    SdkLog("NativeAds are Disabled.");
    return;
  }
  nativeAdHolder->gameObject().SetActive(true);
  std::weak_ptr<Quillora_NativeAdsHandler*> self = self_;
  auto onMain = [self](std::function<void()> work) {
    if (auto s = self.lock(); s && *s) (*s)->OnMain(std::move(work));
  };
  nativeAdHolder->OnAdPaid = [onMain](const platform::AdValue& value) {
    // The value is copied into the work, which runs after the callback's reference may have ended.
    onMain([value] {
      Quillora_AppsFlyer::Instance().trackAdmobRevenue(value, FM::AdFormats::NativeAds);
      FM::Instance().logAdmobData(FM::AdStatus::AdPaid, FM::AdFormats::NativeAds, Placeholders::Menu, "UI", value);
    });
  };
  nativeAdHolder->OnAdFailed = [onMain](const platform::AdError&) {
    onMain([] { SdkLog("Native Ad Failed to Load."); });
  };
  nativeAdHolder->OnAdLoaded = [onMain] { onMain([] { SdkLog("Native Ad Loaded."); }); };
  nativeAdHolder->OnAdClicked = [onMain] {
    onMain([] {
      SdkLog("Native Ad Clicked.");
      if (Quillora* q = Quillora::Instance()) {
        q->pauseOpenAdsTemporarily();
        // No event here tells when the player returns, so the release is asked for right after the
        // pause.
        q->enableOpenAdsWhichWereTemporarilyPaused();
      }
    });
  };
  SdkLog("NativeAds are Enabled.");
}

}  // namespace quillora
