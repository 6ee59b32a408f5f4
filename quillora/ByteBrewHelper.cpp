/*
 * Sends level, ad, power-up and purchase events to ByteBrew and fetches its remote values. An
 * event that goes out has passed the EnableByteBrew switch and isByteBrewInitialized(), which also
 * asks for a missing initialisation; one stopped at either is dropped, not queued.
 * logLevelProgression() stores the level number and type that later events carry, and a level
 * start zeroes the ad counts that AdWatched() raises. Event bodies run inside Guarded, so an
 * exception in reporting does not reach the game. Awake registers the instance and runs the start
 * steps.
 */
#include "quillora/ByteBrewHelper.h"

#include <charconv>
#include <chrono>
#include <cstdlib>
#include <exception>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "platform/Platform.h"
#include "quillora/BridgeKeys.h"
#include "quillora/Quillora.h"
#include "quillora/SdkLog.h"
#include "quillora/SdkSettings.h"

namespace quillora {
namespace {

// The one component that won in Awake. Not owned; cleared when that object goes.
ByteBrewHelper* registered = nullptr;

using Params = platform::ByteBrewClient::Parameters;

// Looked up afresh on each use, and null while there is no platform.
platform::ByteBrewClient* Client() {
  platform::Platform* p = platform::Platform::Current();
  return p ? &p->byteBrew() : nullptr;
}

const char* TrueFalse(bool b) { return b ? "True" : "False"; }

// Writes the fewest digits that read back as the same value of type T, so a float must be passed
// as a float to avoid the extra digits of its double form. Very small numbers come out in exponent
// form, 0.00001 as "1e-05". The shortest form of a float or double is far below 64 characters, so
// the buffer cannot run out for them.
template <typename T>
std::string Shortest(T value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// The day counter as text, "0" when there is no Quillora instance.
std::string CurrentDay() {
  const Quillora* q = Quillora::Instance();
  return std::to_string(q ? q->UserDayPlayingTheGame : 0);
}

// The ad event a paid format stands for; none for the others.
std::optional<platform::ByteBrewClient::AdType> AdTypeOf(FirebaseManager::AdFormats format) {
  using F = FirebaseManager::AdFormats;
  using A = platform::ByteBrewClient::AdType;
  // A rewarded interstitial lands in the default: AdWatched() counts it as a rewarded ad, but no
  // ad event is tracked for it.
  switch (format) {
    case F::Banner: return A::Banner;
    case F::Interestitial: return A::Interstitial;
    case F::RewardedVideo: return A::Reward;
    default: return std::nullopt;
  }
}

// Runs `fn`; an exception is printed as "Error in BB <operation> <text>" and goes no further.
template <typename Fn>
void Guarded(const char* operation, Fn&& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    ByteBrewHelper::log(std::string("Error in BB ") + operation + " " + e.what());
  } catch (...) {
    ByteBrewHelper::log(std::string("Error in BB ") + operation + " unknown exception");
  }
}

}  // namespace

ByteBrewHelper::~ByteBrewHelper() {
  // The comparison matters for duplicates: destroying a second helper must not unregister the
  // first.
  if (registered == this) registered = nullptr;
}

// Does not search the world, so it is null until a helper has run Awake.
ByteBrewHelper* ByteBrewHelper::Instance() { return registered; }

// Forgets the instance without destroying it; the next helper to wake can then register.
void ByteBrewHelper::ResetStatics() { registered = nullptr; }

void ByteBrewHelper::log(const std::string& msg) { engine::LogInfo("Quillora BB:: " + msg); }

// A missing Quillora instance counts as switched off. The operation name goes into the log line,
// so a refused call can be traced to its method.
bool ByteBrewHelper::Enabled(const char* operation) const {
  const Quillora* q = Quillora::Instance();
  if (q && q->EnableByteBrew) return true;
  log(std::string("Bytebrew is DISABLED ") + operation);
  return false;
}

void ByteBrewHelper::Awake() {
  Guarded("Awake", [&] {
    // A second helper removes its whole game object and leaves the first one registered.
    if (registered && registered != this) {
      world().Destroy(gameObject());
      return;
    }
    registered = this;
    // The return above leaves only the lambda, not Awake, so this flag is what tells the code
    // after it that this object is no duplicate and may run the start steps.
    holdsInstance_ = true;
    world().DontDestroyOnLoad(gameObject());
  });
  // The start steps run at once: the facade switches the object on and replays the buffered
  // revenue in the same breath, and an immediate initialisation must be in place for it.
  if (holdsInstance_) StartSteps();
}

void ByteBrewHelper::OnDestroy() {
  if (registered == this) registered = nullptr;
}

// The remote fetch is tried even when the keys or the client are missing. It then finds nothing
// initialised and takes its retry path.
void ByteBrewHelper::StartSteps() {
  Guarded("Start", [&] {
    if (!Enabled("Start")) return;
    const BridgeKeys& keys = BridgeKeys::Current();
    platform::ByteBrewClient* client = Client();
    if (!keys.HasByteBrew()) {
      // The keys are secrets of the deployment: say which are missing, never what they are.
      log("ByteBrew game id or game key is not set (CLEARWAY_BYTEBREW_GAME_ID, CLEARWAY_BYTEBREW_GAME_KEY or "
          "settings/keys.json); ByteBrew stays off.");
    } else if (client) {
      client->InitializeByteBrew(keys.byteBrewGameId, keys.byteBrewGameKey);
    }
    fetchByteBrewRemoteConfig();
  });
}

// More than a query: when the client is not ready and the keys are there, it asks for
// initialisation. The answer is the state found before asking, so the call that starts
// initialisation returns false and its caller drops that event. True implies that Client() gave a
// client, which the callers rely on when they dereference it.
bool ByteBrewHelper::isByteBrewInitialized() {
  const Quillora* q = Quillora::Instance();
  if (!q || !q->EnableByteBrew) {
    log("Bytebrew is DISABLED isByteBrewInitialized");
    return false;
  }
  bool initialised = false;
  Guarded("isByteBrewInitialized", [&] {
    platform::ByteBrewClient* client = Client();
    if (!client) return;
    if (client->IsByteBrewInitialized()) {
      initialised = true;
      return;
    }
    // Not there yet: ask again (a no-op while one is under way, and without keys nothing is asked).
    const BridgeKeys& keys = BridgeKeys::Current();
    if (keys.HasByteBrew()) client->InitializeByteBrew(keys.byteBrewGameId, keys.byteBrewGameKey);
  });
  return initialised;
}

// Registers for the remote values once the client is initialised; until then it tries again
// through RetryFetch(). Eleven retries three seconds apart mean that it gives up after roughly 33
// seconds of waiting, or sooner if a try finds no network.
void ByteBrewHelper::fetchByteBrewRemoteConfig() {
  if (!Enabled("fetchByteBrewRemoteConfig")) return;
  try {
    platform::ByteBrewClient* client = Client();
    if (client && client->IsByteBrewInitialized()) {
      log("Fetching Byte Brew Remote Values");
      // The client may call back after this object is destroyed, so `this` is touched only while
      // the lifetime token still holds.
      std::weak_ptr<const bool> alive = gameObject().Lifetime();
      client->RemoteConfigsUpdated([this, alive] {
        if (alive.expired()) return;
        // Needs its own guard, because the try block around the registration has been left by the
        // time a later callback runs.
        Guarded("SetremoteConfig", [&] {
          log("Byte Brew Update Started");
          // Looked up when the values arrive and not at registration, so a method set in between
          // is still used.
          if (customRemoteValuesMethod) {
            customRemoteValuesMethod();
          } else {
            log("Bytebrew Remote Values are not set.");
          }
          log("Byte Brew Update End");
        });
      });
      // A direct call can succeed while a retry is waiting; stopping that retry keeps it from
      // registering a second time.
      if (CR_retryConfig) StopRoutine(*CR_retryConfig);
      CR_retryConfig.reset();
      return;
    }
    log("Remote fetch failed. Retrying...");
    platform::Platform* p = platform::Platform::Current();
    // No platform counts as offline, and then no retry is scheduled.
    const bool online = p && p->reachability().Current() != platform::NetworkReachability::NotReachable;
    // At most 11 retries in a run (the counter goes 1..11), and none without a network.
    if (online && retryCounter <= 10) {
      ++retryCounter;
      // Replaces a waiting retry, so that at most one is pending however often the fetch is
      // called.
      if (CR_retryConfig) StopRoutine(*CR_retryConfig);
      CR_retryConfig = StartRoutine(RetryFetch());
    }
  } catch (const std::exception& e) {
    log(std::string("Error in fetchByteBrewRemoteConfig: ") + e.what());
  }
}

engine::Routine ByteBrewHelper::RetryFetch() {
  co_await engine::WaitSeconds{3.0};
  // Forgets the handle first. The fetch below stops whatever routine CR_retryConfig names, and
  // that would be the very routine now running.
  CR_retryConfig.reset();
  fetchByteBrewRemoteConfig();
}

// Only stores the method and starts no fetch. While ByteBrew is switched off the method is not
// kept, so the switch has to be on before this call.
void ByteBrewHelper::setRemoteConfigOnSuccess(std::function<void()> SuccessMethod) {
  if (!Enabled("setRemoteConfigOnSuccess")) return;
  Guarded("SetremoteConfig", [&] { customRemoteValuesMethod = std::move(SuccessMethod); });
}

// Counts ads for the level in play. Rewarded videos and rewarded interstitials share one count,
// and formats such as banners are ignored.
void ByteBrewHelper::AdWatched(FM::AdFormats adFormat) {
  if (!Enabled("AdWatched")) return;
  Guarded("AdWatched", [&] {
    if (adFormat == FM::AdFormats::RewardedVideo || adFormat == FM::AdFormats::RewardedInterestitial) {
      ++totalRewardedVideoAds;
    } else if (adFormat == FM::AdFormats::Interestitial) {
      ++totalInterestitialAds;
    }
  });
}

// Clears the counts without a level start; with ByteBrew switched off they stay as they are.
void ByteBrewHelper::ResetAds() {
  if (!Enabled("ResetAds")) return;
  Guarded("ResetAds", [&] {
    totalInterestitialAds = 0;
    totalRewardedVideoAds = 0;
  });
}

// Seconds with their fraction, measured from the last level start that was logged.
double ByteBrewHelper::TimeTakenInSeconds() const {
  return std::chrono::duration<double>(engine::WallClock::Now() - LevelStartTime).count();
}

// A start opens the measurement and any other status reports it. For example, a start, two paid
// interstitials and then LevelComplete after 40.5 seconds send TimeTaken "40.5", InterWatched "2"
// and RVWatched "0".
void ByteBrewHelper::logLevelProgression(FM::LevelStatus levelStatus, FM::LevelType levelType, int32_t LevelNumber,
                                         FM::LevelFailReason levelFailReason) {
  if (!Enabled("logLevelProgression")) return;
  Guarded("LogProgression", [&] {
    const std::string status(FM::Name(levelStatus));
    const std::string type(FM::Name(levelType));
    const std::string number = std::to_string(LevelNumber);
    // Stored before the readiness check, so ad and purchase events name the right level even if
    // this event cannot be sent.
    currentLevelNumber = LevelNumber;
    currentLevelStatus = status;
    currentLevelType = type;
    if (!isByteBrewInitialized()) {
      SdkLog("ByteBrew has issues cannot log Event logLevelProgression.");
      return;
    }
    platform::ByteBrewClient& client = *Client();
    using P = platform::ByteBrewClient::ProgressionType;
    // Time and counts restart here, and the branch returns early because a level just begun has no
    // duration or ad totals to send.
    if (levelStatus == FM::LevelStatus::LevelStart) {
      LevelStartTime = engine::WallClock::Now();
      totalInterestitialAds = 0;
      totalRewardedVideoAds = 0;
      client.NewCustomEvent("LevelStart", Params{{"LevelNo", number}, {"LevelType", type}, {"CurrentDay", CurrentDay()}});
      client.NewProgressionEvent(P::Started, type, number);
      log(status + " : " + type + " : " + number);
      return;
    }
    const double seconds = TimeTakenInSeconds();
    const std::string inter = std::to_string(totalInterestitialAds);
    const std::string rewarded = std::to_string(totalRewardedVideoAds);
    Params params{{"LevelNo", number},
                  {"LevelType", type},
                  {"TimeTaken", Shortest(seconds)},
                  {"InterWatched", inter},
                  {"RVWatched", rewarded}};
    // Only a failed level carries the reason; the argument is ignored for other statuses. It is
    // appended at this point to keep CurrentDay last.
    if (levelStatus == FM::LevelStatus::LevelFailed) params.push_back({"FailReason", std::string(FM::Name(levelFailReason))});
    params.push_back({"CurrentDay", CurrentDay()});
    client.NewCustomEvent(status, params);
    // The custom event above goes out for each status that gets this far, while a progression
    // event is sent only for a failed or completed level.
    if (levelStatus == FM::LevelStatus::LevelFailed) client.NewProgressionEvent(P::Failed, type, number);
    if (levelStatus == FM::LevelStatus::LevelComplete) client.NewProgressionEvent(P::Completed, type, number);
    log(status + " : " + type + " : " + number + " : " + Shortest(seconds) + "Sec : " + inter + "INT : " + rewarded +
        "RV");
  });
}

void ByteBrewHelper::logMaxAdData(FM::AdStatus adStatus, FM::AdFormats adFormat, const std::string& placeholderName,
                                  const std::string& subplaceholder,
                                  const std::optional<platform::MaxAdInfo>& maxAdData) {
  Guarded("LogMaxData", [&] {
    // The switches are read here instead of through Enabled(), because two must be on and the log
    // line shows the state of both.
    const Quillora* q = Quillora::Instance();
    const bool enabled = q && q->EnableByteBrew;
    const bool revenueToBB = SdkSettings::Current().SendRevDataToBB;
    if (!enabled || !revenueToBB) {
      log(std::string("Cannot Log MaxData to BB Either BB is Disabled ") + TrueFalse(enabled) +
          " or Rev Data to BB is Disabled " + TrueFalse(revenueToBB));
      return;
    }
    if (!isByteBrewInitialized()) {
      SdkLog("ByteBrew has issues cannot log Event logMaxAdData.");
      return;
    }
    platform::ByteBrewClient& client = *Client();
    const std::string status(FM::Name(adStatus));
    const std::string format(FM::Name(adFormat));
    const std::string level = std::to_string(currentLevelNumber);
    // These two statuses are sent without ad details or placement names, so maxAdData may be empty
    // for them and is ignored if given. For any other status it is required, and without it only a
    // log line is written.
    if (adStatus == FM::AdStatus::AdRequest || adStatus == FM::AdStatus::AdFailedToShow) {
      client.NewCustomEvent(status, Params{{"LevelNo", level},
                                           {"AdPlatform", "Max"},
                                           {"Currency", "USD"},
                                           {"LevelType", currentLevelType},
                                           {"AdFormat", format}});
    } else if (maxAdData) {
      // The custom event is named after the status, and its revenue is the figure in maxAdData,
      // passed on unscaled.
      client.NewCustomEvent(status, Params{{"Placeholder", placeholderName},
                                           {"SubPlaceholder", subplaceholder},
                                           {"LevelNo", level},
                                           {"AdSource", maxAdData->networkName},
                                           {"AdPlatform", "Max"},
                                           {"AdUnitName", maxAdData->adUnitIdentifier},
                                           {"Currency", "USD"},
                                           {"Revenue", Shortest(maxAdData->revenue)},
                                           {"LevelType", currentLevelType},
                                           {"AdFormat", format},
                                           {"CurrentDay", CurrentDay()}});
      // Only a paid ad counts as watched, so requests and clicks do not raise the level's totals.
      if (adStatus == FM::AdStatus::AdPaid) {
        AdWatched(adFormat);
        if (auto type = AdTypeOf(adFormat)) client.TrackAdEvent(*type, placeholderName);
      }
    } else {
      log("Critical Issue Found, Max Data is Null and AdStatus is not Requesting. Check Integration.");
      return;
    }
    log("Max Data Log Successful for ByteBrew for AdStatus " + status + ": Placeholder: " + placeholderName +
        ": SubPlaceholder: " + subplaceholder);
  });
}

// The AdMob counterpart of logMaxAdData(), behind the same two switches. Here the paid status is
// the one that needs a value; the others are sent without one.
void ByteBrewHelper::logAdmobData(FM::AdStatus adStatus, FM::AdFormats adFormat, const std::string& placeholderName,
                                  const std::string& subplaceholder,
                                  const std::optional<platform::AdValue>& admobData) {
  // Both ad forms share one error line.
  Guarded("LogMaxData", [&] {
    const Quillora* q = Quillora::Instance();
    const bool enabled = q && q->EnableByteBrew;
    const bool revenueToBB = SdkSettings::Current().SendRevDataToBB;
    if (!enabled || !revenueToBB) {
      log(std::string("Cannot Log AdmobData to BB Either BB is Disabled ") + TrueFalse(enabled) +
          " or Rev Data to BB is Disabled " + TrueFalse(revenueToBB));
      return;
    }
    if (!isByteBrewInitialized()) {
      SdkLog("Bytebrew has issues cannot log Event logAdmobData.");
      return;
    }
    platform::ByteBrewClient& client = *Client();
    const std::string status(FM::Name(adStatus));
    const std::string format(FM::Name(adFormat));
    const std::string level = std::to_string(currentLevelNumber);
    // Statuses other than AdPaid leave out the sub-placement, currency, revenue and day, even if a
    // value was passed.
    if (adStatus != FM::AdStatus::AdPaid) {
      client.NewCustomEvent(status, Params{{"Placeholder", placeholderName},
                                           {"LevelNo", level},
                                           {"AdPlatform", "Admob"},
                                           {"LevelType", currentLevelType},
                                           {"AdFormat", format}});
    } else if (admobData) {
      // Single precision, as the network's paid value is worked out.
      const float revenue = static_cast<float>(admobData->valueMicros) / 1000000.0f;
      // The network gives millionths of a currency unit: 12500 micros become 0.0125 and are sent
      // as the text "0.0125", in the currency the network names.
      client.NewCustomEvent("AdPaid", Params{{"Placeholder", placeholderName},
                                             {"SubPlaceholder", subplaceholder},
                                             {"LevelNo", level},
                                             {"AdPlatform", "Admob"},
                                             {"Currency", admobData->currencyCode},
                                             {"Revenue", Shortest(revenue)},
                                             {"LevelType", currentLevelType},
                                             {"AdFormat", format},
                                             {"CurrentDay", CurrentDay()}});
      // Runs after the paid event was handed over, so a payment without a value, which returns
      // below, is not counted as watched.
      AdWatched(adFormat);
      if (auto type = AdTypeOf(adFormat)) client.TrackAdEvent(*type, placeholderName);
    } else {
      return;  // a payment without its value has nothing to report
    }
    log("Admob Data Log Successful for ByteBrew for AdStatus " + status + ": Placeholder: " + placeholderName +
        ": SubPlaceholder: " + subplaceholder);
  });
}

// Sends both the standard name and the game's own name for the power-up, together with the level
// last stored by logLevelProgression().
void ByteBrewHelper::logPowerUpUsage(FM::PowerUpNames PowerUpNameStanderdized, const std::string& powerUpNameAsPerGame) {
  if (!Enabled("logPowerUpUsage")) return;
  Guarded("LogPowerUp", [&] {
    if (!isByteBrewInitialized()) {
      SdkLog("Bytebrew has issues cannot log Event PowerUp.");
      return;
    }
    Client()->NewCustomEvent("PowerUpUsed", Params{{"StandardPowerUpName", std::string(FM::Name(PowerUpNameStanderdized))},
                                                   {"LevelNo", std::to_string(currentLevelNumber)},
                                                   {"LevelType", currentLevelType},
                                                   {"GamePowerUpName", powerUpNameAsPerGame},
                                                   {"CurrentDay", CurrentDay()}});
  });
}

// Reports a purchase twice: as a custom event with the price as text, and as a purchase event with
// the price as a number.
void ByteBrewHelper::logPurchaseData(const platform::StoreProduct& currentProduct) {
  if (!Enabled("logPurchaseData")) return;
  Guarded("LogInAppPurchase", [&] {
    if (!isByteBrewInitialized()) {
      SdkLog("Bytebrew has issues cannot log Event Purchase.");
      return;
    }
    const Quillora* q = Quillora::Instance();
    // The placement is the one Quillora holds at this moment, or Default when there is no
    // instance.
    const std::string placement(PlaceholderName(q ? q->Placeholder_inAppPurchase : Placeholders::Default));
    platform::ByteBrewClient& client = *Client();
    client.NewCustomEvent("InAppPurchased", Params{{"Placeholder", placement},
                                                   {"LevelNo", std::to_string(currentLevelNumber)},
                                                   {"Price", currentProduct.price},
                                                   {"Currency", currentProduct.currency},
                                                   {"Title", currentProduct.title},
                                                   {"CurrentDay", CurrentDay()}});
    // strtof reads the number at the start of the text and gives 0 if there is none, so the price
    // has to begin with plain digits: "4.99" gives 4.99, while a leading currency sign gives 0.
    const float amount = std::strtof(currentProduct.price.c_str(), nullptr);
    client.TrackInAppPurchaseEvent("GooglePlay", currentProduct.currency, amount, currentProduct.title, placement);
  });
}

void ByteBrewHelper::logEvent(const std::string& /*eventName*/) {
  // The plain events stay with the first analytics service: only the switch is checked.
  Guarded("logEvent", [&] { Enabled("logEvent"); });
}

// Sends one event with a single name and value pair. The level and day are not added, so a caller
// that wants them must put them in the value.
void ByteBrewHelper::logCustomEvent(const std::string& eventName, const std::string& parameterName,
                                    const std::string& parameterValue) {
  if (!Enabled("logCustomEvent")) return;
  Guarded("logCustomEvent", [&] {
    // Unlike the other events, this one is dropped without a log line when the client is not
    // ready; the check itself still asks for initialisation.
    if (!isByteBrewInitialized()) return;
    Client()->NewCustomEvent(eventName, Params{{parameterName, parameterValue}});
  });
}

}  // namespace quillora
