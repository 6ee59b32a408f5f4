/*
 * Brings up the ad networks at start-up, shows an app-open ad over the splash or moves on to the
 * main menu, and later shows such ads when the app regains focus. Network callbacks do not act
 * directly: they post work to mainThread_, which Update drains. That work mostly raises flags
 * (ShowOpenAd, shouldSetMainMenu, loadOpenAdsForPreloading), which Update consumes in the same
 * frame. A timed wait bounds the splash, so a network that never answers still leads to the menu.
 * MAX is initialized before AdMob when both are enabled, and the other ad formats are requested
 * once per network after that.
 */
#include "quillora/OpenAdsManager.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "platform/Platform.h"
#include "quillora/AdData.h"
#include "quillora/AdRevenue.h"
#include "quillora/AdmobRVInter.h"
#include "quillora/FirebaseManager.h"
#include "quillora/InterestitialsManager.h"
#include "quillora/PlaceholderReader.h"
#include "quillora/Quillora.h"
#include "quillora/Quillora_AppsFlyer.h"
#include "quillora/RVManager.h"
#include "quillora/SdkLog.h"
#include "quillora/SdkSettings.h"

namespace quillora {
namespace {

// The instance in charge, and the world in which Instance() searches when none is registered.
OpenAdsManager* registered = nullptr;
engine::World* lastWorld = nullptr;

using FM = FirebaseManager;
using platform::AdFormat;

const char* TrueFalse(bool b) { return b ? "True" : "False"; }

// A float as the SDK prints it: the shortest text that reads back ("7", "7.5").
std::string FloatText(double v) {
  // Six significant digits are kept, so 1234.5678 becomes "1234.57"; the text is used for log
  // lines only. The longest result, such as "-1.23457e+308", fits the buffer easily.
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

// An open ad's revenue record for the buffer kept until the main menu is up; the caller adds the
// network's data.
AdData PaidOpenAd(Placeholders placeholder) {
  AdData data;
  data.AdStatus = FM::AdStatus::AdPaid;
  data.AdFormat = FM::AdFormats::OpenAd;
  data.PlaceholderName = placeholder;
  data.SubPlaceholder = "OpenAd";
  return data;
}

}  // namespace

// Emptying the shared cell first tells every callback that still holds a reference to it that the
// component is gone.
OpenAdsManager::~OpenAdsManager() {
  *self_ = nullptr;
  if (registered == this) registered = nullptr;
  // With nothing registered, Instance() now returns null instead of searching a world that may no
  // longer exist.
  lastWorld = nullptr;
}

OpenAdsManager* OpenAdsManager::Instance() {
  if (registered) return registered;
  if (!lastWorld) return nullptr;
  OpenAdsManager* found = lastWorld->FindObjectOfType<OpenAdsManager>(true);
  // Only a live object is registered and allowed to run Update; one that is not live is still
  // returned, but the next call searches again.
  if (found && found->gameObject().IsLive()) {
    registered = found;
    found->holdsInstance_ = true;
  }
  return found;
}

void OpenAdsManager::Awake() {
  lastWorld = &world();
  // A second copy removes its own object. Its holdsInstance_ stays false, so its Update does
  // nothing until it is gone.
  if (registered && registered != this) {
    world().Destroy(gameObject());
    return;
  }
  registered = this;
  holdsInstance_ = true;
  world().DontDestroyOnLoad(gameObject());
}

void OpenAdsManager::Log(std::string_view msg) const { SdkLog("OpenAdsManager: " + std::string(msg)); }

// Separates start-up from later play: the event handlers ask for the menu only while the splash is
// the active scene.
bool OpenAdsManager::InSplash() const {
  const Quillora* q = Quillora::Instance();
  return q && q->currentActiveSceneName == q->SplashSceneName;
}

// The value 1 selects MAX and anything else selects AdMob, including the 0 returned when the
// placement is missing.
int OpenAdsManager::OpenAdNetwork() const {
  const Placeholder* p = PlaceholderReader::Instance().getPlceHolderObj(PlaceholderReader::Instance().OpenAdPlaceHolder);
  return p ? p->OpenAd.Network : 0;
}

void OpenAdsManager::SetCover(bool shown) const {
  if (Quillora* q = Quillora::Instance(); q && q->OpenAdBG) q->OpenAdBG->SetActive(shown);
}

void OpenAdsManager::Update() {
  if (!holdsInstance_) return;
  // Drained first, so flags raised by network callbacks are acted on in this same frame.
  mainThread_.Drain();
  Quillora* q = Quillora::Instance();
  if (StartOpenAdLogic) {
    Log("StartOpenAdLogic Started.");
    StartOpenAdLogic = false;
    // Offline, the menu is requested at once and opens further down in this same call; the
    // networks are still initialized, in case the connection comes back.
    if (!q || !q->checkForInternetOnly()) {
      Log("Fail Safe for OpenAds No Internet.");
      menuCallingPlace = "FailSafeOpenAds";
      shouldSetMainMenu = true;
    }
    // The wait starts before initialization, so it also covers a network that never reports back.
    StartMaxWait();
    InitMaxSDK();
  }
  // mainMenuSet allows one switch per run. Later requests still raise shouldSetMainMenu, but
  // nothing acts on them.
  if (shouldSetMainMenu && !mainMenuSet) {
    shouldSetMainMenu = false;
    if (q) q->setMainmenuScene(menuCallingPlace);
    mainMenuSet = true;
    // The networks may have come up before the menu or may still be starting; the per-network
    // marks in loadIntersAndRVs keep this call from repeating loads already requested.
    if (FM::Instance().shouldShowOpenAdsOnStartUpBasedOnSessionNumber()) loadIntersAndRVs();
  }
  if (ShowOpenAd) {
    // Cleared before the call, so a request raised while it runs is kept for the next frame.
    ShowOpenAd = false;
    showOpenAds();
  }
  if (loadOpenAdsForPreloading) {
    loadOpenAdsForPreloading = false;
    LoadOpenAds(false);
  }
}

// Only records the request; Update performs the switch. The label tells setMainmenuScene who
// asked.
void OpenAdsManager::RequestSwitch(const std::string& label) {
  menuCallingPlace = label;
  shouldSetMainMenu = true;
  // The delayed request leaves the wait running; if the splash has been left when it elapses, the
  // routine ends without effect.
  if (label != "DelayedLoadMenu") StopMaxWait();
}

void OpenAdsManager::StartMaxWait() {
  // Stopping a running wait first keeps at most one alive.
  StopMaxWait();
  const float seconds = SdkSettings::Current().maxWaitToShowOpenAd;
  maxWait_ = StartRoutine(MaxWaitToSwitchScenes(seconds));
}

void OpenAdsManager::StopMaxWait() {
  if (maxWait_.Valid()) StopRoutine(maxWait_);
  maxWait_ = {};
}

engine::Routine OpenAdsManager::MaxWaitToSwitchScenes(float seconds) {
  co_await engine::WaitSeconds{seconds};
  // Cleared before RequestSwitch, which calls StopMaxWait for this label: with the handle still
  // valid, the routine would stop itself while running.
  maxWait_ = {};
  if (!InSplash()) co_return;
  Log("Scene Switched after Waiting for Ad. " + FloatText(seconds) + "S");
  // An ad that finishes loading after this point is late: the next showOpenAds sees the mark and
  // drops that show, so the ad does not cover the menu.
  TimerOverForOpenAdToShow = true;
  RequestSwitch("MaxWaitToSwitchScenes");
  SendStartDuration();
}

engine::Routine OpenAdsManager::DelayedLoadMenu() {
  co_await engine::WaitSeconds{0.1};
  // Frees the handle that OnNetworkReadyForOpenAd tests to avoid starting a second delay.
  delayedLoadMenu_ = {};
  RequestSwitch("DelayedLoadMenu");
}

// Runs at whichever comes first: the first show attempt, the end of the wait, or a skipped launch
// ad. logOnce drops the rest.
void OpenAdsManager::SendStartDuration() {
  if (logOnce) return;
  logOnce = true;
  const Quillora* q = Quillora::Instance();
  const auto since = q ? engine::WallClock::Now() - q->SDKStartTime : std::chrono::seconds(0);
  // Fractions are cut off, so 4.9 seconds is reported as 4; without a facade the value is 0.
  const auto seconds = static_cast<int32_t>(std::chrono::duration_cast<std::chrono::seconds>(since).count());
  FM::Instance().logEventWithIntValueParameter("SDKStartTime", "Seconds", seconds);
  Log("SDK Start Time is " + std::to_string(seconds));
}

// --- network initialisation -------------------------------------------------------------

void OpenAdsManager::InitMaxSDK() {
  Log("Call sent to Start Ad SDKs.");
  PlaceholderReader& reader = PlaceholderReader::Instance();
  if (const Placeholder* rv = reader.getPlceHolderObj(reader.RVInterPlaceholder);
      rv && rv->RVInter.Enabled && rv->RVInter.Network == 2) {
    if (Quillora* q = Quillora::Instance()) q->enabelRVInterAds();
  }
  platform::Platform* p = platform::Platform::Current();
  // AdMob starts from here only when MAX is disabled, already up or without a platform. Otherwise
  // it waits for OnMaxInitialized, so the two networks come up one after the other.
  if (!reader.isMaxEnabled || MaxSDKInitted || !p) {
    if (reader.isAdmobEnabled) InitAdmobSDK();
    Log("There is No Ad Enabled for Max therefore not initializing Max SDK.");
    return;
  }
  platform::MaxClient& max = p->max();
  std::weak_ptr<OpenAdsManager*> self = self_;
  // Checked twice: before the queue of a component that may be gone is touched, and again when the
  // job runs, because an earlier job in the same drained batch could have destroyed the component.
  max.OnSdkInitializedEvent = [this, self](const platform::MaxSdkConfiguration&) {
    if (auto s = self.lock(); s && *s) mainThread_.Post([this, self] {
      if (auto s2 = self.lock(); s2 && *s2) OnMaxInitialized();
    });
  };
  // What the consent library answered, not a blanket yes.
  max.SetHasUserConsent(p->consent().CanRequestAds());
  // The user id is the attribution client's id of this install.
  max.SetUserId(p->attribution().GetAppsFlyerId());
  // Comes last: the handler has to be in place before initialization can report, and consent and
  // user id have to be known when the SDK starts.
  max.InitializeSdk();
  Log("Call sent to Init MAX SDKs.");
}

void OpenAdsManager::OnMaxInitialized() {
  platform::Platform* p = platform::Platform::Current();
  if (!p) return;
  // Registered before anything is loaded; the open ad may be requested a few lines below, and its
  // result arrives through these handlers.
  RegisterMaxAppOpenHandlers();
  if (SdkSettings::Current().isTestModeEnabled) {
    p->max().ShowMediationDebugger();
  } else {
    p->max().SetCreativeDebuggerEnabled(false);
  }
  // Set before the loads below, since loadIntersAndRVs skips MAX while it is false.
  MaxSDKInitted = true;
  // The AdMob callback makes the opposite test, so only the network that serves open ads starts
  // the launch ad.
  if (OpenAdNetwork() == 1) OnNetworkReadyForOpenAd();
  // With AdMob enabled the other formats wait for its initialization callback, which then requests
  // both networks in one call.
  if (PlaceholderReader::Instance().isAdmobEnabled) {
    InitAdmobSDK();
  } else {
    loadIntersAndRVs();
  }
  Log("Max SDK Initted.");
}

// Decides between a launch ad and going straight to the menu. The ad is skipped when the session
// number rules it out or ads are removed.
void OpenAdsManager::OnNetworkReadyForOpenAd() {
  const Quillora* q = Quillora::Instance();
  const bool launch = FM::Instance().shouldShowOpenAdsOnStartUpBasedOnSessionNumber();
  if (!launch || (q && q->areAdsRemoved())) {
    SendStartDuration();
    // Starts no delay when the menu has already been set or one is under way.
    if (!mainMenuSet && !delayedLoadMenu_.Valid()) delayedLoadMenu_ = StartRoutine(DelayedLoadMenu());
  } else {
    LoadOpenAds(true);
  }
}

void OpenAdsManager::InitAdmobSDK() {
  platform::Platform* p = platform::Platform::Current();
  if (!p) return;
  if (AdmobSDKInitted) {
    Log(std::string("There is No Ad Enabled for Admob therefore not initializing Admob SDK.") +
        TrueFalse(PlaceholderReader::Instance().isAdmobEnabled) + " " + TrueFalse(AdmobSDKInitted));
    return;
  }
  p->admob().SetRaiseAdEventsOnMainThread(true);
  std::weak_ptr<OpenAdsManager*> self = self_;
  p->admob().Initialize([this, self](platform::AdmobInitializationStatus) {
    if (auto s = self.lock(); !s || !*s) return;
    mainThread_.Post([this, self] {
      if (auto s = self.lock(); !s || !*s) return;
      // Has to be true before loadIntersAndRVs, which returns early for AdMob otherwise.
      AdmobSDKInitted = true;
      if (OpenAdNetwork() != 1) OnNetworkReadyForOpenAd();
      Log("Admob SDK Initted.");
      loadIntersAndRVs();
    });
  });
  Log("Call sent to Init Admob SDKs.");
}

// Can be called repeatedly as networks come up; each network's part goes through once. If the menu
// opens after MAX is ready but before AdMob is, that call requests the MAX ads and returns at the
// AdMob test. The call from AdMob's callback then skips MAX and requests the AdMob ads.
void OpenAdsManager::loadIntersAndRVs() {
  Log("Call sent to load Ads.");
  const PlaceholderReader& reader = PlaceholderReader::Instance();
  const Quillora* q = Quillora::Instance();
  const bool removed = q && q->areAdsRemoved();
  InterestitialsManager* inters = InterestitialsManager::Instance();
  RVManager* rewarded = RVManager::Instance();
  if (!MaxSDKInitted || AdLoadCallSentForMax) {
    Log(std::string("Call sent to Load Max Inter but SDK is not Initted ") + TrueFalse(MaxSDKInitted) +
        " or Its Already Called " + TrueFalse(AdLoadCallSentForMax));
  } else {
    // Removed ads stop interstitials only; rewarded ads, which the player chooses to watch, still
    // load.
    if (reader.areInterMax && !removed) {
      Log("Call sent to load Max Inter");
      if (inters) inters->loadInterestitials();
    }
    if (reader.areRewardedMax) {
      Log("Call sent to load Max RV");
      if (rewarded) rewarded->loadRewardedVideoAds();
    }
    // Marks the attempt, not its success: it is set even when a manager was absent or the formats
    // are disabled, so later calls skip MAX.
    AdLoadCallSentForMax = true;
  }
  if (!AdmobSDKInitted || AdLoadCallSentForAdmob) {
    Log(std::string("Call sent to Load Admob Inter but SDK is not Initted ") + TrueFalse(AdmobSDKInitted) +
        " or Its Already Called " + TrueFalse(AdLoadCallSentForAdmob));
    return;
  }
  if (reader.areInterAdmob && !removed) {
    Log("Call sent to load Admob Inter");
    if (inters) inters->loadInterestitials();
  }
  if (reader.areRewardedAdmob) {
    Log("Call sent to load Admob RV");
    if (rewarded) rewarded->loadRewardedVideoAds();
  }
  if (const Placeholder* rv = reader.getPlceHolderObj(reader.RVInterPlaceholder);
      rv && rv->RVInter.Enabled && rv->RVInter.Network == 2) {
    Log("Call sent to load Admob RV Inter");
    if (AdmobRVInter* rvInter = AdmobRVInter::Instance()) rvInter->loadAdmobRVInter();
  }
  AdLoadCallSentForAdmob = true;
}

// --- load and show ----------------------------------------------------------------------

void OpenAdsManager::LoadOpenAds(bool isStartUpOpenAd) {
  // Remembered for the loaded handlers, which show a launch ad as soon as it arrives.
  isStartOpenAd = isStartUpOpenAd;
  Quillora* q = Quillora::Instance();
  platform::Platform* p = platform::Platform::Current();
  if (!q || !p) return;
  if (q->areAdsRemoved()) {
    // After start-up this request has no effect, because the menu has already been set.
    RequestSwitch("LoadOpenAds");
    return;
  }
  if (FM::Instance().isQualityPoorAndStopSDK()) {
    Log("Device Quality Poor : SDK Working Stopped.");
    // Only a launch load has a splash waiting for it; a later load just ends here.
    if (isStartUpOpenAd) RequestSwitch("QualityPooer");
    return;
  }
  if (OpenAdNetwork() == 1) {
    Log("Max OpenAd Logic Started.");
    // The result comes through the handlers from RegisterMaxAppOpenHandlers; the AdMob path below
    // gets its own through the callback passed to Load.
    p->max().LoadAd(AdFormat::AppOpen, q->ApplovinOpenAdID);
    return;
  }
  // Held in a member, so the request stays alive after this method returns while the load is in
  // progress.
  adRequest = std::make_shared<platform::AdmobRequest>();
  std::weak_ptr<OpenAdsManager*> self = self_;
  platform::AdmobAppOpenAd::Load(
      p->admob(), q->AdmobOpenAdID, *adRequest,
      [this, self](std::shared_ptr<platform::AdmobAppOpenAd> ad, std::optional<platform::AdError> error) {
        if (auto s = self.lock(); !s || !*s) return;
        mainThread_.Post([this, self, ad, error] {
          if (auto s = self.lock(); !s || !*s) return;
          if (error || !ad) {
            Log("Failed to load the open ad. (reason: {0}) " + (error ? error->message : std::string()));
            SetCover(false);
            // Without an ad the splash has nothing left to wait for.
            if (InSplash()) RequestSwitch("openAdLoadCallbackFailed");
            return;
          }
          engine::LogInfo("Admob App open ad loaded with response : " + ad->ResponseDescription());
          appOpenAd = ad;
          // Each AdMob load delivers a new ad object, so the handlers are attached per ad, and
          // before the show flag is raised. MAX handlers are registered once for the format.
          AttachAdmobHandlers(*ad);
          if (isStartOpenAd) {
            isStartOpenAd = false;
            ShowOpenAd = true;
          } else {
            // With preloading on, the ad is held for a later resume. With it off, a load was made
            // in order to show, so the ad goes up in this frame.
            ShowOpenAd = !SdkSettings::Current().preLoadOpenAd;
          }
          OpenAdFailedCounter = 0;
        });
      });
  Log("Loading Admob OpenAds!");
}

void OpenAdsManager::showOpenAds() {
  SendStartDuration();
  // The wait already sent the player to the menu. One show is dropped and the mark cleared, so the
  // following one goes through.
  if (TimerOverForOpenAdToShow) {
    Log("Timer Over For OpenAd To Show");
    TimerOverForOpenAdToShow = false;
    return;
  }
  if (FM::Instance().isQualityPoorAndStopSDK()) return;
  Quillora* q = Quillora::Instance();
  platform::Platform* p = platform::Platform::Current();
  if (!q || !p) return;
  if (OpenAdNetwork() == 1) {
    if (p->max().IsAdReady(AdFormat::AppOpen, q->ApplovinOpenAdID)) {
      Log("Open Ad Show call Started.");
      // An ad already on screen makes a second request end before anything is reported or hidden.
      if (isShowingOpenAd) {
        Log("Open Ad Not Available, Already Showing. Returning.");
        return;
      }
      FM::Instance().logMaxAdData(FM::AdStatus::AdRequest, FM::AdFormats::OpenAd, q->Placeholder_OpenAd, "OpenAd",
                                  std::nullopt);
      HideBanners();
      p->max().ShowAd(AdFormat::AppOpen, q->ApplovinOpenAdID);
      // Cannot undo the work of the displayed handler: that work is queued and runs in a later
      // frame at the earliest.
      SetCover(true);
      return;
    }
    Log("Cannot Show OpenAd, Either its Null of Its Not Loaded.");
    SetCover(false);
    // Nothing can be shown, so the splash must not go on waiting for it.
    if (InSplash()) RequestSwitch("ShowOpenAd-MaxNotReady");
  } else {
    FM::Instance().logAdmobData(FM::AdStatus::AdRequest, FM::AdFormats::OpenAd, q->Placeholder_OpenAd, "OpenAd",
                                std::nullopt);
    if (appOpenAd && appOpenAd->CanShowAd()) {
      SetCover(true);
      HideBanners();
      appOpenAd->Show();
      return;
    }
    SetCover(false);
    Log("App open ad is not ready yet.");
  }
  // Reached only when no ad was ready, on either network; with preloading on, one is fetched for
  // the next occasion.
  if (SdkSettings::Current().preLoadOpenAd) LoadOpenAds(false);
}

// Remembers which views were up before taking them down, so RestoreBanners brings back only those
// and not ones the game had hidden itself.
void OpenAdsManager::HideBanners() {
  Quillora* q = Quillora::Instance();
  if (!q) return;
  if (q->bannerBeingShown) {
    q->OpenAdCheck_BannerBeingShown = true;
    q->hideBanner();
  }
  if (q->BigbannerBeingShown) {
    q->OpenAdCheck_BigBannerBeingShown = true;
    q->hideBigBanner();
  }
}

// Each mark is cleared as it is used, so a view comes back once per open ad even if several end
// events arrive. The placements current at that moment are used.
void OpenAdsManager::RestoreBanners() {
  Quillora* q = Quillora::Instance();
  if (!q) return;
  if (q->OpenAdCheck_BannerBeingShown) {
    q->OpenAdCheck_BannerBeingShown = false;
    q->ShowBanner(q->Placeholder_Banner, q->banner_subPlaceholder);
  }
  if (q->OpenAdCheck_BigBannerBeingShown) {
    q->OpenAdCheck_BigBannerBeingShown = false;
    q->showBigBanner(q->Placeholder_BigBanner, q->Bigbanner_subPlaceholder);
  }
}

// Raises a flag that Update turns into a load. Counted requests stop after three in a row: they
// pass with the counter at 0, 1 and 2 and are refused at 3, until a successful load sets it back
// to 0. This keeps a failing network from being asked every frame.
void OpenAdsManager::RequestPreload(bool counted) {
  if (!SdkSettings::Current().preLoadOpenAd) return;
  if (counted && OpenAdFailedCounter > 2) return;
  loadOpenAdsForPreloading = true;
  Log("OpenAd Pre Loading is Enabled, Loading OpenAd");
  if (counted) ++OpenAdFailedCounter;
}

// --- the networks' app-open events -------------------------------------------------------

void OpenAdsManager::RegisterMaxAppOpenHandlers() {
  platform::Platform* p = platform::Platform::Current();
  if (!p) return;
  platform::MaxFormatEvents& events = p->max().Events(AdFormat::AppOpen);
  std::weak_ptr<OpenAdsManager*> self = self_;
  // Every handler runs its work on the main thread.
  auto onMain = [this, self](std::function<void()> work) {
    // Tested before mainThread_ is touched, because the queue belongs to the component; the posted
    // job tests again before it uses the captured pointer.
    if (auto s = self.lock(); !s || !*s) return;
    mainThread_.Post([self, work = std::move(work)] {
      if (auto s = self.lock(); s && *s) work();
    });
  };
  events.OnAdDisplayedEvent = [this, onMain](const std::string&, const platform::MaxAdInfo& info) {
    onMain([this, info] {
      // Over the splash the cover stays until the ad is hidden, so the splash does not show
      // through between the ad and the menu.
      if (!InSplash()) SetCover(false);
      isShowingOpenAd = true;
      Log("Displayed app open ad with network: " + info.networkName);
    });
  };
  events.OnAdDisplayFailedEvent = [this, onMain](const std::string&, const platform::MaxErrorInfo& error,
                                                 const platform::MaxAdInfo&) {
    onMain([this, error] {
      Log("Failed to present the ad (reason: {0}) " + error.message);
      isShowingOpenAd = false;
      // HideBanners ran before the show call, so a failed display has to bring the views back too.
      RestoreBanners();
      if (InSplash()) RequestSwitch("HandleAdFailedToPresentFullScreenContent");
      SetCover(false);
    });
  };
  events.OnAdHiddenEvent = [this, onMain](const std::string&, const platform::MaxAdInfo&) {
    onMain([this] {
      Log("Closed app open ad");
      SetCover(false);
      isShowingOpenAd = false;
      Quillora* q = Quillora::Instance();
      if (InSplash()) {
        RequestSwitch("HandleAdDidDismissFullScreenContent");
        // A launch ad does not hold back the first interstitial.
        if (q) q->lastAdShownTime = engine::WallClock::Now() - std::chrono::seconds(SdkSettings::Current().adTimerInter);
      } else if (q) {
        // Restarts the interval: the resume test measures its 30 seconds from this time.
        q->lastAdShownTime = engine::WallClock::Now();
        Log("Setting LAST at HandleAdDidDismissFullScreenContent else ");
      }
      RestoreBanners();
      RequestPreload(true);
    });
  };
  events.OnAdLoadFailedEvent = [this, onMain](const std::string&, const platform::MaxErrorInfo& error) {
    onMain([this, error] {
      Log("Failed to load the open ad. (reason: {0}) " + error.message);
      SetCover(false);
      if (InSplash()) RequestSwitch("onOpenAdFailed");
      // A failed load asks for another in a later step of Update; the counter is what ends such a
      // series.
      RequestPreload(true);
    });
  };
  events.OnAdLoadedEvent = [this, onMain](const std::string&, const platform::MaxAdInfo&) {
    onMain([this] {
      if (isStartOpenAd) {
        isStartOpenAd = false;
        ShowOpenAd = true;
      } else {
        // Same choice as in the AdMob load callback: held when preloading is on, shown at once
        // when it is off.
        ShowOpenAd = !SdkSettings::Current().preLoadOpenAd;
      }
      OpenAdFailedCounter = 0;
    });
  };
  events.OnAdRevenuePaidEvent = [this, onMain](const std::string&, const platform::MaxAdInfo& info) {
    onMain([this, info] {
      FM& fm = FM::Instance();
      // Sent right away in both cases below; only the revenue and paid reports depend on the menu.
      if (fm.isFirebaseOkToUse()) fm.logAdImpression(info);
      Quillora* q = Quillora::Instance();
      const Placeholders placeholder = q ? q->Placeholder_OpenAd : Placeholders::Default;
      // Until the menu is up the payment goes to the revenue buffer with the network's data
      // attached; afterwards it is reported directly.
      if (!mainMenuSet) {
        AdData data = PaidOpenAd(placeholder);
        data.MaxAdData = info;
        AdRevenue::Current().setBufferDataObjs(data);
      } else {
        Quillora_AppsFlyer::Instance().trackMaxRevenue(info, FM::AdFormats::OpenAd);
        fm.logMaxAdData(FM::AdStatus::AdPaid, FM::AdFormats::OpenAd, placeholder, "OpenAd", info);
      }
    });
  };
  events.OnAdClickedEvent = [this, onMain](const std::string&, const platform::MaxAdInfo& info) {
    onMain([info] {
      Quillora* q = Quillora::Instance();
      FM::Instance().logMaxAdData(FM::AdStatus::AdClick, FM::AdFormats::OpenAd,
                                  q ? q->Placeholder_OpenAd : Placeholders::Default, "OpenAd", info);
    });
  };
}

// The counterpart of the MAX registration for a single ad object. Jobs carry copies of their data
// and never use the ad reference after this method returns.
void OpenAdsManager::AttachAdmobHandlers(platform::AdmobAppOpenAd& ad) {
  std::weak_ptr<OpenAdsManager*> self = self_;
  auto onMain = [this, self](std::function<void()> work) {
    if (auto s = self.lock(); !s || !*s) return;
    mainThread_.Post([self, work = std::move(work)] {
      if (auto s = self.lock(); s && *s) work();
    });
  };
  ad.OnAdFullScreenContentOpened = [this, onMain] {
    onMain([this] {
      isShowingOpenAd = true;
      Log("Displayed app open ad with Network AB");
    });
  };
  ad.OnAdFullScreenContentClosed = [this, onMain] {
    onMain([this] {
      Log("Closed app open ad");
      SetCover(false);
      isShowingOpenAd = false;
      Quillora* q = Quillora::Instance();
      if (q) q->lastAdShownTime = engine::WallClock::Now();
      RestoreBanners();
      if (InSplash()) {
        RequestSwitch("OnAdFullScreenContentClosed");
        // Replaces the time set a few lines above. With adTimerInter at 45, the last ad appears to
        // be 45 seconds old, so the interstitial interval has already run out.
        if (q) q->lastAdShownTime = engine::WallClock::Now() - std::chrono::seconds(SdkSettings::Current().adTimerInter);
      }
      // An app-open ad can be shown only once, so the used one is let go and showOpenAds finds
      // none until the next load. As this runs from the queue, the ad is not released inside its
      // own callback.
      appOpenAd.reset();
      // Not counted, because a close follows a successful show and says nothing about failing
      // loads.
      RequestPreload(false);
    });
  };
  ad.OnAdFullScreenContentFailed = [this, onMain](const platform::AdError& error) {
    onMain([this, error] {
      Log("Failed to present the ad (reason: {0}) " + error.message);
      SetCover(false);
      if (InSplash()) RequestSwitch("OnAdFullScreenContentFailed");
      isShowingOpenAd = false;
      // The banners were taken down for this ad: with no ad on screen they come back.
      RestoreBanners();
      // Counted, so an ad that keeps failing to present cannot cause endless loading.
      RequestPreload(true);
    });
  };
  ad.OnAdPaid = [this, onMain](const platform::AdValue& value) {
    onMain([this, value] {
      Quillora* q = Quillora::Instance();
      const Placeholders placeholder = q ? q->Placeholder_OpenAd : Placeholders::Default;
      // Follows the same rule as the MAX handler, with the AdMob value in the record instead of
      // the MAX info.
      if (!mainMenuSet) {
        AdData data = PaidOpenAd(placeholder);
        data.AdmobData = value;
        AdRevenue::Current().setBufferDataObjs(data);
      } else {
        Quillora_AppsFlyer::Instance().trackAdmobRevenue(value, FM::AdFormats::OpenAd);
        FM::Instance().logAdmobData(FM::AdStatus::AdPaid, FM::AdFormats::OpenAd, placeholder, "OpenAd", value);
      }
    });
  };
  ad.OnAdImpressionRecorded = [onMain] { onMain([] { engine::LogInfo("App open ad recorded an impression."); }); };
  ad.OnAdClicked = [onMain] {
    onMain([] {
      engine::LogInfo("App open ad was clicked.");
      Quillora* q = Quillora::Instance();
      FM::Instance().logAdmobData(FM::AdStatus::AdClick, FM::AdFormats::OpenAd,
                                  q ? q->Placeholder_OpenAd : Placeholders::Default, "OpenAd", std::nullopt);
    });
  };
}

// --- resume ------------------------------------------------------------------------------

bool OpenAdsManager::shouldShowOpenAdOnAppStateChanged() {
  const Quillora* q = Quillora::Instance();
  if (!q) return false;
  // Measured from lastAdShownTime, which the close handlers here set and which may lie in the past
  // after a launch ad.
  const double since = std::chrono::duration<double>(engine::WallClock::Now() - q->lastAdShownTime).count();
  Log(std::string("Pause OpenAds Value is:") + TrueFalse(q->pauseOpenAds) + " & LastAdShow Time: " + FloatText(since));
  const Placeholder* p = PlaceholderReader::Instance().getPlceHolderObj(PlaceholderReader::Instance().OpenAdPlaceHolder);
  const int resumeSession = p ? p->OpenAd.ResumeOpenAdSessionNumber : 0;
  // All three must hold, and exactly 30 seconds is still too early. With 31 seconds passed, no
  // pause and session 3 against a threshold of 3, the result is true. A missing placement gives a
  // threshold of 0.
  return since > 30.0 && !q->pauseOpenAds && q->getSessionNumber() >= resumeSession;
}

void OpenAdsManager::checkForOpenAdsOnStateChanged(bool focus) {
  if (FM::Instance().isQualityPoorAndStopSDK()) return;
  Quillora* q = Quillora::Instance();
  if (!q) return;
  const bool resumeSwitch = q->getShowMultipleOpenAds();
  // Evaluated before the test rather than inside it, so the refusal line at the end can log each
  // condition, also when focus was lost.
  const bool condition = shouldShowOpenAdOnAppStateChanged();
  const bool noneShowing = !q->AdShowingAtTheMoment;
  if (focus && resumeSwitch && condition && noneShowing) {
    // Set before the load or show, so the request, click and payment of this ad are reported under
    // the resume placement.
    q->Placeholder_OpenAd = Placeholders::Revive;
    SetCover(true);
    // A mark left from the start-up wait would make showOpenAds drop this ad.
    TimerOverForOpenAdToShow = false;
    const bool preload = SdkSettings::Current().preLoadOpenAd;
    if (preload) {
      // The held ad is shown by Update; without preloading, the load below raises the same flag
      // once the ad arrives, with the cover bridging the gap.
      ShowOpenAd = true;
    } else {
      LoadOpenAds(false);
    }
    Log(std::string("Showing OpenAd on State Changed with Preload Value ") + TrueFalse(preload));
    return;
  }
  Log(std::string("Cannot Show Open Ads on State Changed.") + TrueFalse(resumeSwitch) + " : " + TrueFalse(condition) +
      " : " + TrueFalse(noneShowing));
  // Also reached when focus is lost, so a cover left up does not stay over the game.
  SetCover(false);
}

}  // namespace quillora
