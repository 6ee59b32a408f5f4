#pragma once
// The SDK's analytics and remote configuration over the analytics and remote-config clients of the
// platform: a fixed vocabulary of events (the enum member names are sent as event names and values,
// spelled exactly as the analytics side expects, "Interestitial" included), the ready gate, and
// the start-up that checks the client's dependencies, registers in-app defaults, fetches, activates
// and applies remote values. One per process (Instance()); never destroyed.
//
// Events go to platform::Platform::Current()->analytics(); with no platform the client counts as
// not ready. Analytics events: FirebaseManager.cpp. Remote configuration: FirebaseRemoteConfig.cpp.

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/Json.h"
#include "platform/AdmobClient.h"
#include "platform/MaxClient.h"
#include "quillora/Placeholders.h"

namespace platform {
struct StoreProduct;
}  // namespace platform

namespace quillora {

class FirebaseManager {
 public:
  enum class LevelType { Classic, Boss, Multiplayer, Challenge, MetaGame, Puzzle, Mode1, Mode2, Mode3 };
  enum class LevelStatus { LevelStart, LevelFailed, LevelComplete, LevelSkip };
  enum class LevelFailReason { NotApplicable, OutOfTime, OutOfMoves, Collided, OutOfHealth };
  enum class AdFormats { Banner, MedRect, OpenAd, Interestitial, RewardedVideo, RewardedInterestitial, NativeAds };
  enum class AdStatus { AdRequest, AdClick, AdPaid, AdFailedToShow };
  enum class PowerUpNames { PowerUp1, PowerUp2, PowerUp3, PowerUp4, PowerUp5, PowerUp6, PowerUp7, PowerUp8, PowerUp9, PowerUp10 };

  static std::string_view Name(LevelType v);
  static std::string_view Name(LevelStatus v);
  static std::string_view Name(LevelFailReason v);
  static std::string_view Name(AdFormats v);
  static std::string_view Name(AdStatus v);
  static std::string_view Name(PowerUpNames v);

  using Defaults = std::map<std::string, engine::Json>;

  static FirebaseManager& Instance();
  // A fresh process's manager (tests; two launches in one process).
  static void Reset();

  // The built-in threshold document.
  static const char* const kBuiltInLtvJson;

  // --- state (Part names) ---
  std::optional<Defaults> defaults;  // null until the dependency check succeeds
  std::function<void(Defaults&)> customRemoteValuesFuntion;
  std::function<void()> setGameLogicRemoteValuesFuntion;
  int32_t currentLevelNumber = -1;
  std::string currentLevelType = "Default";
  std::string currentLevelStatus = "Default";
  bool canCallStartUpScene = true;
  std::string AdsJson;
  std::string LTVjson = kBuiltInLtvJson;
  double LtvDay1Top10 = 0.035131999931763858;
  double LtvDay1Top20 = 0.013849999872036278;
  double LtvDay1Top30 = 0.0071549999993294477;
  double LtvDay1Top40 = 0.0039739999629091471;
  double LtvDay1Top50 = 0.0024639999028295279;

  // --- analytics (FirebaseManager.cpp) ---
  bool isFirebaseOkToUse() const { return _FirebaseOkToUse; }
  void SetFirebaseOkToUse() { _FirebaseOkToUse = true; }
  // True when the quality adjuster and the low-memory stop are both on and the device's tier is
  // Poor (logs "Device Quality Poor : SDK Working Stopped." each time it answers true).
  bool isQualityPoorAndStopSDK() const;
  void logEvent(const std::string& eventName);
  void logEventWithIntValueParameter(const std::string& eventName, const std::string& parameterName, int32_t value);
  void LogEventWithStringValueParameter(const std::string& eventName, const std::string& parameterName,
                                        const std::string& value);
  void logLevelProgression(LevelStatus status, LevelType type, int32_t levelNumber, LevelFailReason reason);
  void logPowerUpUsage(PowerUpNames standardName, const std::string& gameName);
  // "InAppPurchased" for a granted store purchase, under the facade's in-app purchase placement.
  void logPurchaseData(const platform::StoreProduct& product);
  void logAdmobData(AdStatus status, AdFormats format, Placeholders placeholder, const std::string& subPlaceholder,
                    const std::optional<platform::AdValue>& admobData);
  void logMaxAdData(AdStatus status, AdFormats format, Placeholders placeholder, const std::string& subPlaceholder,
                    const std::optional<platform::MaxAdInfo>& maxAdData);
  // "ad_impression" for a MAX paid callback (sent only when the client is ready).
  void logAdImpression(const platform::MaxAdInfo& info);
  // Parses a threshold document into the five thresholds; false (thresholds unchanged) when it
  // is empty or not {"ltvjson": {...}} with numbers.
  bool ParseLtvDocument(const std::string& text);
  static void log(std::string_view msg);

  // --- remote configuration (FirebaseRemoteConfig.cpp) ---
  void InitializeFirebase();
  void setLTVandJsonData();
  void callFirebaseCustomDefaults();
  void FetchComplete();
  void setUpSDKAfterFBInit();
  void loadLTVData();
  bool shouldShowOpenAdsOnStartUpBasedOnSessionNumber() const;
  void setFirebaseRemoteValuesGameLogicFN(std::function<void(Defaults&)> custom, std::function<void()> apply);
  int64_t GetRemoteLong(const std::string& key, int64_t defaultValue);
  bool GetRemoteValueBool(const std::string& key, bool defaultValue);
  double GetRemoteValueDouble(const std::string& key, double defaultValue);
  std::string GetRemoteValueString(const std::string& key, const std::string& defaultValue);
  // Runs, on the main thread, the work that dependency-check continuations posted (called by the
  // facade's per-frame step).
  void RunMainThreadWork();
  // Posts work for the main thread (safe from any thread).
  void PostToMainThread(std::function<void()> fn);
  bool InitializationStarted() const { return initStarted_; }

 private:
  bool _FirebaseOkToUse = false;
  bool initStarted_ = false;
  std::mutex mainThreadMutex_;
  std::vector<std::function<void()>> mainThreadWork_;
};

// The device quality tier (the tier Part sets it; until then nothing has rated the device).
enum class DeviceQualityLevel { Poor, Low, Medium, High, UltraHigh };
struct DeviceQuality {
  static inline std::optional<DeviceQualityLevel> current;  // null: not rated
};

}  // namespace quillora
