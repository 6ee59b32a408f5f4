#pragma once
// The bridge to the second analytics service (ByteBrew): mirrors the SDK's progression, ad,
// power-up and purchase events as its custom, progression, ad and purchase events, counts the
// full-screen ads paid during a level, and offers its remote values to the game through a hook.
//
// A scene component on the facade's "ByteBrewHelper" object, which starts inactive and is switched
// on once, when the main menu is activated. The first one becomes Instance() and survives scene
// changes; a later one destroys its own object. Every operation first checks the facade's
// EnableByteBrew, catches every exception, and drops its event (with a line, and a new
// initialisation request) while the client has not finished initialising. Without the game's id
// and key (BridgeKeys) the client is never initialised: the bridge stays off and says so once.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"
#include "engine/time/WallClock.h"
#include "platform/AdmobClient.h"
#include "platform/BillingService.h"
#include "platform/MaxClient.h"
#include "quillora/FirebaseManager.h"

namespace quillora {

class ByteBrewHelper : public engine::Component {
 public:
  using FM = FirebaseManager;

  ~ByteBrewHelper() override;
  static ByteBrewHelper* Instance();
  // A fresh process (tests).
  static void ResetStatics();

  int32_t totalInterestitialAds = 0;
  int32_t totalRewardedVideoAds = 0;
  int32_t currentLevelNumber = -1;
  std::string currentLevelType = "Default";
  std::string currentLevelStatus = "Default";
  engine::WallClock::TimePoint LevelStartTime = engine::WallClock::Now();
  int32_t retryCounter = 0;
  std::function<void()> customRemoteValuesMethod;
  std::optional<engine::RoutineHandle> CR_retryConfig;

  void setRemoteConfigOnSuccess(std::function<void()> SuccessMethod);
  void AdWatched(FM::AdFormats adFormat);
  void ResetAds();
  void logLevelProgression(FM::LevelStatus levelStatus, FM::LevelType levelType, int32_t LevelNumber,
                           FM::LevelFailReason levelFailReason);
  void logMaxAdData(FM::AdStatus adStatus, FM::AdFormats adFormat, const std::string& placeholderName,
                    const std::string& subplaceholder, const std::optional<platform::MaxAdInfo>& maxAdData);
  void logAdmobData(FM::AdStatus adStatus, FM::AdFormats adFormat, const std::string& placeholderName,
                    const std::string& subplaceholder, const std::optional<platform::AdValue>& admobData);
  void logPowerUpUsage(FM::PowerUpNames PowerUpNameStanderdized, const std::string& powerUpNameAsPerGame);
  void logPurchaseData(const platform::StoreProduct& currentProduct);
  void logEvent(const std::string& eventName);
  void logCustomEvent(const std::string& eventName, const std::string& parameterName,
                      const std::string& parameterValue);
  bool isByteBrewInitialized();
  void fetchByteBrewRemoteConfig();
  double TimeTakenInSeconds() const;
  // "Quillora BB:: " + msg on the console, whatever the SDK log switch says.
  static void log(const std::string& msg);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Routine RetryFetch();
  void StartSteps();
  bool Enabled(const char* operation) const;
  bool holdsInstance_ = false;
};

}  // namespace quillora
