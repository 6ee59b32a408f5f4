/*
 * Picks and shows an interstitial for the facade's current placement, and keeps the AdMob unit and
 * the two MAX units loaded. A show request passes the removal, placement, session and time checks,
 * then goes to one network. That network's close event clears the unit's flag, reloads and leads
 * to the caller's callback. The availability, loading and on-screen flags are shared between the
 * load calls and the event handlers: a load is refused while they are set, so a handler must clear
 * them before it asks for a new ad. Network events do their work through OnMain.
 */
#include "quillora/InterestitialsManager.h"

#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/time/WallClock.h"
#include "platform/AdmobClient.h"
#include "platform/MaxClient.h"
#include "platform/Platform.h"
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

std::string TrueFalse(bool b) { return b ? "True" : "False"; }

// The network of a placement's interstitials: 3 the second MAX unit, 2 AdMob, else the main unit.
int NetworkOf(const Placeholder& p) { return p.Inter.Network; }

// The report forms of this format, for the facade's stored placement.
void ReportAdmob(FM::AdStatus status, const std::optional<platform::AdValue>& value = std::nullopt) {
  // The placement is read when the report is made, not when the ad was requested, so a report is
  // filed under whatever placement the facade holds at that moment. Without a facade nothing is
  // reported.
  const Quillora* q = Quillora::Instance();
  if (!q) return;
  FM::Instance().logAdmobData(status, FM::AdFormats::Interestitial, q->Placeholder_Inter, q->Inter_subPlaceholder,
                              value);
}
// Requests and failed shows are reported without ad info; clicks and paid events pass on the info
// that came with the event.
void ReportMax(FM::AdStatus status, const std::optional<platform::MaxAdInfo>& info = std::nullopt) {
  const Quillora* q = Quillora::Instance();
  if (!q) return;
  FM::Instance().logMaxAdData(status, FM::AdFormats::Interestitial, q->Placeholder_Inter, q->Inter_subPlaceholder,
                              info);
}

// Called just before each show. The matching release is in the closed and failed-to-show handlers
// of both networks, so a new way to end an ad must call ReleaseOpenAds too.
void PauseOpenAds() {
  if (Quillora* q = Quillora::Instance()) q->pauseOpenAdsTemporarily();
}
void ReleaseOpenAds() {
  if (Quillora* q = Quillora::Instance()) q->enableOpenAdsWhichWereTemporarilyPaused();
}

}  // namespace

void InterestitialsManager::Start() { RegisterMaxHandlers(); }

void InterestitialsManager::Update() {
  SdkService::Update();
  // Only AdMob's close arrives through this flag; the MAX hidden handler runs the callback itself.
  if (interAdClosed) {
    interAdClosed = false;
    // Moved out and cleared before the call, because the callback may show another ad and store a
    // new callback, which clearing afterwards would wipe.
    std::function<void()> callback = std::move(InterAdClosedCallBack);
    InterAdClosedCallBack = nullptr;
    if (callback) callback();
  }
}

// --- the show decision ------------------------------------------------------------------------

bool InterestitialsManager::ShowInterestitial(std::function<void()> interAdClosedCallback) {
  Quillora* q = Quillora::Instance();
  platform::Platform* p = platform::Platform::Current();
  if (!q || !p) return false;
  const Placeholder* record = PlaceholderReader::Instance().getPlceHolderObj(q->Placeholder_Inter);
  // A copy that outlives this call: when the main MAX unit closes, its handler reads DoubleAds and
  // Network from here to decide whether a second ad follows.
  interTemp = record ? std::optional<Placeholder>(*record) : std::nullopt;
  const std::string name(PlaceholderName(q->Placeholder_Inter));
  // With ads removed the wait for an ad is over at once, so the callback runs here although the
  // result is false. A caller must not take false to mean that its callback has not run.
  if (q->areAdsRemoved()) {
    SdkLog("No Ads to Display, they are removed.");
    if (interAdClosedCallback) interAdClosedCallback();
    return false;
  }
  if (!record) {
    SdkLog("RV Json Object is Null. Check JSON");
    return false;
  }
  if (!record->Inter.Enabled) {
    SdkLog("Inter are Disabled from Json for Placeholder: " + name);
    return false;
  }
  // The first allowed session is StartFromSession itself: with 3, session 2 is refused and logged
  // as "3/2", while session 3 passes.
  if (q->getSessionNumber() < record->Inter.StartFromSession) {
    SdkLog("Inters Cannot be Shown Due to Session Number. " + std::to_string(record->Inter.StartFromSession) + "/" +
           std::to_string(q->getSessionNumber()));
    return false;
  }
  // A null argument, as the double ad passes, leaves a callback that is already stored in place.
  if (interAdClosedCallback) InterAdClosedCallBack = std::move(interAdClosedCallback);

  // This branch sits ahead of the time check, so a double ad can follow the first one directly,
  // and placements on network 3 do not wait for it either.
  if (showDoubleAd || NetworkOf(*record) == 3) {
    // Cleared before the readiness check: otherwise a second ad that is not loaded would leave the
    // flag set and turn the next ordinary show into a double ad.
    showDoubleAd = false;
    if (!p->max().IsAdReady(AdFormat::Interstitial, q->ApplovoinInterestitialUnitIDWithoutAdmob)) {
      SdkLog("Double Ad is Not Loaded.");
      return false;
    }
    SdkLog("Showing D Ad or Showing MID 3");
    PauseOpenAds();
    p->max().ShowAd(AdFormat::Interstitial, q->ApplovoinInterestitialUnitIDWithoutAdmob, name);
    return true;
  }
  if (!q->canShowInterBecauseOfTimeCheck()) {
    SdkLog("Cannot Show Ads because of time.");
    return false;
  }
  if (NetworkOf(*record) == 2) {
    if (AdmobInterestitialAd && AdmobInterestitialAd->CanShowAd()) {
      PauseOpenAds();
      // Set before Show because the closed and failed handlers clear it; set afterwards, it could
      // stay on if one of them had already run. While it is on, loadInterestitials starts no AdMob
      // load, which would destroy the ad being shown.
      admobOnScreen_ = true;
      AdmobInterestitialAd->Show();
      return true;
    }
    const bool held = AdmobInterestitialAd != nullptr;
    // With no ad held this logs "is Null ? True or CanShowAd False"; the test of held keeps
    // CanShowAd from being called on a null pointer.
    SdkLog("Admob Inter Ad Failed to Show. is Null ? " + TrueFalse(!held) + " or CanShowAd " +
           TrueFalse(held && AdmobInterestitialAd->CanShowAd()));
    ReportAdmob(FM::AdStatus::AdFailedToShow);
    // A held interstitial that cannot be shown would keep the format from ever loading again.
    if (held) DropAdmobAd();
    // If no ad was held because a load is still in flight, AdmobAdAvailable is true and this call
    // leaves AdMob alone.
    loadInterestitials();
    return false;
  }
  if (p->max().IsAdReady(AdFormat::Interstitial, q->ApplovoinInterestitialUnitID)) {
    PauseOpenAds();
    p->max().ShowAd(AdFormat::Interstitial, q->ApplovoinInterestitialUnitID, name);
    return true;
  }
  SdkLog("Max Inter Ad Failed to Show.");
  ReportMax(FM::AdStatus::AdFailedToShow);
  loadInterestitials();
  return false;
}

// Tells only whether an ad is loaded; the Enabled, session and time rules are applied by
// ShowInterestitial. LoadNewInter starts loads when nothing is ready, but the answer is still
// false for this call.
bool InterestitialsManager::isInterestitialReadyToShow(Placeholders placeholer, bool LoadNewInter) {
  const Quillora* q = Quillora::Instance();
  platform::Platform* p = platform::Platform::Current();
  const Placeholder* record = PlaceholderReader::Instance().getPlceHolderObj(placeholer);
  interTemp = record ? std::optional<Placeholder>(*record) : std::nullopt;
  if (!record || !q || !p) return false;
  const bool ready = NetworkOf(*record) == 2
                         ? AdmobInterestitialAd && AdmobInterestitialAd->CanShowAd()
                         : p->max().IsAdReady(AdFormat::Interstitial, q->ApplovoinInterestitialUnitID);
  if (!ready && LoadNewInter) loadInterestitials();
  return ready;
}

// --- loading ----------------------------------------------------------------------------------

void InterestitialsManager::loadInterestitials() {
  Quillora* q = Quillora::Instance();
  platform::Platform* p = platform::Platform::Current();
  if (!q || !p) return;
  if (q->areAdsRemoved()) {
    SdkLog("Ads Are Removed.");
    return;
  }
  if (FM::Instance().isQualityPoorAndStopSDK()) return;
  const PlaceholderReader& reader = PlaceholderReader::Instance();
  // AdmobAdAvailable covers both a load in flight and a loaded ad, so AdMob needs no separate
  // loading flag as the MAX units do.
  if (reader.areInterAdmob && !AdmobAdAvailable && !admobOnScreen_) {
    ReportAdmob(FM::AdStatus::AdRequest);
    loadAdmobInterAd();
    SdkLog("Call Sent to Load Admob Inter 1");
  }
  // One load in flight per unit: a unit that is loading or ready is left alone.
  if (reader.areInterMax && !MaxAdAvailable && !maxLoading_) {
    // Raised before LoadAd, so that the loaded or failed handler is always the later one to write
    // it.
    maxLoading_ = true;
    p->max().LoadAd(AdFormat::Interstitial, q->ApplovoinInterestitialUnitID);
    ReportMax(FM::AdStatus::AdRequest);
    SdkLog("Call Sent to Load Max Inter 1");
  }
  if (reader.DoubleAdsEnabled && !DoubleAdAvailable && !doubleLoading_) {
    doubleLoading_ = true;
    p->max().LoadAd(AdFormat::Interstitial, q->ApplovoinInterestitialUnitIDWithoutAdmob);
    ReportMax(FM::AdStatus::AdRequest);
    SdkLog("Call Sent to Load Max Inter 2");
  }
}

// Clearing both flags is what lets the next loadInterestitials request AdMob again, so callers
// drop the ad first and load afterwards.
void InterestitialsManager::DropAdmobAd() {
  if (AdmobInterestitialAd) AdmobInterestitialAd->Destroy();
  AdmobInterestitialAd.reset();
  AdmobAdAvailable = false;
  admobOnScreen_ = false;
}

void InterestitialsManager::loadAdmobInterAd() {
  Quillora* q = Quillora::Instance();
  platform::Platform* p = platform::Platform::Current();
  if (!q || !p) return;
  if (AdmobInterestitialAd) AdmobInterestitialAd->Destroy();
  AdmobInterestitialAd.reset();
  AdmobAdAvailable = true;  // in flight: no second load meanwhile
  std::weak_ptr<InterestitialsManager*> self = Handle();
  platform::AdmobInterstitialAd::Load(
      p->admob(), q->AdmobInterID, platform::AdmobRequest{},
      [self](std::shared_ptr<platform::AdmobInterstitialAd> ad, std::optional<platform::AdError> error) {
        // The answer may come after this component has gone. An expired handle or a null pointer
        // behind it means there is nobody left to take the ad, and the answer is dropped.
        auto s = self.lock();
        if (!s || !*s) return;
        InterestitialsManager* m = *s;
        m->OnMain([m, ad, error] {
          if (!ad) {
            SdkLog("AdmobInterHandleFailedToReceiveAd event received with message: " +
                   (error ? error->message : std::string()));
            // Ends the in-flight state, so the next loadInterestitials may ask again.
            m->AdmobAdAvailable = false;
            return;
          }
          m->AdmobInterestitialAd = ad;
          SdkLog("AdmobInterHandleAdLoaded event received");
          m->AdmobAdAvailable = true;
          // The ad is stored and wired up in the same task, so a show started from a later one
          // finds the handlers in place.
          m->AttachAdmobHandlers(*ad);
        });
      });
}

void InterestitialsManager::AttachAdmobHandlers(platform::AdmobInterstitialAd& ad) {
  auto onMain = MainThreadHandler();
  ad.OnAdFullScreenContentOpened = [onMain] {
    onMain([](InterestitialsManager&) { SdkLog("AdmobInterHandleAdOpening event received"); });
  };
  ad.OnAdFullScreenContentClosed = [onMain] {
    onMain([](InterestitialsManager& m) {
      // The flags and the spent ad must go before loadInterestitials below, whose guard would
      // otherwise skip AdMob.
      m.AdmobAdAvailable = false;
      m.admobOnScreen_ = false;
      m.AdmobInterestitialAd.reset();
      SdkLog("AdmobInterHandleAdClosed event received");
      Quillora* q = Quillora::Instance();
      if (q) q->lastAdShownTime = engine::WallClock::Now();
      m.loadInterestitials();
      if (q) q->AdShowingAtTheMoment = false;
      // The caller's callback is not run here but by the next Update, after this handler has
      // reloaded and released the open ads.
      m.interAdClosed = true;
      ReleaseOpenAds();
    });
  };
  ad.OnAdImpressionRecorded = [onMain] {
    onMain([](InterestitialsManager&) { SdkLog("AdmobInterHandleAdRecorded event received"); });
  };
  ad.OnAdClicked = [onMain] {
    onMain([](InterestitialsManager&) {
      SdkLog("AdmobInterHandleAdClicked event received");
      ReportAdmob(FM::AdStatus::AdClick);
    });
  };
  ad.OnAdFullScreenContentFailed = [onMain](const platform::AdError& error) {
    onMain([error](InterestitialsManager& m) {
      SdkLog("AdmobInterHandleAdFailedToShowAd event received with error: " + error.message);
      ReleaseOpenAds();
      // The ad that failed is spent; hold on to it and the format never loads again.
      m.DropAdmobAd();
      m.loadInterestitials();
    });
  };
  ad.OnAdPaid = [onMain](const platform::AdValue& value) {
    onMain([value](InterestitialsManager&) {
      if (Quillora* q = Quillora::Instance()) {
        // The time is stamped here and again on close, so it ends up counting from the end of the
        // ad. The showing flag is raised by this paid event, not by the opening one, and lowered
        // on close.
        q->lastAdShownTime = engine::WallClock::Now();
        q->AdShowingAtTheMoment = true;
      }
      ReportAdmob(FM::AdStatus::AdPaid, value);
      Quillora_AppsFlyer::Instance().trackAdmobRevenue(value, FM::AdFormats::Interestitial);
    });
  };
}

// --- MAX events -------------------------------------------------------------------------------

void InterestitialsManager::ScheduleRetry() {
  // One retry waits at a time, however many loads failed meanwhile.
  if (retryPending_) return;
  retryPending_ = true;
  // Incremented before use: the first retry waits BackOffDelay(1), the second BackOffDelay(2).
  retryDelay = BackOffDelay(++retryAttempt);
  StartRoutine(AfterRealSeconds(retryDelay, [this] {
    // Cleared before loading, so that a failure of this very load can schedule the next retry. One
    // retry serves both MAX units, since loadInterestitials checks each unit's own flags.
    retryPending_ = false;
    loadInterestitials();
  }));
}

void InterestitialsManager::RegisterMaxHandlers() {
  platform::Platform* p = platform::Platform::Current();
  if (!p) return;
  // One set of events serves both MAX units, which is why the handlers compare the unit id before
  // they touch a flag.
  platform::MaxFormatEvents& events = p->max().Events(AdFormat::Interstitial);
  std::weak_ptr<InterestitialsManager*> self = Handle();
  // Checks the handle twice: when the event arrives, and again when the queued work runs, as the
  // component may be destroyed in between. Work is also dropped when there is no facade, so
  // handlers can take both references for granted.
  auto onMain = [self](std::function<void(InterestitialsManager&, const Quillora&)> work) {
    auto s = self.lock();
    if (!s || !*s) return;
    (*s)->OnMain([self, work = std::move(work)] {
      auto alive = self.lock();
      const Quillora* q = Quillora::Instance();
      if (alive && *alive && q) work(**alive, *q);
    });
  };
  events.OnAdLoadedEvent = [onMain](const std::string& unit, const platform::MaxAdInfo& info) {
    onMain([unit, info](InterestitialsManager& m, const Quillora& q) {
      if (unit == q.ApplovoinInterestitialUnitID) {
        m.maxLoading_ = false;
        m.MaxAdAvailable = true;
        SdkLog("Max Inter Ad Loaded 1 with Network:" + info.networkName);
      } else if (unit == q.ApplovoinInterestitialUnitIDWithoutAdmob) {
        m.doubleLoading_ = false;
        m.DoubleAdAvailable = true;
        SdkLog("Max Inter Ad Loaded 2 with Network:" + info.networkName);
      }
    });
  };
  events.OnAdLoadFailedEvent = [onMain](const std::string& unit, const platform::MaxErrorInfo& error) {
    onMain([unit, error](InterestitialsManager& m, const Quillora& q) {
      SdkLog("InterHandleFailedToReceiveAd event received with message: " + error.message);
      if (unit == q.ApplovoinInterestitialUnitID) {
        m.maxLoading_ = false;
        m.MaxAdAvailable = false;
        SdkLog("Max Inter Ad Load Failed 1");
      } else if (unit == q.ApplovoinInterestitialUnitIDWithoutAdmob) {
        m.doubleLoading_ = false;
        m.DoubleAdAvailable = false;
        SdkLog("Max Inter Ad Load Failed 2");
      }
      // The flags cleared above make the retry ask for the failed unit again; a unit that is
      // loaded or loading is not touched.
      m.ScheduleRetry();
    });
  };
  events.OnAdDisplayedEvent = [onMain](const std::string&, const platform::MaxAdInfo&) {
    onMain([](InterestitialsManager&, const Quillora&) { SdkLog("InterHandleAdOpening event received"); });
  };
  events.OnAdClickedEvent = [onMain](const std::string&, const platform::MaxAdInfo& info) {
    onMain([info](InterestitialsManager&, const Quillora&) { ReportMax(FM::AdStatus::AdClick, info); });
  };
  events.OnAdDisplayFailedEvent = [onMain](const std::string& unit, const platform::MaxErrorInfo&,
                                           const platform::MaxAdInfo&) {
    onMain([unit](InterestitialsManager& m, const Quillora& q) {
      ReleaseOpenAds();
      if (unit == q.ApplovoinInterestitialUnitID) m.MaxAdAvailable = false;
      if (unit == q.ApplovoinInterestitialUnitIDWithoutAdmob) m.DoubleAdAvailable = false;
      // The replacement waits for the back-off, unlike AdMob's failed show, which reloads at once.
      m.ScheduleRetry();
    });
  };
  events.OnAdHiddenEvent = [onMain](const std::string& unit, const platform::MaxAdInfo&) {
    onMain([unit](InterestitialsManager& m, const Quillora& q) {
      SdkLog("InterHandleAdClosed event received");
      if (Quillora* facade = Quillora::Instance()) {
        facade->lastAdShownTime = engine::WallClock::Now();
        facade->AdShowingAtTheMoment = false;
      }
      // Runs when the first ad closes, before any double ad. The second ad is shown with a null
      // callback, so the caller is not called twice for one request.
      std::function<void()> callback = std::move(m.InterAdClosedCallBack);
      m.InterAdClosedCallBack = nullptr;
      if (callback) callback();
      // Must come before the double ad below: ShowInterestitial pauses the open ads again, and a
      // later release would undo that pause.
      ReleaseOpenAds();
      const std::string name(PlaceholderName(q.Placeholder_Inter));
      if (unit == q.ApplovoinInterestitialUnitID) {
        m.MaxAdAvailable = false;
        // For example, Network 1 with DoubleAds on: the main unit closes, the second unit is
        // shown, and its own close takes the branch below and reloads both. Network 3 is excluded
        // because its placements show the second unit in the first place.
        if (m.interTemp && m.interTemp->Inter.DoubleAds && m.interTemp->Inter.Network != 3) {
          m.showDoubleAd = true;
          SdkLog("Showing Double Ads. For " + name);
          m.ShowInterestitial(nullptr);
        } else {
          SdkLog("No Double Ads Enabled." + name);
          m.loadInterestitials();
        }
      } else if (unit == q.ApplovoinInterestitialUnitIDWithoutAdmob) {
        m.DoubleAdAvailable = false;
        m.loadInterestitials();
      }
    });
  };
  events.OnAdRevenuePaidEvent = [onMain](const std::string&, const platform::MaxAdInfo& info) {
    onMain([info](InterestitialsManager&, const Quillora&) {
      FM& fm = FM::Instance();
      // Only the impression log depends on Firebase being ready to use; the paid report and the
      // AppsFlyer revenue below are sent on without this check.
      if (fm.isFirebaseOkToUse()) fm.logAdImpression(info);
      if (Quillora* facade = Quillora::Instance()) {
        facade->lastAdShownTime = engine::WallClock::Now();
        facade->AdShowingAtTheMoment = true;
      }
      ReportMax(FM::AdStatus::AdPaid, info);
      Quillora_AppsFlyer::Instance().trackMaxRevenue(info, FM::AdFormats::Interestitial);
    });
  };
  SdkLog("Max Callbacks Added.");
}

}  // namespace quillora
