#pragma once
// The SDK's interstitials: keeps one loaded on each network the ads configuration names (AdMob, a
// main MAX unit and a second MAX unit for double ads), decides for the stored placement whether
// one is shown now and on which network, chains the double ad after the first, and reports every
// request, click, payment and failed show. The facade (Quillora::ShowInterestitial) owns the
// public show call and the pacing test; this component owns the ad objects and the networks'
// events, which it handles on the main thread.
//
// Loads are kept from multiplying on failing networks: at most one load in flight per MAX unit,
// at most one pending retry (the back-off runs 2, 4, 8, 16, 32, 64, 64 ... seconds), and no AdMob
// load while its interstitial is held or on screen. A held AdMob interstitial that cannot be shown
// is destroyed and loaded again rather than blocking the format for the rest of the run.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "quillora/AdsConfigDocument.h"
#include "quillora/SdkService.h"
#include "quillora/Placeholders.h"

namespace platform {
class AdmobInterstitialAd;
}

namespace quillora {

class InterestitialsManager : public SdkService<InterestitialsManager> {
  friend class SdkService<InterestitialsManager>;

 public:

  std::function<void()> InterAdClosedCallBack;
  int32_t retryAttempt = 0;  // failed MAX loads and displays of the run; never reset
  std::shared_ptr<platform::AdmobInterstitialAd> AdmobInterestitialAd;
  bool interAdClosed = false;  // an AdMob interstitial closed: the callback runs on the next frame
  double retryDelay = 0;
  bool AdmobAdAvailable = false;  // an AdMob load is in flight or an interstitial is held
  bool MaxAdAvailable = false;
  bool DoubleAdAvailable = false;
  bool showDoubleAd = false;  // the next show uses the second MAX unit
  std::optional<Placeholder> interTemp;

  // The show decision for the facade's stored placement; true when an ad went to a network.
  bool ShowInterestitial(std::function<void()> interAdClosedCallback);
  bool isInterestitialReadyToShow(Placeholders placeholer, bool LoadNewInter);
  // Requests every load that is missing; also what the back-off retry runs.
  void loadInterestitials();
  void loadAdmobInterAd();

  // A MAX retry is waiting for its delay.
  bool RetryPending() const { return retryPending_; }

 protected:
  void Start() override;
  void Update() override;

 private:
  void RegisterMaxHandlers();
  void AttachAdmobHandlers(platform::AdmobInterstitialAd& ad);
  void ScheduleRetry();
  // The held AdMob interstitial is let go and the format loads again.
  void DropAdmobAd();

  bool maxLoading_ = false;
  bool doubleLoading_ = false;
  bool retryPending_ = false;
  bool admobOnScreen_ = false;
};

}  // namespace quillora
