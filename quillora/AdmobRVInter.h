#pragma once
// AdMob's rewarded interstitials, switched on when the ads configuration serves them on AdMob: one
// loaded at a time, shown for the game's two callbacks, whose outcome (earned, or closed without
// the reward, or failed to open) runs on the next frame. Every reload goes through the back-off
// (2, 4, 8, 16, 32, 64, 64 ... seconds over a run), with at most one reload waiting; a show starts
// with no reward pending, so a reward can only pay the show that earned it.

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "quillora/MainThreadQueue.h"
#include "quillora/Placeholders.h"

namespace platform {
class AdmobRewardedInterstitialAd;
}

namespace quillora {

class AdmobRVInter : public engine::Component {
 public:
  static AdmobRVInter* Instance();

  std::shared_ptr<platform::AdmobRewardedInterstitialAd> rewardedInterstitialAd;
  int32_t retryAttempt = 0;
  double retryDelay = 0;
  bool CurrentlyTheAdIsBeingLoaded = false;  // a load in flight, or a loaded ad waiting
  bool adCompleted = false;
  bool adFailed = false;
  bool invokeLoadCall = false;
  bool adRewarded = false;
  std::function<void()> rvCompletedCallBack;
  std::function<void()> rvFailedCallBack;

  bool showAdmobRVInter(Placeholders placeHolderName, std::function<void()> rewardedAdCompleted,
                        std::function<void()> rewardedFailedCallback);
  void loadAdmobRVInter();
  // Schedules a reload after the back-off delay (one at a time).
  void invokeLoadAd();
  bool isRewardedIntertitialAvailable() const;

  ~AdmobRVInter() override;

 protected:
  void Awake() override;
  void Update() override;

 private:
  void AttachHandlers(platform::AdmobRewardedInterstitialAd& ad);
  void OnMain(std::function<void()> work);

  MainThreadQueue mainThread_;
  std::shared_ptr<AdmobRVInter*> self_ = std::make_shared<AdmobRVInter*>(this);
  bool reloadPending_ = false;
};

}  // namespace quillora
