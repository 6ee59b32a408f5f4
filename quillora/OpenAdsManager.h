#pragma once
// App-open ads, at launch (while the start scene is still up) and when the player comes back to
// the app. Because the launch ad sits between the start scene and the next one, this component
// also initialises both ad networks as the ads configuration asks, requests the first loads of the
// other formats once a network is ready, and decides when the start scene ends: after the launch
// ad closes, fails or is not wanted, or after the maximum wait, it asks the facade to switch.
//
// Network callbacks may arrive on any thread: each handler posts its work to the main thread,
// which runs it at the start of this component's Update, before the per-frame requests.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"
#include "platform/AdmobClient.h"
#include "platform/MaxClient.h"
#include "quillora/MainThreadQueue.h"

namespace quillora {

class OpenAdsManager : public engine::Component {
 public:
  OpenAdsManager() = default;
  ~OpenAdsManager() override;

  // The registered manager; when none is, the first one found in the loaded scenes. Null if none.
  static OpenAdsManager* Instance();

  bool AdmobSDKInitted = false;
  bool MaxSDKInitted = false;
  bool isShowingOpenAd = false;
  bool shouldSetMainMenu = false;
  bool ShowOpenAd = false;
  std::string menuCallingPlace = "Default";
  bool StartOpenAdLogic = false;
  std::shared_ptr<platform::AdmobAppOpenAd> appOpenAd;
  std::shared_ptr<platform::AdmobRequest> adRequest;
  bool TimerOverForOpenAdToShow = false;
  bool mainMenuSet = false;
  bool loadOpenAdsForPreloading = false;
  bool isStartOpenAd = false;
  bool logOnce = false;
  int32_t OpenAdFailedCounter = 0;
  bool AdLoadCallSentForMax = false;
  bool AdLoadCallSentForAdmob = false;

  void InitMaxSDK();
  void InitAdmobSDK();
  void loadIntersAndRVs();
  void LoadOpenAds(bool isStartUpOpenAd);
  void showOpenAds();
  void checkForOpenAdsOnStateChanged(bool focus);
  bool shouldShowOpenAdOnAppStateChanged();
  bool DelayedSwitchPending() const { return delayedLoadMenu_.Valid(); }
  bool MaxWaitRunning() const { return maxWait_.Valid(); }

 protected:
  void Awake() override;
  void Update() override;

 private:
  void Log(std::string_view msg) const;
  void RequestSwitch(const std::string& label);
  void StartMaxWait();
  void StopMaxWait();
  void OnNetworkReadyForOpenAd();  // step 4 of the network initialisation
  void SendStartDuration();
  void HideBanners();
  void RestoreBanners();
  void SetCover(bool shown) const;
  bool InSplash() const;
  void RequestPreload(bool counted);
  int OpenAdNetwork() const;
  void OnMaxInitialized();
  void RegisterMaxAppOpenHandlers();
  void AttachAdmobHandlers(platform::AdmobAppOpenAd& ad);
  engine::Routine MaxWaitToSwitchScenes(float seconds);
  engine::Routine DelayedLoadMenu();

  bool holdsInstance_ = false;
  engine::RoutineHandle maxWait_;
  engine::RoutineHandle delayedLoadMenu_;
  MainThreadQueue mainThread_;
  // Shared with callbacks so a callback that outlives the manager finds nothing to post to.
  std::shared_ptr<OpenAdsManager*> self_ = std::make_shared<OpenAdsManager*>(this);
};

}  // namespace quillora
