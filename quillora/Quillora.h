#pragma once
// The SDK's single entry point: one component in the start scene that survives every scene load.
// It holds the SDK's settings (editor-set ones here, the ads configuration's in SdkSettings), the
// ad unit ids of both networks, the placement each format was last asked for and the state the
// format managers share; it runs the SDK's start-up (background load of the next scene, packaged
// ads configuration, session count, consent, hand-off to analytics and remote configuration, and
// the switch out of the start scene that the app-open manager decides), and it owns the SDK log,
// ad removal, the session number and the connectivity gates.
//
// Quillora.cpp: start-up, log, ad removal, gates, the switch. QuilloraOpenAds.cpp: app-open ads on
// resume and their temporary pause. QuilloraBanners.cpp: banners and medium rectangles. Formats
// that are not built yet answer "nothing to show".

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"
#include "engine/time/WallClock.h"
#include "platform/AdmobAdSize.h"
#include "platform/AppUpdateService.h"
#include "quillora/BannerPositions.h"
#include "quillora/FirebaseManager.h"
#include "quillora/Placeholders.h"

namespace engine {
class AsyncOperation;
class GameObject;
}  // namespace engine

namespace quillora {

class Quillora : public engine::Component {
 public:
  using TimePoint = engine::WallClock::TimePoint;

  Quillora();
  ~Quillora() override;

  // The registered facade; when none is, the first one found in the loaded scenes (registered
  // then, and kept across loads). Null when there is none.
  static Quillora* Instance();
  // The name of the scene the start scene hands over to; the game writes it before the facade
  // starts ("MainMenu", or "GameScene" on the very first launch).
  static inline std::string MainMenuSceneName = "MainMenu";
  // A fresh process's statics (tests; two launches in one process).
  static void ResetStatics();

  // --- editor-set values (data of the shipped start scene) ---
  std::string sdkVersion = "Quillora_4.9";
  std::string SplashSceneName = "Splash";
  bool EnableByteBrew = false;
  bool EnableAppsflyer = true;
  std::string AppsFlyerID;  // the attribution key is a setting of the environment, never committed
  std::string ItunesID;
  bool EnableBannerOnInit = false;
  bool isChildDirected = false;
  // Unit ids of our own test units on the simulated networks.
  std::string AdmobOpenAdID = "clearway-admob-app-open";
  std::string AdmobBannerID = "clearway-admob-banner";
  std::string AdmobBigBannerID = "clearway-admob-mrec";
  std::string AdmobInterID = "clearway-admob-interstitial";
  std::string AdmobRVideoID = "clearway-admob-rewarded";
  std::string AdmobRVInterID = "clearway-admob-rewarded-interstitial";
  std::string ApplovinOpenAdID = "clearway-max-app-open";
  std::string ApplovinBannerUnitID = "clearway-max-banner";
  std::string ApplovinBigBannerUnitID = "clearway-max-mrec";
  std::string ApplovoinInterestitialUnitID = "clearway-max-interstitial";
  std::string ApplovoinInterestitialUnitIDWithoutAdmob = "clearway-max-interstitial-2";
  std::string ApplovoinRewardedVideoUnitID = "clearway-max-rewarded";
  engine::GameObject* OpenAdBG = nullptr;
  engine::GameObject* RateUsDialog = nullptr;
  engine::GameObject* NoInternetDialog = nullptr;
  engine::GameObject* RVInterObj = nullptr;
  engine::GameObject* ByteBrewHelperObj = nullptr;
  engine::GameObject* AppsFlyerObj = nullptr;

  // --- placement state ---
  Placeholders Placeholder_Banner = Placeholders::Default;
  Placeholders Placeholder_BigBanner = Placeholders::Default;
  Placeholders Placeholder_RVInter = Placeholders::Default;
  Placeholders Placeholder_Inter = Placeholders::Default;
  Placeholders Placeholder_RV = Placeholders::Default;
  Placeholders Placeholder_OpenAd = Placeholders::Default;
  Placeholders Placeholder_inAppPurchase = Placeholders::Default;
  std::string banner_subPlaceholder = "Default";
  std::string Bigbanner_subPlaceholder = "Default";
  std::string Inter_subPlaceholder = "Default";
  std::string RV_subPlaceholder = "Default";
  std::string RVInter_subPlaceholder = "Default";

  // --- run-time state ---
  bool _areAdsRemoved = false;
  bool pleaseRemoveAds = false;
  bool AdShowingAtTheMoment = false;
  TimePoint lastAdShownTime;
  std::string currentActiveSceneName;
  TimePoint SDKStartTime;
  int32_t SDKsessionNumber = 0;
  int32_t UserDayPlayingTheGame = 0;
  bool AdsSDKInitialized = false;
  bool SDKInitCallSent = false;
  bool runOnce = false;
  std::function<void()> SDKInitSuccessCallback;
  bool StartFirebaseInitialization = false;
  bool ConsentFailSafeApplied = false;
  bool logNoInternetOnceOnly = true;
  bool bannerCalledBeforeInit = false, bannerHideCallSent = false, bigBannerHideCallSent = false;
  bool bannerBeingShown = false, BigbannerBeingShown = false;
  bool OpenAdCheck_BannerBeingShown = false, OpenAdCheck_BigBannerBeingShown = false;
  bool isBannerClicked = false, mBannerExpandable = false;
  bool pauseOpenAds = false;
  int32_t FocusCounter = 0;
  bool flg_openGoogleReviewDialog = false;
  std::shared_ptr<engine::AsyncOperation> SceneSwitchasyncOperation;
  AdmobBannerPosition admobBannerPosition = AdmobBannerPosition::Bottom;
  MaxBannerPosition maxBannerPosition = MaxBannerPosition::BottomCenter;
  // The banner's AdMob size and both networks' medium-rectangle anchors as last asked for: what
  // the start-up and the app-open logic show again.
  platform::AdmobAdSize admobBannerSize = platform::AdmobAdSize::Banner();
  AdmobBannerPosition admobBigBannerPosition = AdmobBannerPosition::BottomLeft;
  MaxBannerPosition maxBigBannerPosition = MaxBannerPosition::BottomLeft;

  // --- start-up ---
  void startConsenting();
  void OnConsentInfoUpdated(const std::optional<std::string>& error);
  void StartFirebaseInitializations() { StartFirebaseInitialization = true; }
  void ATTStatusRecieved(int32_t status);

  // --- the game's initialisation call ---
  void initQuillora(AdmobBannerPosition admobPosition, MaxBannerPosition maxPosition, bool isDefaultBannerAdaptive);
  void initAdsSDKs();
  bool isSDKInitialized() const { return AdsSDKInitialized; }
  void setSDKInitCallback(std::function<void()> callback) { SDKInitSuccessCallback = std::move(callback); }

  // --- log, ad removal, gates, toast, session ---
  void log(std::string_view msg) const;
  void LogException(const std::string* exceptionText, const std::string* msg) const;
  bool areAdsRemoved() const { return _areAdsRemoved; }
  void removeAds() { pleaseRemoveAds = true; }
  bool checkForInternetOnly() const;
  bool checkForNoInternetDialog();
  // Hides the no-internet dialog and gives the game back the time scale it had before the dialog
  // slowed it, unless something else changed the scale meanwhile (a level paused behind it stays
  // paused).
  void disableNoInternetDialog();
  bool getEnableNoInternetCheck() const;
  void setEnableNoInternetCheck(bool v);
  void _ShowAndroidToastMessage(const std::string& message) const;
  int32_t getSessionNumber() const { return SDKsessionNumber; }

  // --- the switch out of the start scene ---
  void LoadSceneForMainMenu();
  void setMainmenuScene(const std::string& place);
  bool isSceneMainMenu() const;
  void StartOpenAdLogic(const std::string& msg);
  void startFirebaseBackupCoroutine();

  // --- app-open ads on resume and their pause (QuilloraOpenAds.cpp) ---
  void OnApplicationFocus(bool focus);
  void pauseOpenAdsTemporarily();
  void enableOpenAdsWhichWereTemporarilyPaused();
  bool getIfOpenAdsArePaused() const { return pauseOpenAds; }
  bool isOpenAdsPaused() const { return pauseOpenAds; }
  bool getShowMultipleOpenAds() const;

  // --- banners and medium rectangles ---
  // The gates (connectivity, device quality), the placement's banner rules, then the network the
  // configuration names. The placement, sizes, positions and the collapsible wish are kept first,
  // so a later restore (start-up, after an app-open ad) shows the same banner.
  void ShowBanner(Placeholders placeholder, const std::string& subPlaceholder, platform::AdmobAdSize admobAdSize,
                  AdmobBannerPosition admobAdPosition, MaxBannerPosition bannerPosition, bool isBannerExpandable);
  // The same with the kept size, positions and collapsible wish.
  void ShowBanner(Placeholders placeholder, const std::string& subPlaceholder);
  void showBigBanner(Placeholders placeholder, const std::string& subPlaceholder, AdmobBannerPosition admobAdPosition,
                     MaxBannerPosition bannerPosition);
  void showBigBanner(Placeholders placeholder, const std::string& subPlaceholder);
  // Each hides the format on both networks, whichever showed it.
  void hideBanner();
  void hideBigBanner();
  bool canShowDoubleBanners() const;
  Placeholders getPlaceholder_Banner() const { return Placeholder_Banner; }
  void setPlaceholder_Banner(Placeholders v) { Placeholder_Banner = v; }
  Placeholders getPlaceholder_BigBanner() const { return Placeholder_BigBanner; }
  void setPlaceholder_BigBanner(Placeholders v) { Placeholder_BigBanner = v; }
  bool getBannerExpandable() const { return mBannerExpandable; }
  void setBannerExpandable(bool v) { mBannerExpandable = v; }
  bool getisBannerClicked() const { return isBannerClicked; }
  void setisBannerClicked(bool v) { isBannerClicked = v; }
  bool getbannerCalledBeforeInit() const { return bannerCalledBeforeInit; }
  void setbannerCalledBeforeInit(bool v) { bannerCalledBeforeInit = v; }
  bool getbannerHideCallSent() const { return bannerHideCallSent; }
  void setbannerHideCallSent(bool v) { bannerHideCallSent = v; }
  bool getbigBannerHideCallSent() const { return bigBannerHideCallSent; }
  void setbigBannerHideCallSent(bool v) { bigBannerHideCallSent = v; }
  bool getbannerBeingShown() const { return bannerBeingShown; }
  void setbannerBeingShown(bool v) { bannerBeingShown = v; }
  bool getBigbannerBeingShown() const { return BigbannerBeingShown; }
  void setBigbannerBeingShown(bool v) { BigbannerBeingShown = v; }
  bool getOpenAdCheck_BannerBeingShown() const { return OpenAdCheck_BannerBeingShown; }
  void setOpenAdCheck_BannerBeingShown(bool v) { OpenAdCheck_BannerBeingShown = v; }
  bool getOpenAdCheck_BigBannerBeingShown() const { return OpenAdCheck_BigBannerBeingShown; }
  void setOpenAdCheck_BigBannerBeingShown(bool v) { OpenAdCheck_BigBannerBeingShown = v; }
  bool getDoubleBannerAds() const;
  void setDoubleBannerAds(bool v);
  // Interstitials: the gates (connectivity, device quality), then the interstitial manager's show
  // decision for this placement; true when an ad went to a network. Before initialisation the
  // call logs the "not initialized" line and shows nothing.
  bool ShowInterestitial(Placeholders placeholder, const std::string& subPlaceholder,
                         std::function<void()> interAdClosed);
  // The pacing test: more than adTimerInter seconds since the last full-screen ad (logged).
  bool canShowInterBecauseOfTimeCheck();
  bool isInterestitialAvailable(Placeholders placeholder, bool loadNewRV);
  // The ad-break timer: runs `callback` every AdBreakTimer seconds (once when `runOnlyOnce`). A
  // second call stops the first timer before it starts its own.
  void setAdBreakCallBack(std::function<void()> callback, bool runOnlyOnce);
  void stopAdBreakLogic();
  bool tempBoolForTimeCheckInter = false;  // the last answer of the pacing test
  // Rewarded videos: the gates, then the rewarded manager's show for this placement. The
  // completed callback runs once, after the ad closed, only when the show earned its reward; the
  // failed callback only when there was nothing to show. Otherwise a toast (or nothing) tells.
  void showRewardedVideoAds(Placeholders placeholder, const std::string& subPlaceholder,
                            std::function<void()> rewardedAdCompleted, std::function<void()> rewardedFailedCallback);
  bool isRewardedVideoAvailable(Placeholders placeholder, bool loadNewInter);
  // The rewarded interstitial: on AdMob when the configuration serves it there, else a rewarded
  // video with the same callbacks.
  void showRVInter(Placeholders placeholder, const std::string& subPlaceholder,
                   std::function<void()> rewardedAdCompleted, std::function<void()> rewardedFailedCallback);
  bool isRewardedInterestitialAvailble() const;
  void enabelRVInterAds();
  // --- rating and review (QuilloraAppServices.cpp) ---
  // The rating prompt at a completed level: once per install, at UserReviewLevelNo. True when a
  // prompt is on its way: the own dialog opened, or (bypassing it) the store's sheet launched.
  bool ShowRateUsDialog(int32_t currentGameLevel);
  // Asks for the store's review sheet on the next frame.
  void openReviewDialogByGoogle() { flg_openGoogleReviewDialog = true; }
  int32_t getUserReviewValue() const;  // "userhasreviewed"
  void setUserReviewValue(int32_t value);
  bool getbyPassCutomRateUsDialog() const;
  void setbyPassCutomRateUsDialog(bool v);
  int32_t getUserReviewLevelNo() const;
  void setUserReviewLevelNo(int32_t v);

  // --- the flexible app update (QuilloraAppServices.cpp), once per process from initialisation ---
  void startCheckingForAnUpdate();
  bool getEnableForceUpdate() const;
  void setEnableForceUpdate(bool v);
  platform::AppUpdateService* appUpdateManager = nullptr;
  std::optional<engine::RoutineHandle> appUpdateCheck;  // the running check
  std::optional<platform::AppUpdateService::UpdateInfo> appUpdateInfoResult;
  platform::AppUpdateService::UpdateOptions appUpdateOptions;

  // --- analytics forwards ---
  void logEvent(const std::string& eventName);
  void logEventWithStringValueParameter(const std::string& eventName, const std::string& parameterName,
                                        const std::string& value);
  void logEventWithIntValueParameter(const std::string& eventName, const std::string& parameterName, int32_t value);
  void logLevelProgression(FirebaseManager::LevelStatus status, FirebaseManager::LevelType type, int32_t levelNumber,
                           FirebaseManager::LevelFailReason reason);
  void logPowerUpUsage(FirebaseManager::PowerUpNames standardName, const std::string& gameName);
  void EnableByteBrewAndAppsFlyer();
  // Registers the game's hook for the second analytics service's remote values; kept until that
  // bridge exists when it does not yet.
  void setByteFuntionsForGameLogic(std::function<void()> PullGameLogicRemoteFuntion);
  std::function<void()> byteBrewHelperRemoteFuntion;
  bool callByteBrewRemoteOnce = false;

  // --- remote values ---
  int64_t getRemoteLong(const std::string& key, int64_t defaultValue);
  bool getRemoteValuebool(const std::string& key, bool defaultValue);
  double getValueDouble(const std::string& key, double defaultValue);
  std::string getValueString(const std::string& key, const std::string& defaultValue);
  void setFirebaseRemoteFuntionsForGameLogic(std::function<void(FirebaseManager::Defaults&)> custom,
                                             std::function<void()> apply);

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  engine::Routine startSDK();
  engine::Routine CheckForUpdate();
  engine::Routine StartFlexibleUpdate();
  engine::Routine CompleteFlexibleUpdate();
  // The scale the game had when the no-internet dialog slowed it, and the scale it set.
  float scaleBeforeNoInternet_ = 1.0f;
  float scaleSetByNoInternet_ = 1.0f;
  engine::Routine FailSafeForConsent();
  engine::Routine StartOpenAdLogic_cr(double delayInSeconds);
  engine::Routine pauseOpenAdTemp();
  engine::Routine AdBreak(bool runOnlyOnce);
  std::function<void()> adBreakCallBack;
  std::optional<engine::RoutineHandle> adBreakRoutine_;
  engine::Routine OnResumeOpenAds();
  void RestartConsentFailSafe();

  bool holdsInstance_ = false;
  int sceneListener_ = 0;
  int focusListener_ = 0;
  engine::RoutineHandle consentFailSafe_;
  engine::RoutineHandle firebaseBackup_;
  engine::RoutineHandle pauseRelease_;
};

}  // namespace quillora
