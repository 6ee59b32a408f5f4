#pragma once
// The SDK's switches that the ads configuration's settings block writes (its "Configs" member),
// in one plain record. The facade, the analytics manager and the format managers read theirs
// from here; the ones whose Parts are not built yet (review, banners, quality) wait here for them.
// Values are the constructors' ones; the start sequence forces some right after the packaged read.

#include <cstdint>

namespace quillora {

struct SdkSettings {
  // --- facade (Quillora) ---
  bool EnableLogs = true;
  bool DoubleBannerAds = true;
  bool EnableQualityControl = false;
  int32_t adTimerInter = 0;          // seconds between interstitials
  bool enableFirebaseLogs = true;
  float maxWaitToShowOpenAd = 10.0f; // seconds the splash waits for a launch app-open ad
  int32_t UserReviewLevelNo = 3;
  bool isTestModeEnabled = false;
  bool EnableNoInternetCheck = false;
  bool LogAFExtraEvents = false;
  bool EnableAdBreak = false;
  int32_t AdBreakTimer = 60;
  bool byPassCutomRateUsDialog = false;
  bool EnableForceUpdate = true;
  // --- analytics manager (FirebaseManager) ---
  bool logAdRequests = false;
  bool logBannerAdData = false;
  bool EnableNativeAds = false;
  bool EnableQualityAdjuster = false;
  bool DisableSDKOnLowMemory = false;
  bool SendRevDataToBB = false;
  // --- review manager (GooglePlayReviewManager), banners (AdmobBanners), open ads ---
  int32_t ReviewDialogType = 2;
  bool EnableInAppReview = false;
  bool AreExpandableBanner = false;
  bool preLoadOpenAd = false;
  // --- the screen: set by the remote apply step only ---
  bool ScreenNeverSleep = false;

  // The one record of the process.
  static SdkSettings& Current();
  // Back to a fresh process's values (tests, a second launch in one process).
  static void Reset();
};

}  // namespace quillora
