/*
 * Carries a rewarded video from load to payout on two networks. A load is requested for a network
 * that is idle, its result comes back through the main-thread queue, and a show stores the game's
 * callback and clears the earned flag. The network's reward event sets that flag; its close event
 * then leads to PayIfEarned, which hands out the callback at most once. Event handlers change this
 * shared state only on the main thread. A close or a failed show also asks for the next load.
 */
#include "quillora/RVManager.h"

#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/time/WallClock.h"
#include "platform/AdmobClient.h"
#include "platform/MaxClient.h"
#include "platform/Platform.h"
#include "quillora/AdsConfigDocument.h"
#include "quillora/BackOff.h"
#include "quillora/FirebaseManager.h"
#include "quillora/PlaceholderReader.h"
#include "quillora/Quillora.h"
#include "quillora/Quillora_AppsFlyer.h"
#include "quillora/SdkLog.h"

namespace quillora {

using FM = FirebaseManager;
using platform::AdFormat;

namespace {

// The placement is read from the facade when the report is made, so an event is filed under
// whatever placement is stored by then.
void ReportAdmob(FM::AdStatus status, const std::optional<platform::AdValue>& value = std::nullopt) {
  const Quillora* q = Quillora::Instance();
  if (!q) return;
  FM::Instance().logAdmobData(status, FM::AdFormats::RewardedVideo, q->Placeholder_RV, q->RV_subPlaceholder, value);
}
void ReportMax(FM::AdStatus status, const std::optional<platform::MaxAdInfo>& info = std::nullopt) {
  const Quillora* q = Quillora::Instance();
  if (!q) return;
  FM::Instance().logMaxAdData(status, FM::AdFormats::RewardedVideo, q->Placeholder_RV, q->RV_subPlaceholder, info);
}
void PauseOpenAds() {
  if (Quillora* q = Quillora::Instance()) q->pauseOpenAdsTemporarily();
}
void ReleaseOpenAds() {
  if (Quillora* q = Quillora::Instance()) q->enableOpenAdsWhichWereTemporarilyPaused();
}
void FullScreenAdGone() {
  if (Quillora* q = Quillora::Instance()) {
    q->lastAdShownTime = engine::WallClock::Now();
    q->AdShowingAtTheMoment = false;
  }
}
// A payment is taken as the sign that the ad is on screen: it raises the flag that
// FullScreenAdGone lowers, and both stamp the time.
void FullScreenAdPaid() {
  if (Quillora* q = Quillora::Instance()) {
    q->lastAdShownTime = engine::WallClock::Now();
    q->AdShowingAtTheMoment = true;
  }
}

}  // namespace

void RVManager::Start() { RegisterMaxHandlers(); }

void RVManager::Update() {
  // The queue is drained first, so an AdMob close heard in this drain is settled further down in
  // the same call.
  SdkService::Update();
  if (!rewardedVideoAdClosed) return;
  rewardedVideoAdClosed = false;
  if (!rewardedVideoAdCallbackAction || !rewardedVideoAdisCompleted) {
    SdkLog("Rewarded Video Ad is not completed or callback is Null.");
    // The show is over: what it did not earn is not owed to a later one.
    rewardedVideoAdCallbackAction = nullptr;
    rewardedVideoAdisCompleted = false;
    return;
  }
  PayIfEarned();
}

void RVManager::PayIfEarned() {
  // The callback is moved out and both fields are cleared before it runs. If it starts another
  // show at once, that show's callback and earned flag are not wiped afterwards.
  std::function<void()> callback = std::move(rewardedVideoAdCallbackAction);
  rewardedVideoAdCallbackAction = nullptr;
  const bool earned = rewardedVideoAdisCompleted;
  rewardedVideoAdisCompleted = false;
  if (earned && callback) callback();
}

// --- show -------------------------------------------------------------------------------------

bool RVManager::showRewardedVideoAds(std::function<void()> rewardedAdCompleted,
                                     std::function<void()> rewardedFailedCallback) {
  Quillora* q = Quillora::Instance();
  platform::Platform* p = platform::Platform::Current();
  if (!q || !p) return false;
  if (!q->isSDKInitialized()) {
    SdkLog("SDK is not Initialized. Make sure you have called init function.");
    return false;
  }
  const Placeholder* record = PlaceholderReader::Instance().getPlceHolderObj(q->Placeholder_RV);
  if (!record) {
    SdkLog("RV Json Object is Null. Check JSON");
    return false;
  }
  if (!record->RV.Enabled) {
    SdkLog("RV are Disabled from Json for Placeholder: " + std::string(PlaceholderName(q->Placeholder_RV)));
    return false;
  }
  // Network 2 is AdMob and any other value goes to MAX. There is no crossing over: with 2
  // configured and no AdMob ad ready, the call goes on to the failure path without asking MAX.
  if (record->RV.Network == 2) {
    if (rewardedVideoAd && rewardedVideoAd->CanShowAd()) {
      PauseOpenAds();
      // A show starts with nothing earned: an earlier show's reward never pays this one.
      rewardedVideoAdisCompleted = false;
      rewardedVideoAdCallbackAction = std::move(rewardedAdCompleted);
      // Set before Show, so that loads requested from now on leave the ad on screen alone; the
      // close and show-failure handlers clear it.
      admobOnScreen_ = true;
      std::weak_ptr<RVManager*> self = Handle();
      rewardedVideoAd->Show([self] {
        if (auto s = self.lock(); s && *s) {
          RVManager* m = *s;
          // The reward only marks the show as earned. The game's callback waits for the close, so
          // it does not run under the ad.
          m->OnMain([m] { m->rewardedVideoAdisCompleted = true; });
        }
      });
      return true;
    }
  } else if (p->max().IsAdReady(AdFormat::Rewarded, q->ApplovoinRewardedVideoUnitID)) {
    PauseOpenAds();
    rewardedVideoAdisCompleted = false;
    // ShowAd takes no reward callback here: the reward and the close arrive through the handlers
    // set in RegisterMaxHandlers, which find the callback in this field.
    rewardedVideoAdCallbackAction = std::move(rewardedAdCompleted);
    p->max().ShowAd(AdFormat::Rewarded, q->ApplovoinRewardedVideoUnitID, std::string(PlaceholderName(q->Placeholder_RV)));
    return true;
  }
  // Only this exit runs the failed callback; the refusals above it just return false.
  if (rewardedFailedCallback) rewardedFailedCallback();
  ReportMax(FM::AdStatus::AdFailedToShow);
  // A held ad that cannot be shown is spent: it must not keep the format from loading again.
  if (rewardedVideoAd && !admobOnScreen_) {
    rewardedVideoAd->Destroy();
    rewardedVideoAd.reset();
  }
  loadRewardedVideoAds();
  return false;
}

// Asks about the placement passed in, not the facade's stored one.
bool RVManager::isRewardedVideoAdAvailable(Placeholders placeholer, bool loadNewRV) {
  const Quillora* q = Quillora::Instance();
  platform::Platform* p = platform::Platform::Current();
  const Placeholder* record = PlaceholderReader::Instance().getPlceHolderObj(placeholer);
  const std::string name(PlaceholderName(placeholer));
  if (!record) {
    SdkLog("RV Json Object is Null. Check JSON");
    return false;
  }
  if (!record->RV.Enabled) {
    SdkLog("RV are Disabled from Json for Placeholder: " + name);
    return false;
  }
  if (!q || !p) return false;
  if (record->RV.Network == 2) {
    if (rewardedVideoAd && rewardedVideoAd->CanShowAd()) return true;
    // The load finishes later, so this call still answers false; a later call can find the ad. The
    // request covers both configured networks, not just the one asked about.
    if (loadNewRV) loadRewardedVideoAds();
    SdkLog("Admob RewardedAd is Null");
    return false;
  }
  const bool ready = p->max().IsAdReady(AdFormat::Rewarded, q->ApplovoinRewardedVideoUnitID);
  if (!ready && loadNewRV) loadRewardedVideoAds();
  return ready;
}

// --- loading ----------------------------------------------------------------------------------

void RVManager::loadRewardedVideoAds() {
  Quillora* q = Quillora::Instance();
  platform::Platform* p = platform::Platform::Current();
  if (!q || !p) return;
  // Stopping here also ends a chain of retries: without a load there is no failure event to
  // schedule the next one.
  if (FM::Instance().isQualityPoorAndStopSDK()) return;
  SdkLog("Loading Rewarded Ads.");
  const PlaceholderReader& reader = PlaceholderReader::Instance();
  // One load in flight per network, and none while an ad is held ready or on screen.
  const bool admobHeld = rewardedVideoAd && rewardedVideoAd->CanShowAd();
  // A held ad that can no longer be shown does not count as held, so it is replaced by a new load.
  if (reader.areRewardedAdmob && !admobLoading_ && !admobHeld && !admobOnScreen_) {
    ReportAdmob(FM::AdStatus::AdRequest);
    loadAdmobRewardedAds();
  }
  if (reader.areRewardedMax && !maxLoading_ && !p->max().IsAdReady(AdFormat::Rewarded, q->ApplovoinRewardedVideoUnitID)) {
    ReportMax(FM::AdStatus::AdRequest);
    // Both the loaded and the load-failed handlers must clear this flag; if one did not, MAX would
    // not be asked for a rewarded ad again.
    maxLoading_ = true;
    p->max().LoadAd(AdFormat::Rewarded, q->ApplovoinRewardedVideoUnitID);
  }
}

void RVManager::loadAdmobRewardedAds() {
  Quillora* q = Quillora::Instance();
  platform::Platform* p = platform::Platform::Current();
  if (!q || !p) return;
  // Destroy releases the network's side of the old ad; the reset alone would only drop this
  // reference.
  if (rewardedVideoAd) rewardedVideoAd->Destroy();
  rewardedVideoAd.reset();
  admobLoading_ = true;
  std::weak_ptr<RVManager*> self = Handle();
  platform::AdmobRewardedAd::Load(
      p->admob(), q->AdmobRVideoID, platform::AdmobRequest{},
      [self](std::shared_ptr<platform::AdmobRewardedAd> ad, std::optional<platform::AdError> error) {
        auto s = self.lock();
        if (!s || !*s) return;
        RVManager* m = *s;
        // The ad and the error are captured by value, so the ad stays alive while the work waits
        // in the queue.
        m->OnMain([m, ad, error] {
          // Cleared before the outcome is looked at, so a failed load does not block the next one.
          m->admobLoading_ = false;
          SdkLog("Loading RewardedVideoAd");
          // An AdMob failure starts no timer. The next attempt comes with a later
          // loadRewardedVideoAds call, such as the one a MAX retry makes.
          if (!ad) {
            SdkLog("HandleRewardedAdFailedToLoad event received with message: " + (error ? error->message : std::string()));
            return;
          }
          m->rewardedVideoAd = ad;
          SdkLog("HandleRewardedVideoAdLoaded event received with Network Admob.");
          m->AttachAdmobHandlers(*ad);
        });
      });
}

// These handlers belong to one ad object, so each newly loaded ad needs them attached, unlike the
// MAX events, which are set once for the format.
void RVManager::AttachAdmobHandlers(platform::AdmobRewardedAd& ad) {
  auto onMain = MainThreadHandler();
  ad.OnAdFullScreenContentOpened = [onMain] {
    onMain([](RVManager&) { SdkLog("HandleRewardedAdOpening event received for RV"); });
  };
  ad.OnAdFullScreenContentClosed = [onMain] {
    onMain([](RVManager& m) {
      SdkLog("HandleRewardedVideoAdClosed event received");
      // The on-screen flag and the spent ad must go before the load below, which would otherwise
      // skip AdMob.
      m.admobOnScreen_ = false;
      m.rewardedVideoAd.reset();
      FullScreenAdGone();
      m.loadRewardedVideoAds();
      // Only flagged here; Update pays or discards the reward after the queue has been drained.
      m.rewardedVideoAdClosed = true;
      ReleaseOpenAds();
    });
  };
  ad.OnAdImpressionRecorded = [onMain] {
    onMain([](RVManager&) { SdkLog("HandleRewardedVideoAdImpressionRecorded event received"); });
  };
  ad.OnAdClicked = [onMain] {
    onMain([](RVManager&) {
      SdkLog("HandleRewardedVideoAdClicked event received");
      ReportAdmob(FM::AdStatus::AdClick);
    });
  };
  ad.OnAdFullScreenContentFailed = [onMain](const platform::AdError& error) {
    onMain([error](RVManager& m) {
      SdkLog("HandleRewardedAdFailedToShow event received with message: " + error.message);
      // The show is over: app-open ads may come again, nothing is owed, and the spent ad goes.
      ReleaseOpenAds();
      m.rewardedVideoAdCallbackAction = nullptr;
      m.rewardedVideoAdisCompleted = false;
      // As after a close, this has to come before the load, or AdMob would be passed over.
      m.admobOnScreen_ = false;
      m.rewardedVideoAd.reset();
      m.loadRewardedVideoAds();
    });
  };
  ad.OnAdPaid = [onMain](const platform::AdValue& value) {
    onMain([value](RVManager&) {
      SdkLog("Admob Ad Paid.");
      FullScreenAdPaid();
      ReportAdmob(FM::AdStatus::AdPaid, value);
      Quillora_AppsFlyer::Instance().trackAdmobRevenue(value, FM::AdFormats::RewardedVideo);
    });
  };
}

// --- MAX events -------------------------------------------------------------------------------

void RVManager::ScheduleRetry() {
  // One retry waits at a time, however many loads failed meanwhile.
  if (retryPending_) return;
  // With three failures during one wait, the first sets the delay and the other two return above
  // without raising the attempt count.
  retryPending_ = true;
  // The count is raised before use, so the first failure asks for the delay of attempt 1, not 0.
  retryDelay = BackOffDelay(++retryAttempt);
  StartRoutine(AfterRealSeconds(retryDelay, [this] {
    // Cleared before the load, so that a failure of this very load can schedule the next retry.
    retryPending_ = false;
    loadRewardedVideoAds();
  }));
}

// The events belong to the MAX client and can outlast this manager, hence handlers that hold it
// weakly. Each one is assigned, not added to a list.
void RVManager::RegisterMaxHandlers() {
  platform::Platform* p = platform::Platform::Current();
  if (!p) return;
  platform::MaxFormatEvents& events = p->max().Events(AdFormat::Rewarded);
  auto onMain = MainThreadHandler();
  events.OnAdLoadedEvent = [onMain](const std::string&, const platform::MaxAdInfo& info) {
    onMain([info](RVManager& m) {
      m.maxLoading_ = false;
      SdkLog("HandleRewardedVideoAdLoaded event received with Network:" + info.networkName);
    });
  };
  events.OnAdLoadFailedEvent = [onMain](const std::string&, const platform::MaxErrorInfo&) {
    onMain([](RVManager& m) {
      m.maxLoading_ = false;
      SdkLog("HandleRewardedAdFailedToLoad event received");
      m.ScheduleRetry();
    });
  };
  events.OnAdReceivedRewardEvent = [onMain](const std::string&, const platform::MaxAdInfo&) {
    onMain([](RVManager& m) { m.rewardedVideoAdisCompleted = true; });
  };
  events.OnAdHiddenEvent = [onMain](const std::string&, const platform::MaxAdInfo&) {
    onMain([](RVManager& m) {
      SdkLog("HandleRewardedVideoAdClosed event received");
      FullScreenAdGone();
      m.loadRewardedVideoAds();
      // Paid directly, without the flag AdMob uses. The reward event passes through the same
      // queue, so one posted before the close has already marked the show as earned.
      m.PayIfEarned();
      ReleaseOpenAds();
    });
  };
  events.OnAdDisplayFailedEvent = [onMain](const std::string&, const platform::MaxErrorInfo&,
                                           const platform::MaxAdInfo&) {
    onMain([](RVManager& m) {
      ReleaseOpenAds();
      SdkLog("OnRewardedAdFailedToDisplayEvent");
      // Nothing was watched, so the callback is dropped unrun and cannot be paid by a later show.
      m.rewardedVideoAdCallbackAction = nullptr;
      m.rewardedVideoAdisCompleted = false;
      m.loadRewardedVideoAds();
    });
  };
  events.OnAdClickedEvent = [onMain](const std::string&, const platform::MaxAdInfo& info) {
    onMain([info](RVManager&) { ReportMax(FM::AdStatus::AdClick, info); });
  };
  events.OnAdRevenuePaidEvent = [onMain](const std::string&, const platform::MaxAdInfo& info) {
    onMain([info](RVManager&) {
      FM& fm = FM::Instance();
      // Only the impression log depends on Firebase being usable; the attribution and status
      // reports are made either way.
      if (fm.isFirebaseOkToUse()) fm.logAdImpression(info);
      FullScreenAdPaid();
      Quillora_AppsFlyer::Instance().trackMaxRevenue(info, FM::AdFormats::RewardedVideo);
      ReportMax(FM::AdStatus::AdPaid, info);
    });
  };
}

}  // namespace quillora
