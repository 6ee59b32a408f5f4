// The facade's side of app-open ads: the resume trigger on focus changes and the temporary pause
// that keeps resume ads away while another full-screen ad, a purchase, a review or an update has
// the screen.

#include "quillora/OpenAdsManager.h"
#include "quillora/PlaceholderReader.h"
#include "quillora/Quillora.h"
#include "quillora/SdkLog.h"

namespace quillora {

void Quillora::OnApplicationFocus(bool focus) {
  if (FocusCounter == 0) {
    // A phone reports focus once as the app starts: that is no return to the app.
    FocusCounter = 1;
    return;
  }
  if (!checkForInternetOnly()) return;
  if (!focus) {
    log("The App is in Bckground");
    return;
  }
  log("The App is No Longer in Bckground");
  if (pauseOpenAds) {
    log("Cannot Show Open Ads because they are Temporarily Disabled.");
    enableOpenAdsWhichWereTemporarilyPaused();
    return;
  }
  if (!AdsSDKInitialized || _areAdsRemoved) return;
  log("Show OpenAds on State Changed.");
  const Placeholder* openAds = PlaceholderReader::Instance().getPlceHolderObj(PlaceholderReader::Instance().OpenAdPlaceHolder);
  if (!openAds) {
    log("OpenAds OnResume Json Object is Null. Check JSON");
    return;
  }
  if (!openAds->OpenAd.ShowOnResume) {
    log("OpenAds OnResume are Disabled from Json");
    return;
  }
  if (openAds->OpenAd.Network == 2) {
    if (isBannerClicked) {
      isBannerClicked = false;
      enableOpenAdsWhichWereTemporarilyPaused();
    }
    if (OpenAdsManager* m = OpenAdsManager::Instance()) m->checkForOpenAdsOnStateChanged(true);
    return;
  }
  StartRoutine(OnResumeOpenAds());
}

engine::Routine Quillora::OnResumeOpenAds() {
  co_await engine::WaitSecondsRealtime{1.0};
  if (AdsSDKInitialized && !pauseOpenAds) {
    if (OpenAdsManager* m = OpenAdsManager::Instance()) m->checkForOpenAdsOnStateChanged(true);
  }
}

bool Quillora::getShowMultipleOpenAds() const {
  const Placeholder* openAds = PlaceholderReader::Instance().getPlceHolderObj(PlaceholderReader::Instance().OpenAdPlaceHolder);
  if (!openAds) {
    log("OpenAd Json Object is Null. Check JSON");
    return false;
  }
  if (openAds->OpenAd.ShowOnResume) return true;
  log("OpenAds are Disabled on Resume from Json");
  return false;
}

void Quillora::pauseOpenAdsTemporarily() {
  pauseOpenAds = true;
  log("Temporary OpenAds Paused Enabled");
}

void Quillora::enableOpenAdsWhichWereTemporarilyPaused() {
  log("Call sent to Enable Temporary OpenAds Paused");
  if (pauseRelease_.Valid()) StopRoutine(pauseRelease_);
  pauseRelease_ = StartRoutine(pauseOpenAdTemp());
}

// On real time: a paused level (time scale 1e-6) must not keep resume ads away for good.
engine::Routine Quillora::pauseOpenAdTemp() {
  co_await engine::WaitSecondsRealtime{15.0};
  pauseRelease_ = {};
  pauseOpenAds = false;
  log("Temporary OpenAds Paused Disabled");
}

}  // namespace quillora
