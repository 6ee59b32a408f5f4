/*
 * Keeps at most one AdMob rewarded interstitial in hand and turns what the SDK reports into one of
 * two game callbacks. SDK callbacks post their work to mainThread_; Update drains that queue and
 * then acts on three flags: completed, failed and reload wanted. A show stores the two callbacks,
 * the close or failure handler raises the flags, and reloads go through invokeLoadAd() to
 * loadAdmobRVInter(). No load starts by itself: the first follows a call to one of those two, or a
 * show that found no ad.
 */
#include "quillora/AdmobRVInter.h"

#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "platform/AdmobClient.h"
#include "platform/Platform.h"
#include "quillora/BackOff.h"
#include "quillora/FirebaseManager.h"
#include "quillora/Quillora.h"
#include "quillora/Quillora_AppsFlyer.h"
#include "quillora/SdkLog.h"

namespace quillora {

using FM = FirebaseManager;

namespace {

// The first component to wake. It is not owned here; the destructor clears it so Instance() does
// not hand out a dead pointer.
AdmobRVInter* registered = nullptr;

// The placement names are read from Quillora at the moment of the report, not stored with the ad.
// Without a Quillora instance nothing is reported.
void Report(FM::AdStatus status, const std::optional<platform::AdValue>& value = std::nullopt) {
  const Quillora* q = Quillora::Instance();
  if (!q) return;
  FM::Instance().logAdmobData(status, FM::AdFormats::RewardedInterestitial, q->Placeholder_RVInter,
                              q->RVInter_subPlaceholder, value);
}

}  // namespace

// Before any Awake has run, the world is searched and the first match returned without being
// registered, so the search repeats until one wakes. Null means no platform or no such component.
AdmobRVInter* AdmobRVInter::Instance() {
  if (registered) return registered;
  platform::Platform* p = platform::Platform::Current();
  if (!p) return nullptr;
  const std::vector<AdmobRVInter*> found = p->world().FindObjectsOfType<AdmobRVInter>();
  return found.empty() ? nullptr : found.front();
}

// Emptying the shared cell is what disarms callbacks still held by the SDK. They test both the
// lock and the pointer, because a lock can succeed while the cell already holds null.
AdmobRVInter::~AdmobRVInter() {
  *self_ = nullptr;
  if (registered == this) registered = nullptr;
}

void AdmobRVInter::Awake() {
  if (!registered) registered = this;
}

// The liveness test runs when the work runs, not when it is posted, as the component may be
// destroyed in between.
void AdmobRVInter::OnMain(std::function<void()> work) {
  std::weak_ptr<AdmobRVInter*> self = self_;
  mainThread_.Post([self, work = std::move(work)] {
    if (auto s = self.lock(); s && *s) work();
  });
}

void AdmobRVInter::Update() {
  // Draining comes first so that flags raised by a close or failure in this batch are acted on in
  // the same frame.
  mainThread_.Drain();
  if (adCompleted) {
    adCompleted = false;
    if (rvCompletedCallBack) rvCompletedCallBack();
  }
  if (adFailed) {
    // Cleared before the call: a callback that shows again and fails at once raises adFailed anew,
    // and clearing it afterwards would lose that second failure.
    adFailed = false;
    if (rvFailedCallBack) rvFailedCallBack();
  }
  if (invokeLoadCall) {
    invokeLoadCall = false;
    invokeLoadAd();
  }
}

// True means only that Show was called; whether a reward was earned arrives later through the
// callbacks. On false the failure callback still runs, from a later pass through the flags in
// Update, so the caller need not run it too.
bool AdmobRVInter::showAdmobRVInter(Placeholders /*placeHolderName*/, std::function<void()> rewardedAdCompleted,
                                    std::function<void()> rewardedFailedCallback) {
  rvCompletedCallBack = std::move(rewardedAdCompleted);
  rvFailedCallBack = std::move(rewardedFailedCallback);
  if (rewardedInterstitialAd && rewardedInterstitialAd->CanShowAd()) {
    // A show starts with nothing earned.
    adRewarded = false;
    std::weak_ptr<AdmobRVInter*> self = self_;
    // The reward is only noted here. The game is paid when the ad closes, where adRewarded picks
    // between the two outcomes.
    rewardedInterstitialAd->Show([self] {
      if (auto s = self.lock(); s && *s) {
        AdmobRVInter* m = *s;
        m->OnMain([m] { m->adRewarded = true; });
      }
    });
    return true;
  }
  SdkLog("Admob RV Inter Failed to Show. Either it is Null of is not Able to Show. Trying to Load Again.");
  adFailed = true;
  invokeLoadCall = true;
  Report(FM::AdStatus::AdFailedToShow);
  return false;
}

bool AdmobRVInter::isRewardedIntertitialAvailable() const {
  return rewardedInterstitialAd && rewardedInterstitialAd->CanShowAd();
}

void AdmobRVInter::invokeLoadAd() {
  // One retry waits at a time, however many loads failed meanwhile.
  if (reloadPending_) return;
  reloadPending_ = true;
  // Counts from 1, so with retryAttempt at 0 the first wait is 2^1 = 2 seconds and the sixth and
  // later ones are 64. The reload after a completed show counts as well, and this class does not
  // lower the counter again.
  retryDelay = BackOffDelay(++retryAttempt);
  StartRoutine(AfterRealSeconds(retryDelay, [this] {
    // Freed before loading, so the next reload can be scheduled even when the load below returns
    // early.
    reloadPending_ = false;
    loadAdmobRVInter();
  }));
}

void AdmobRVInter::loadAdmobRVInter() {
  Quillora* q = Quillora::Instance();
  platform::Platform* p = platform::Platform::Current();
  if (!q || !p) return;
  // The flag stays set while a loaded ad waits, so calling again does not throw that ad away or
  // start a second request.
  if (FM::Instance().isQualityPoorAndStopSDK() || CurrentlyTheAdIsBeingLoaded) return;
  CurrentlyTheAdIsBeingLoaded = true;
  Report(FM::AdStatus::AdRequest);
  if (rewardedInterstitialAd) {
    rewardedInterstitialAd->Destroy();
    rewardedInterstitialAd.reset();
  }
  std::weak_ptr<AdmobRVInter*> self = self_;
  platform::AdmobRewardedInterstitialAd::Load(
      p->admob(), q->AdmobRVInterID, platform::AdmobRequest{},
      [self](std::shared_ptr<platform::AdmobRewardedInterstitialAd> ad, std::optional<platform::AdError> error) {
        auto s = self.lock();
        if (!s || !*s) return;
        AdmobRVInter* m = *s;
        // The ad and the error are captured by value because the queue runs this after the SDK's
        // callback has returned.
        m->OnMain([m, ad, error] {
          if (!ad) {
            SdkLog("rewarded interstitial ad failed to load an ad with error : " +
                   (error ? error->message : std::string()));
            m->CurrentlyTheAdIsBeingLoaded = false;
            return;
          }
          SdkLog("Rewarded interstitial ad loaded with response : " + ad->ResponseDescription());
          m->rewardedInterstitialAd = ad;
          m->AttachHandlers(*ad);
        });
      });
}

// The handlers live in the ad and may fire after the component is gone, so they hold only the weak
// handle and reach the component through the queue.
void AdmobRVInter::AttachHandlers(platform::AdmobRewardedInterstitialAd& ad) {
  std::weak_ptr<AdmobRVInter*> self = self_;
  auto onMain = [self](std::function<void(AdmobRVInter&)> work) {
    auto s = self.lock();
    if (!s || !*s) return;
    (*s)->OnMain([self, work = std::move(work)] {
      if (auto alive = self.lock(); alive && *alive) work(**alive);
    });
  };
  ad.OnAdPaid = [onMain](const platform::AdValue& value) {
    onMain([value](AdmobRVInter&) {
      // Whole currency units, the remainder dropped.
      SdkLog("Rewarded interstitial ad paid " + std::to_string(value.valueMicros / 1000000) + " " + value.currencyCode +
             ".");
      // Both receivers get the full value; only the log line is cut to whole units, where 2500000
      // micros reads as 2 and 12500 as 0.
      Quillora_AppsFlyer::Instance().trackAdmobRevenue(value, FM::AdFormats::RewardedInterestitial);
      Report(FM::AdStatus::AdPaid, value);
    });
  };
  ad.OnAdImpressionRecorded = [onMain] {
    onMain([](AdmobRVInter&) { SdkLog("Admob Rewarded interstitial ad recorded an impression."); });
  };
  ad.OnAdClicked = [onMain] {
    onMain([](AdmobRVInter&) {
      SdkLog("Rewarded interstitial ad was clicked.");
      Report(FM::AdStatus::AdClick);
    });
  };
  ad.OnAdFullScreenContentOpened = [onMain] {
    onMain([](AdmobRVInter& m) {
      // An ad on screen no longer counts as a waiting one.
      m.CurrentlyTheAdIsBeingLoaded = false;
      if (Quillora* q = Quillora::Instance()) q->pauseOpenAdsTemporarily();
    });
  };
  // Ends a show that opened. With a reward noted it raises adCompleted, otherwise adFailed, so a
  // close leads to one game callback; adRewarded has to be read before it is reset below.
  ad.OnAdFullScreenContentClosed = [onMain] {
    onMain([](AdmobRVInter& m) {
      if (Quillora* q = Quillora::Instance()) q->enableOpenAdsWhichWereTemporarilyPaused();
      SdkLog("Rewarded interstitial ad full screen content closed.");
      (m.adRewarded ? m.adCompleted : m.adFailed) = true;
      m.invokeLoadCall = true;
      m.adRewarded = false;
      m.CurrentlyTheAdIsBeingLoaded = false;
      // This runs from the queue, not inside the ad's own callback, so dropping what may be the
      // last reference does not destroy a handler while it executes.
      m.rewardedInterstitialAd.reset();
    });
  };
  ad.OnAdFullScreenContentFailed = [onMain](const platform::AdError& error) {
    onMain([error](AdmobRVInter& m) {
      m.adFailed = true;
      m.CurrentlyTheAdIsBeingLoaded = false;
      SdkLog("Rewarded interstitial ad failed to open full screen content with error : " + error.message);
      m.invokeLoadCall = true;
      m.rewardedInterstitialAd.reset();
      // The pause was raised when the ad opened; one that never opened raised none, but release
      // it anyway so a failed show never keeps app-open ads away.
      if (Quillora* q = Quillora::Instance()) q->enableOpenAdsWhichWereTemporarilyPaused();
    });
  };
}

}  // namespace quillora
