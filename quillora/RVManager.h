#pragma once
// The SDK's rewarded videos: keeps one loaded on each network the ads configuration names, shows
// it for the facade's stored placement, and runs the game's completed callback only for the show
// that earned the reward, once, after the ad has closed (MAX at once, AdMob on the next frame).
//
// A reward is tied to its show: a show starts with no reward pending, so a reward granted while
// no callback was stored can never pay a later show. Loads do not multiply on failing networks:
// at most one load in flight per network, one pending retry (the MAX back-off runs 2, 4, 8, 16,
// 32, 64, 64 ... seconds), and no AdMob load while its ad is held or on screen. Ad removal does
// not stop rewarded videos: the player asks for them.

#include <cstdint>
#include <functional>
#include <memory>

#include "quillora/SdkService.h"
#include "quillora/Placeholders.h"

namespace platform {
class AdmobRewardedAd;
}

namespace quillora {

class RVManager : public SdkService<RVManager> {
  friend class SdkService<RVManager>;

 public:

  std::function<void()> rewardedVideoAdCallbackAction;
  bool rewardedVideoAdisCompleted = false;  // the current show earned its reward
  bool rewardedVideoAdClosed = false;       // an AdMob rewarded ad closed: handled on the next frame
  int32_t retryAttempt = 0;
  double retryDelay = 0;
  std::shared_ptr<platform::AdmobRewardedAd> rewardedVideoAd;

  // Shows on the stored placement's network; false (after the failed callback) when there is
  // nothing to show.
  bool showRewardedVideoAds(std::function<void()> rewardedAdCompleted, std::function<void()> rewardedFailedCallback);
  bool isRewardedVideoAdAvailable(Placeholders placeholer, bool loadNewRV);
  void loadRewardedVideoAds();
  void loadAdmobRewardedAds();

  bool RetryPending() const { return retryPending_; }

 protected:
  void Start() override;
  void Update() override;

 private:
  void RegisterMaxHandlers();
  void AttachAdmobHandlers(platform::AdmobRewardedAd& ad);
  void ScheduleRetry();
  // The show that earned the reward has closed: its callback runs once.
  void PayIfEarned();

  bool admobLoading_ = false;
  bool admobOnScreen_ = false;
  bool maxLoading_ = false;
  bool retryPending_ = false;
};

}  // namespace quillora
