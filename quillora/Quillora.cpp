/*
 * Takes the SDK from launch to the point where ads may show, and puts the gates in front of the
 * show calls. Start loads the next scene but holds it back, resets the run's flags and launches a
 * routine that reads the saved values and, when online, asks for consent. Consent answers, an
 * offline start and a five-second timer all end in one flag, StartFirebaseInitialization, which
 * Update picks up to start analytics. The game's initQuillora call sets the two flags that the
 * interstitial and rewarded calls test; before it they show nothing. Start and Update do nothing
 * on an object that Awake or Instance() has not registered.
 */
#include "quillora/Quillora.h"

#include <charconv>
#include <chrono>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/SceneManager.h"
#include "platform/Platform.h"
#include "quillora/AdRevenue.h"
#include "quillora/AdmobRVInter.h"
#include "quillora/ByteBrewHelper.h"
#include "quillora/GooglePlayReviewManager.h"
#include "quillora/InAppPurchaser.h"
#include "quillora/OpenAdsManager.h"
#include "quillora/PlaceholderReader.h"
#include "quillora/Quillora_AppsFlyer.h"
#include "quillora/InterestitialsManager.h"
#include "quillora/RVManager.h"
#include "quillora/SdkLog.h"
#include "quillora/SdkSettings.h"

namespace quillora {
namespace {

// Not an owning pointer: Awake or Instance() sets it, and the destructor of the same object or
// ResetStatics() clears it.
Quillora* registered = nullptr;
// The world the last facade lived in: Instance() searches it when nothing is registered.
engine::World* lastWorld = nullptr;

// A number as its shortest text that reads back the same ("30.5", "12").
std::string FormatSeconds(double seconds) {
  char buffer[64];
  // The shortest text of a double needs far fewer than 64 characters, so the result's error code
  // is not tested. to_chars writes no terminating zero, which is why the string is built from the
  // two ends.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, seconds);
  return std::string(buffer, result.ptr);
}

const char* const kNotInitialized = "!!!!SDK is not Initialized. Make sure you have called init funtion.!!!";

const char* TrueFalse(bool b) { return b ? "True" : "False"; }

}  // namespace

// Both times start at the moment of construction, so a pacing test made before Start measures from
// there and not from an empty time point. Start sets them again.
Quillora::Quillora() {
  lastAdShownTime = engine::WallClock::Now();
  SDKStartTime = lastAdShownTime;
}

Quillora::~Quillora() {
  // A duplicate that Awake turned away must not unregister the facade that stays, hence the
  // comparison.
  if (registered == this) registered = nullptr;
  // The world goes with its objects: never search a world that may be gone.
  lastWorld = nullptr;
}

// Answers the registered facade first and searches the last known world when there is none. Before
// a first Awake there is no world to search, so the answer is null.
Quillora* Quillora::Instance() {
  if (registered) return registered;
  if (!lastWorld) return nullptr;
  Quillora* found = lastWorld->FindObjectOfType<Quillora>(true);
  // A facade whose object is not live is still returned but stays unregistered, so the next call
  // searches again.
  if (found && found->gameObject().IsLive()) {
    registered = found;
    // Start and Update return at once without this flag, so a facade registered here needs it just
    // as one registered in Awake does.
    found->holdsInstance_ = true;
    found->world().DontDestroyOnLoad(found->gameObject());
  }
  return found;
}

// Clears the statics without touching facade objects: one that still exists keeps its own
// holdsInstance_ and is not registered again by this call.
void Quillora::ResetStatics() {
  MainMenuSceneName = "MainMenu";
  registered = nullptr;
  lastWorld = nullptr;
}

void Quillora::Awake() {
  lastWorld = &world();
  // Instance() may have registered this very object before its Awake ran, so being registered
  // already is no reason to go; being a different object is.
  if (registered && registered != this) {
    // One facade per process: a second one (a start scene loaded again) goes.
    world().Destroy(gameObject());
    // holdsInstance_ stays false on this path, so Start and Update do nothing should they still
    // run on the duplicate.
    return;
  }
  registered = this;
  holdsInstance_ = true;
  world().DontDestroyOnLoad(gameObject());
}

// Sets up the single registered facade. The order matters at the end: the flags are reset first
// and startSDK is launched last, because that routine writes some of the same fields from saved
// values.
void Quillora::Start() {
  if (!holdsInstance_) return;
  // 1. The next scene loads in the background, held back until the app-open start lets it go.
  if (SceneSwitchasyncOperation) {
    log("SceneSwitchasyncOperation is Not Null.");
  } else {
    SceneSwitchasyncOperation = world().scenes().LoadSceneAsync(MainMenuSceneName);
    // The loaded scene waits behind this flag until setMainmenuScene sets it to true.
    if (SceneSwitchasyncOperation) SceneSwitchasyncOperation->allowSceneActivation = false;
    log("Call sent to Load Main Menu Scene.");
  }
  SDKStartTime = engine::WallClock::Now();
  PlaceholderReader::Instance().getfromFile();
  log("Start Method Called.");
  AdRevenue::Current().LoadFromPrefs();
  currentActiveSceneName = SplashSceneName;
  sceneListener_ = world().scenes().AddSceneLoadedListener(
      [this](engine::Scene& scene) { currentActiveSceneName = scene.Name(); });
  if (platform::Platform* p = platform::Platform::Current()) {
    // The listener captures this, so it has to be removed before the object goes; OnDisable does
    // that with the kept id.
    focusListener_ = p->focus().AddListener([this](bool focused) { OnApplicationFocus(focused); });
  }
  // The packaged configuration's values of these never take effect: the remote step applies them.
  SdkSettings& s = SdkSettings::Current();
  s.EnableQualityControl = true;
  // A placeholder value for the rest of this frame: startSDK replaces it with the stored
  // "RemoveAds" value.
  _areAdsRemoved = false;
  AdShowingAtTheMoment = false;
  s.DoubleBannerAds = false;
  s.EnableNoInternetCheck = false;
  lastAdShownTime = engine::WallClock::Now();
  s.maxWaitToShowOpenAd = 10.0f;
  s.UserReviewLevelNo = 3;
  bannerCalledBeforeInit = bannerHideCallSent = bigBannerHideCallSent = false;
  bannerBeingShown = BigbannerBeingShown = false;
  s.enableFirebaseLogs = true;
  // Until initAdsSDKs sets these two, the interstitial and rewarded calls refuse to show an ad.
  AdsSDKInitialized = SDKInitCallSent = false;
  // With a gap of 0 the pacing test passes as soon as some time has gone by since lastAdShownTime,
  // until another value is set.
  s.adTimerInter = 0;
  s.EnableForceUpdate = true;
  s.isTestModeEnabled = false;
  OpenAdCheck_BannerBeingShown = OpenAdCheck_BigBannerBeingShown = false;
  StartRoutine(startSDK());
}

// Undoes the subscriptions made in Start. An id of 0 means not subscribed, so a second disable
// finds nothing to remove. The scene manager is left alone while the world is being torn down, and
// the focus listener is dropped even when no platform is there to remove it from.
void Quillora::OnDisable() {
  if (sceneListener_ && gameObject().GetWorld() && !world().TearingDown()) {
    world().scenes().RemoveSceneLoadedListener(sceneListener_);
    sceneListener_ = 0;
  }
  if (focusListener_) {
    if (platform::Platform* p = platform::Platform::Current()) p->focus().RemoveListener(focusListener_);
    focusListener_ = 0;
  }
}

// Reads the saved values at the end of the first frame, then picks the way into analytics: through
// consent when there is a connection, straight on when there is none.
engine::Routine Quillora::startSDK() {
  co_await engine::EndOfFrame{};
  _areAdsRemoved = engine::PlayerPrefs::GetInt("RemoveAds", 0) == 1;
  // The field's 0 is the default for a missing key, so the first launch becomes session 1; a
  // stored 4 becomes session 5.
  SDKsessionNumber = engine::PlayerPrefs::GetInt("SDKsessionNumber", SDKsessionNumber) + 1;
  engine::PlayerPrefs::SetInt("SDKsessionNumber", SDKsessionNumber);
  log("User Session No is " + std::to_string(SDKsessionNumber));
  UserDayPlayingTheGame = CalculateDaysPlayingGame();
  if (checkForInternetOnly()) {
    startConsenting();
    // Covers a consent request that is not answered: without this timer the start would wait on it
    // for good.
    consentFailSafe_ = StartRoutine(FailSafeForConsent());
  } else {
    // Offline, consent is not asked for in this run; the next Update starts analytics.
    StartFirebaseInitialization = true;
  }
}

// Asks for the consent state and returns at once. The answer arrives in OnConsentInfoUpdated,
// which goes on to the form or to analytics.
void Quillora::startConsenting() {
  log("Consent Started.");
  platform::Platform* p = platform::Platform::Current();
  if (!p) {
    // No consent library on this device: nothing will answer, and the fail-safe goes on.
    return;
  }
  platform::ConsentRequestParameters request;
  request.tagForUnderAgeOfConsent = isChildDirected;
  // The answer can come after this object was destroyed. The callback holds a weak reference to
  // the object's lifetime and must test it before it touches this.
  std::weak_ptr<const bool> alive = gameObject().Lifetime();
  p->consent().RequestConsentInfoUpdate(request, [this, alive](std::optional<platform::FormError> error) {
    if (alive.expired()) return;
    OnConsentInfoUpdated(error ? std::optional<std::string>(error->message) : std::nullopt);
  });
}

// Second consent step. An error or a missing platform goes straight to analytics; otherwise the
// form is loaded and its callback decides.
void Quillora::OnConsentInfoUpdated(const std::optional<std::string>& error) {
  log("OnConsentInfoUpdated");
  // The timer has already moved the start on, so a late answer must neither open a form over the
  // running game nor ask for analytics a second time.
  if (ConsentFailSafeApplied) return;
  // Stopped before the form opens: a player who reads the form for longer than five seconds must
  // not be overtaken by the timer.
  StopRoutine(consentFailSafe_);
  consentFailSafe_ = {};
  if (error) {
    log("Error in OnConsentInfoUpdated " + *error);
    StartFirebaseInitializations();
    return;
  }
  platform::Platform* p = platform::Platform::Current();
  if (!p) {
    StartFirebaseInitializations();
    return;
  }
  std::weak_ptr<const bool> alive = gameObject().Lifetime();
  p->consent().LoadAndShowConsentFormIfRequired([this, alive](std::optional<platform::FormError> formError) {
    if (alive.expired()) return;
    log("LoadAndShowConsentFormIfRequired");
    // Looked up again because the form may stay open for long and the platform seen before it
    // opened may be gone by now.
    platform::Platform* q = platform::Platform::Current();
    if (formError) {
      engine::LogError(formError->message);
      StartFirebaseInitializations();
    } else if (q && q->consent().CanRequestAds()) {
      StartFirebaseInitializations();
    } else {
      // Without permission to request ads nothing else would ever move the start on: go on as the
      // fail-safe does (ads are then requested without personalisation consent).
      log("Consent Not Given. Starting Analytics as the Fail Safe does.");
      StartFirebaseInitializations();
    }
  });
}

engine::Routine Quillora::FailSafeForConsent() {
  co_await engine::WaitSeconds{5.0};
  // The routine is about to end, so its handle is emptied to keep it from being stopped later.
  consentFailSafe_ = {};
  // Makes OnConsentInfoUpdated ignore an answer that comes after this point.
  ConsentFailSafeApplied = true;
  StartFirebaseInitializations();
  log("Consent Fail Safe Applied.");
}

void Quillora::ATTStatusRecieved(int32_t status) {
  // Status 100 leaves the start where it is; other values ask for analytics on the next Update.
  if (status != 100) StartFirebaseInitializations();
  log("ByeBrew Initiated...");
}

// Carries out requests that other methods leave as flags, so the work happens on the main thread
// and at one point of the frame, whoever asked for it.
void Quillora::Update() {
  if (!holdsInstance_) return;
  // removeAds() raises this flag and the work waits until here, so areAdsRemoved() still answers
  // false in between. The stored 1 is what startSDK reads on the next launch.
  if (pleaseRemoveAds) {
    engine::PlayerPrefs::SetInt("RemoveAds", 1);
    hideBanner();
    hideBigBanner();
    pleaseRemoveAds = false;
    _areAdsRemoved = true;
  }
  if (StartFirebaseInitialization) {
    // Cleared before the call, so a request raised while analytics initialises is kept for the
    // next frame instead of being wiped.
    StartFirebaseInitialization = false;
    FirebaseManager::Instance().InitializeFirebase();
  }
  // Continuations of the analytics client (any thread) run here, on the main thread.
  FirebaseManager::Instance().RunMainThreadWork();
  if (flg_openGoogleReviewDialog) {
    // The request is used up even when there is no review manager; it is not tried again on later
    // frames.
    flg_openGoogleReviewDialog = false;
    if (GooglePlayReviewManager* review = GooglePlayReviewManager::Instance()) review->ShowRateUsDialog();
  }
  AdRevenue::Current().Pump();
}

void Quillora::initQuillora(AdmobBannerPosition admobPosition, MaxBannerPosition maxPosition,
                            bool /*isDefaultBannerAdaptive*/) {
  // runOnce is set inside initAdsSDKs. Once it is, a further call changes nothing, not even the
  // banner positions.
  if (runOnce) return;
  engine::LogInfo("SDK VERSION: " + sdkVersion);
  // The positions are stored before initAdsSDKs because the banner it may show uses the kept ones.
  maxBannerPosition = maxPosition;
  admobBannerPosition = admobPosition;
  initAdsSDKs();
}

void Quillora::initAdsSDKs() {
  SdkSettings& s = SdkSettings::Current();
  if (s.EnableQualityControl) {
    // The native quality-control plug-in of a phone is not on this platform: its two calls do
    // nothing here.
    log("QC Started");
  }
  // Asked once and kept, so the review data and the update check below act on the same answer.
  const bool poorStop = FirebaseManager::Instance().isQualityPoorAndStopSDK();
  if (!poorStop) {
    if (GooglePlayReviewManager* review = GooglePlayReviewManager::Instance()) review->loadData();
  }
  runOnce = true;
  logEventWithStringValueParameter("SDKInfo", "Version", sdkVersion);
  if (!s.EnableForceUpdate) {
    log("App Update is Disabled.");
  } else if (!poorStop) {
    startCheckingForAnUpdate();
  }
  // Set together because the formats test different ones: interstitials look at AdsSDKInitialized,
  // rewarded formats at SDKInitCallSent first.
  AdsSDKInitialized = true;
  SDKInitCallSent = true;
  if (EnableBannerOnInit || bannerCalledBeforeInit) {
    log("Show Banner Called Before Init.");
    ShowBanner(Placeholder_Banner, banner_subPlaceholder);
    bannerCalledBeforeInit = false;
    if (SDKInitSuccessCallback) SDKInitSuccessCallback();
  }
  // Replaces the false that Start put there with the value saved on the device; a missing key
  // means off.
  s.EnableNoInternetCheck = engine::PlayerPrefs::GetInt("EnableNoInternetCheck", 0) == 1;
  log(std::string("Internet Check Value is ") + TrueFalse(s.EnableNoInternetCheck));
}

void Quillora::log(std::string_view msg) const { SdkLog(msg); }

// A null pointer leaves out its line, so two nulls log nothing.
void Quillora::LogException(const std::string* exceptionText, const std::string* msg) const {
  if (msg) log("Exception Helper Message: " + *msg);
  if (exceptionText) log("Exception: " + *exceptionText);
}

bool Quillora::checkForInternetOnly() const {
  platform::Platform* p = platform::Platform::Current();
  // No platform counts as no connection, which also makes startSDK skip consent.
  return p && p->reachability().Current() != platform::NetworkReachability::NotReachable;
}

// Tells whether a show call may go on, which is not the same as being online: offline it still
// answers true when the check is switched off, a purchase was made or there is no dialog.
bool Quillora::checkForNoInternetDialog() {
  if (checkForInternetOnly()) {
    log("Network Aavailable.");
    return true;
  }
  if (logNoInternetOnceOnly) {
    // The event is sent on the first offline check; clearing the flag keeps repeated show calls
    // from sending it again.
    logNoInternetOnceOnly = false;
    logEvent("NoInternetConnection");
  }
  // Without a dialog object (a scene that has none) the gate lets the show call go on, as when
  // the dialog is switched off.
  if (SdkSettings::Current().EnableNoInternetCheck && engine::PlayerPrefs::GetInt("OneInappPurchased", 0) == 0 &&
      NoInternetDialog) {
    engine::Clock& clock = world().clock();
    // Never faster than the game already runs: a level paused behind the dialog stays paused. A
    // second check while the dialog is up keeps the scale it found the first time.
    const bool alreadySlowed = NoInternetDialog->ActiveSelf() && clock.TimeScale() == scaleSetByNoInternet_;
    // From a normal scale of 1 the first check stores 1 and sets 0.1. The second finds the dialog
    // up and the scale still 0.1, and keeps the 1; storing again would lose the speed to go back
    // to.
    if (!alreadySlowed) scaleBeforeNoInternet_ = clock.TimeScale();
    NoInternetDialog->SetActive(true);
    // The minimum keeps a paused game at 0, while a scale of 1 becomes 0.1.
    clock.SetTimeScale(std::min(clock.TimeScale(), 0.1f));
    // Read back from the clock, so that the equality test of the next check compares with exactly
    // what the clock holds.
    scaleSetByNoInternet_ = clock.TimeScale();
    return false;
  }
  log("Internet Dilaog is Disabled, or  user has done an inapp purchase.");
  return true;
}

void Quillora::_ShowAndroidToastMessage(const std::string& message) const {
  if (platform::Platform* p = platform::Platform::Current()) p->toast().Show(message);
}

void Quillora::LoadSceneForMainMenu() { setMainmenuScene("LoadSceneForMainMenu"); }

// Releases the scene that Start loaded in the background, then starts purchases and the analytics
// bridges. Nothing happens when that scene is already active or no load was begun; `place` just
// names the caller in the log.
void Quillora::setMainmenuScene(const std::string& place) {
  if (world().ActiveScene().Name() == MainMenuSceneName) return;
  if (!SceneSwitchasyncOperation) {
    log("Setting Main Menu Error : SceneSwitchasyncOperation is Null from " + place);
    return;
  }
  SceneSwitchasyncOperation->allowSceneActivation = true;
  log("Call sent to Show MainMenu from " + place);
  if (InAppPurchaser* purchaser = InAppPurchaser::instance) {
    purchaser->LoadInApps();
  } else {
    log("InApp Purchase Prefab Not Founds in Splash Scene. InApps WIll Not Work");
  }
  // Outside the branch above on purpose of order: the bridges are switched on whether or not a
  // purchaser was found.
  EnableByteBrewAndAppsFlyer();
}

// Answers from the app-open manager's flag, not from the active scene's name, and is false without
// that manager.
bool Quillora::isSceneMainMenu() const {
  OpenAdsManager* m = OpenAdsManager::Instance();
  return m && m->mainMenuSet;
}

// Several callers may race to start the app-open logic, the backup timer among them.
// canCallStartUpScene lets the first one through and turns the others into a log line.
void Quillora::StartOpenAdLogic(const std::string& msg) {
  FirebaseManager& fm = FirebaseManager::Instance();
  if (fm.canCallStartUpScene) {
    // This does not switch scenes itself; it hands the start to the app-open manager through its
    // flag.
    if (OpenAdsManager* m = OpenAdsManager::Instance()) m->StartOpenAdLogic = true;
    fm.canCallStartUpScene = false;
    log("CanCallStartupScene from " + msg);
  } else {
    log("Cannot Call StartOpenAdLogic because of the check.: " + msg);
  }
  // The backup timer is stopped even when the gate above refused, since the start has then already
  // been given.
  if (firebaseBackup_.Valid()) {
    StopRoutine(firebaseBackup_);
    firebaseBackup_ = {};
  }
}

void Quillora::startFirebaseBackupCoroutine() { firebaseBackup_ = StartRoutine(StartOpenAdLogic_cr(5.0)); }

engine::Routine Quillora::StartOpenAdLogic_cr(double delayInSeconds) {
  co_await engine::WaitSeconds{delayInSeconds};
  // Emptied before the call below, because StartOpenAdLogic stops the routine behind a valid
  // handle and would otherwise stop the one it is running in.
  firebaseBackup_ = {};
  log("Firebase Fail Safe Applied.");
  StartOpenAdLogic("Call from Timer Logic");
}

// --- formats built by later work (banners: QuilloraBanners.cpp) ---------------------------

bool Quillora::ShowInterestitial(Placeholders placeholder, const std::string& subPlaceholder,
                                 std::function<void()> interAdClosed) {
  // An exception from a manager ends here as "no ad shown", so it does not reach the game.
  try {
    if (!checkForNoInternetDialog()) {
      log("No Internet to Show Inter Ads");
      return false;
    }
    if (FirebaseManager::Instance().isQualityPoorAndStopSDK()) return false;
    // Stored after the gates: a call refused by them leaves the placement of the previous request
    // in place.
    Inter_subPlaceholder = subPlaceholder;
    Placeholder_Inter = placeholder;
    log("Trying to show ad for " + std::string(PlaceholderName(placeholder)));
    if (!AdsSDKInitialized) {
      // A show call before initialisation shows nothing; the game goes on.
      log(kNotInitialized);
      return false;
    }
    InterestitialsManager* manager = InterestitialsManager::Instance();
    // False also covers a missing manager. On the early returns above interAdClosed is not run, so
    // the caller has to go on by itself when it gets false.
    return manager && manager->ShowInterestitial(std::move(interAdClosed));
  } catch (const std::exception& e) {
    log(std::string("Exception While Showing Inter ") + e.what());
    return false;
  }
}

bool Quillora::canShowInterBecauseOfTimeCheck() {
  const double seconds = std::chrono::duration<double>(engine::WallClock::Now() - lastAdShownTime).count();
  const int32_t gap = SdkSettings::Current().adTimerInter;
  // Strictly more than the gap: with a gap of 30, exactly 30 seconds answers false and 30.5
  // answers true, logged as "30.5/30".
  tempBoolForTimeCheckInter = seconds > gap;
  log("LastAdShow Time: " + FormatSeconds(seconds) + "/" + std::to_string(gap) +
      " So Returning: " + (tempBoolForTimeCheckInter ? "True" : "False"));
  return tempBoolForTimeCheckInter;
}

bool Quillora::isInterestitialAvailable(Placeholders placeholder, bool loadNewRV) {
  InterestitialsManager* manager = InterestitialsManager::Instance();
  return manager && manager->isInterestitialReadyToShow(placeholder, loadNewRV);
}

void Quillora::setAdBreakCallBack(std::function<void()> callback, bool runOnlyOnce) {
  // When ad breaks are switched off the callback is not kept, and a timer from an earlier call is
  // left as it is.
  if (!SdkSettings::Current().EnableAdBreak) {
    log("AdBreak is Disabled..Make sure it is enabled.");
    return;
  }
  // A timer left running by an earlier call could never be stopped again.
  if (adBreakRoutine_) StopRoutine(*adBreakRoutine_);
  adBreakCallBack = std::move(callback);
  adBreakRoutine_ = StartRoutine(AdBreak(runOnlyOnce));
  log("AdBreak Started");
}

engine::Routine Quillora::AdBreak(bool runOnlyOnce) {
  // Waits in real time, so a paused or slowed game does not stretch the interval. The length is
  // read at the start of a round, so a changed AdBreakTimer counts from the next one.
  co_await engine::WaitSecondsRealtime{static_cast<float>(SdkSettings::Current().AdBreakTimer)};
  if (adBreakCallBack) adBreakCallBack();
  if (!runOnlyOnce) {
    // A repeating break starts a fresh routine for the next round and stores its handle over the
    // old one, so that stopAdBreakLogic reaches the round now waiting.
    adBreakRoutine_ = StartRoutine(AdBreak(false));
    log("AdBreak Timer Restarted.");
  } else {
    log("AdBreak Set to Run Only Once.");
  }
}

void Quillora::stopAdBreakLogic() {
  if (!adBreakRoutine_) {
    log("AdBreak Coroutine is Null so there is nothing to Stop.");
    return;
  }
  StopRoutine(*adBreakRoutine_);
  log("AdBreak Coroutine Stopped.");
}

void Quillora::showRewardedVideoAds(Placeholders placeholder, const std::string& subPlaceholder,
                                    std::function<void()> rewardedAdCompleted,
                                    std::function<void()> rewardedFailedCallback) {
  // Kept before the gates, unlike for interstitials, so a refused call still changes the stored
  // placement.
  RV_subPlaceholder = subPlaceholder;
  Placeholder_RV = placeholder;
  try {
    log("Trying to show ad for " + std::string(PlaceholderName(placeholder)));
    if (SDKInitCallSent) {
      // On a device rated too poor the call ends silently: no toast and neither callback.
      if (FirebaseManager::Instance().isQualityPoorAndStopSDK()) return;
      if (!checkForNoInternetDialog()) {
        _ShowAndroidToastMessage("Rewarded Videos are Not Available. Check your Internet Connection.");
        return;
      }
      RVManager* manager = RVManager::Instance();
      if (!manager) log("RV MANAGER IS NULL.");
      // The callbacks move into the manager here, so after this point it alone can run them; a
      // refusal adds a toast.
      if (!manager ||
          !manager->showRewardedVideoAds(std::move(rewardedAdCompleted), std::move(rewardedFailedCallback))) {
        _ShowAndroidToastMessage("Rewarded Videos are Not Available. Check your internet connection.");
      }
    } else if (!AdsSDKInitialized) {
      // A show call before initialisation shows nothing and the game goes on: the caller hears
      // that there is no ad, as it would from a network without one.
      log(kNotInitialized);
      if (rewardedFailedCallback) rewardedFailedCallback();
    }
  } catch (const std::exception& e) {
    log(std::string("Exception While Showing RVs ") + e.what());
  }
}

void Quillora::showRVInter(Placeholders placeholder, const std::string& subPlaceholder,
                           std::function<void()> rewardedAdCompleted, std::function<void()> rewardedFailedCallback) {
  RVInter_subPlaceholder = subPlaceholder;
  Placeholder_RVInter = placeholder;
  try {
    if (SDKInitCallSent) {
      if (FirebaseManager::Instance().isQualityPoorAndStopSDK()) return;
      if (!checkForNoInternetDialog()) {
        _ShowAndroidToastMessage("Rewarded Videos are Not Available. Check your internet connection.");
        return;
      }
      const PlaceholderReader& reader = PlaceholderReader::Instance();
      // The settings come from the block named by the reader's RVInterPlaceholder, not from the
      // `placeholder` argument, which is passed on to the show call.
      const Placeholder* block = reader.getPlceHolderObj(reader.RVInterPlaceholder);
      if (!block || !block->RVInter.Enabled) {
        log("Rewarded Inters are Nor Admob or They are Not Enabled.");
        return;
      }
      // Network 2 goes to the AdMob manager; other values fall through to a rewarded video.
      if (block->RVInter.Network == 2) {
        AdmobRVInter* manager = AdmobRVInter::Instance();
        if (!manager ||
            !manager->showAdmobRVInter(placeholder, std::move(rewardedAdCompleted), std::move(rewardedFailedCallback))) {
          _ShowAndroidToastMessage("Rewarded Videos are Not Available. Check your Internet Connection.");
        }
        return;
      }
      // Runs the connectivity and quality gates a second time and overwrites the rewarded video's
      // stored placement with this one.
      showRewardedVideoAds(placeholder, RVInter_subPlaceholder, std::move(rewardedAdCompleted),
                           std::move(rewardedFailedCallback));
    } else if (!AdsSDKInitialized) {
      log(kNotInitialized);
      if (rewardedFailedCallback) rewardedFailedCallback();
    }
  } catch (const std::exception& e) {
    log(std::string("Exception While Showing RV Inter ") + e.what());
  }
}

bool Quillora::isRewardedInterestitialAvailble() const {
  const AdmobRVInter* manager = AdmobRVInter::Instance();
  return manager && manager->isRewardedIntertitialAvailable();
}

bool Quillora::isRewardedVideoAvailable(Placeholders placeholder, bool loadNewInter) {
  RVManager* manager = RVManager::Instance();
  return manager && manager->isRewardedVideoAdAvailable(placeholder, loadNewInter);
}

void Quillora::enabelRVInterAds() {
  if (RVInterObj) RVInterObj->SetActive(true);
}

// --- analytics forwards -------------------------------------------------------------------

void Quillora::logEvent(const std::string& eventName) { FirebaseManager::Instance().logEvent(eventName); }

void Quillora::logEventWithStringValueParameter(const std::string& eventName, const std::string& parameterName,
                                                const std::string& value) {
  FirebaseManager::Instance().LogEventWithStringValueParameter(eventName, parameterName, value);
}

void Quillora::logEventWithIntValueParameter(const std::string& eventName, const std::string& parameterName,
                                             int32_t value) {
  FirebaseManager::Instance().logEventWithIntValueParameter(eventName, parameterName, value);
}

void Quillora::logLevelProgression(FirebaseManager::LevelStatus status, FirebaseManager::LevelType type,
                                   int32_t levelNumber, FirebaseManager::LevelFailReason reason) {
  FirebaseManager::Instance().logLevelProgression(status, type, levelNumber, reason);
}

void Quillora::logPowerUpUsage(FirebaseManager::PowerUpNames standardName, const std::string& gameName) {
  FirebaseManager::Instance().logPowerUpUsage(standardName, gameName);
}

// Switches on the two bridge objects that the settings allow and hands over a game hook that was
// waiting for the first of them.
void Quillora::EnableByteBrewAndAppsFlyer() {
  log(std::string("ByteBrew Enabled: ") + TrueFalse(EnableByteBrew) + " AppsFlyer Enabled: " + TrueFalse(EnableAppsflyer));
  // A bridge object that is already active was started by something else: it counts as disabled.
  if (EnableByteBrew && ByteBrewHelperObj && !ByteBrewHelperObj->ActiveSelf()) {
    ByteBrewHelperObj->SetActive(true);
    log("ByteBrew Enabled");
    // A hook is waiting here when setByteFuntionsForGameLogic was called before the helper
    // existed. The flag makes sure it is handed over once.
    if (byteBrewHelperRemoteFuntion && !callByteBrewRemoteOnce) {
      callByteBrewRemoteOnce = true;
      if (ByteBrewHelper* bb = ByteBrewHelper::Instance()) bb->setRemoteConfigOnSuccess(byteBrewHelperRemoteFuntion);
      log("ByteBrew Remote is Set.");
    }
  } else {
    log("ByteBrew is Disabled from SDK Settings.");
  }
  if (EnableAppsflyer && AppsFlyerObj && !AppsFlyerObj->ActiveSelf()) {
    AppsFlyerObj->SetActive(true);
    Quillora_AppsFlyer::Instance().initAppsFlyer();
    log("AppsFlyer Enabled");
  } else {
    log("AppsFlyer is Disabled from SDK Settings.");
  }
  // Comes after both bridges had their chance to start. It receives the two settings, not whether
  // an object was really switched on.
  AdRevenue::Current().pushBufferData(EnableAppsflyer, EnableByteBrew);
}

void Quillora::setByteFuntionsForGameLogic(std::function<void()> PullGameLogicRemoteFuntion) {
  ByteBrewHelper* bb = ByteBrewHelper::Instance();
  if (!bb) {
    // Kept without looking at EnableByteBrew; that setting is tested later, when the bridge would
    // be switched on.
    byteBrewHelperRemoteFuntion = std::move(PullGameLogicRemoteFuntion);
    log("ByteBerewHelper Instance Was Null. Will Initialize it Later.");
  } else if (!EnableByteBrew) {
    log("ByteBrew is Used but it is Disabled in SDK Settings.");
  } else {
    bb->setRemoteConfigOnSuccess(std::move(PullGameLogicRemoteFuntion));
    // Marks the hook as delivered, so EnableByteBrewAndAppsFlyer does not replace it with an older
    // one that was kept.
    callByteBrewRemoteOnce = true;
  }
}

// --- remote values ------------------------------------------------------------------------

int64_t Quillora::getRemoteLong(const std::string& key, int64_t defaultValue) {
  return FirebaseManager::Instance().GetRemoteLong(key, defaultValue);
}

bool Quillora::getRemoteValuebool(const std::string& key, bool defaultValue) {
  return FirebaseManager::Instance().GetRemoteValueBool(key, defaultValue);
}

double Quillora::getValueDouble(const std::string& key, double defaultValue) {
  return FirebaseManager::Instance().GetRemoteValueDouble(key, defaultValue);
}

std::string Quillora::getValueString(const std::string& key, const std::string& defaultValue) {
  return FirebaseManager::Instance().GetRemoteValueString(key, defaultValue);
}

void Quillora::setFirebaseRemoteFuntionsForGameLogic(std::function<void(FirebaseManager::Defaults&)> custom,
                                                     std::function<void()> apply) {
  FirebaseManager::Instance().setFirebaseRemoteValuesGameLogicFN(std::move(custom), std::move(apply));
}

}  // namespace quillora
