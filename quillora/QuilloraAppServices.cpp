// The facade's side of the device's app services: the rating prompt and the store's review sheet,
// the no-internet dialog's close, and the flexible app update started at initialisation.

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "platform/Platform.h"
#include "quillora/FirebaseManager.h"
#include "quillora/GooglePlayReviewManager.h"
#include "quillora/Quillora.h"
#include "quillora/SdkSettings.h"

namespace quillora {

// --- rating and review ------------------------------------------------------------------------

int32_t Quillora::getUserReviewValue() const { return engine::PlayerPrefs::GetInt("userhasreviewed", 0); }
void Quillora::setUserReviewValue(int32_t value) { engine::PlayerPrefs::SetInt("userhasreviewed", value); }
bool Quillora::getbyPassCutomRateUsDialog() const { return SdkSettings::Current().byPassCutomRateUsDialog; }
void Quillora::setbyPassCutomRateUsDialog(bool v) { SdkSettings::Current().byPassCutomRateUsDialog = v; }
int32_t Quillora::getUserReviewLevelNo() const { return SdkSettings::Current().UserReviewLevelNo; }
void Quillora::setUserReviewLevelNo(int32_t v) { SdkSettings::Current().UserReviewLevelNo = v; }

bool Quillora::ShowRateUsDialog(int32_t currentGameLevel) {
  if (FirebaseManager::Instance().isQualityPoorAndStopSDK()) return false;
  if (!GooglePlayReviewManager::EnableInAppReview()) {
    log("Review System is Disabled.");
    return false;
  }
  log("Review System is Enabled. Starting Review Logic.");
  if (getUserReviewValue() != 0) {
    log("Cannot Show Review, Already done by User.");
    return false;
  }
  const int32_t due = getUserReviewLevelNo();
  if (currentGameLevel != due) {
    log("Level Not Matched.Rating Dialog will not be shown." + std::to_string(currentGameLevel) + "/" +
        std::to_string(due));
    return false;
  }
  log("Level Matched.Trying to Show Rating Dialog");
  if (getbyPassCutomRateUsDialog()) {
    // The sheet's own answer: when no sheet launches (none preloaded, or spent), the level flow
    // must keep its interstitial rather than skip it for a prompt that never appeared.
    GooglePlayReviewManager* review = GooglePlayReviewManager::Instance();
    return review && review->ShowRateUsDialog();
  }
  // A scene without the dialog opens nothing, and the level flow keeps its interstitial.
  if (!RateUsDialog) return false;
  RateUsDialog->SetActive(true);
  return true;
}

// --- the no-internet dialog ---------------------------------------------------------------------

bool Quillora::getEnableNoInternetCheck() const { return SdkSettings::Current().EnableNoInternetCheck; }
void Quillora::setEnableNoInternetCheck(bool v) { SdkSettings::Current().EnableNoInternetCheck = v; }

void Quillora::disableNoInternetDialog() {
  engine::Clock& clock = world().clock();
  // Put back what the dialog found, but only if the scale is still the one the dialog set: a
  // scale someone else set meanwhile (a panel closing, a pause) is theirs to keep.
  if (clock.TimeScale() == scaleSetByNoInternet_) clock.SetTimeScale(scaleBeforeNoInternet_);
  if (NoInternetDialog) NoInternetDialog->SetActive(false);
}

// --- the flexible app update ----------------------------------------------------------------------

bool Quillora::getEnableForceUpdate() const { return SdkSettings::Current().EnableForceUpdate; }
void Quillora::setEnableForceUpdate(bool v) { SdkSettings::Current().EnableForceUpdate = v; }

void Quillora::startCheckingForAnUpdate() {
  platform::Platform* p = platform::Platform::Current();
  if (!p) return;
  appUpdateManager = &p->appUpdate();
  appUpdateCheck = StartRoutine(CheckForUpdate());
}

namespace {

// The answer of one request of the update service, shared with its callback: the routine that
// waits for it may be stopped before the service answers.
struct UpdateAnswer {
  bool done = false;
  std::string error;
  std::optional<platform::AppUpdateService::UpdateInfo> info;
};

}  // namespace

engine::Routine Quillora::CheckForUpdate() {
  auto answer = std::make_shared<UpdateAnswer>();
  appUpdateManager->GetAppUpdateInfo(
      [answer](std::optional<platform::AppUpdateService::UpdateInfo> info, const std::string& error) {
        answer->info = info;
        answer->error = error;
        answer->done = true;
      });
  // A plain pointer in the awaiter: GCC 12 destroys a co_await temporary that owns state twice.
  const auto* pending = answer.get();
  co_await engine::WaitUntil{[pending] { return pending->done; }};
  if (!answer->info) {
    log("App Update Check Failed with Error: " + answer->error);
    co_return;
  }
  appUpdateInfoResult = answer->info;
  appUpdateOptions = platform::AppUpdateService::UpdateOptions{};
  appUpdateOptions.flexible = true;
  appUpdateOptions.allowAssetPackDeletion = false;
  log("App Update Check is Successful.Starting Update Logic with Staneless Days: " +
      std::to_string(appUpdateInfoResult->stalenessDays) + " and Priroty: " +
      std::to_string(appUpdateInfoResult->priority));
  StartRoutine(StartFlexibleUpdate());
}

engine::Routine Quillora::StartFlexibleUpdate() {
  auto answer = std::make_shared<UpdateAnswer>();
  appUpdateManager->StartUpdate(*appUpdateInfoResult, appUpdateOptions, [answer](const std::string& error) {
    answer->error = error;
    answer->done = true;
  });
  log("App Update Started.");
  const bool pausedBefore = pauseOpenAds;
  pauseOpenAdsTemporarily();
  // A plain pointer in the awaiter: GCC 12 destroys a co_await temporary that owns state twice.
  const auto* pending = answer.get();
  co_await engine::WaitUntil{[pending] { return pending->done; }};
  if (!answer->error.empty()) {
    // A start that failed (no update in the store, the player declined) finished nothing: say
    // so. It put nothing on screen either, so the pause it took goes at once; holding resume ads
    // back for the timed release would cost every healthy launch its resume ads for 15 s. A pause
    // someone else held before is theirs to release.
    log("App Update Failed to Start with Error: " + answer->error);
    if (!pausedBefore) pauseOpenAds = false;
    co_return;
  }
  log("App Update Finished.");
  StartRoutine(CompleteFlexibleUpdate());
}

engine::Routine Quillora::CompleteFlexibleUpdate() {
  enableOpenAdsWhichWereTemporarilyPaused();
  auto answer = std::make_shared<UpdateAnswer>();
  appUpdateManager->CompleteUpdate([answer](const std::string& error) {
    answer->error = error;
    answer->done = true;
  });
  // A plain pointer in the awaiter: GCC 12 destroys a co_await temporary that owns state twice.
  const auto* pending = answer.get();
  co_await engine::WaitUntil{[pending] { return pending->done; }};
  log("Update Failed with Error: " + answer->error);
}

}  // namespace quillora
