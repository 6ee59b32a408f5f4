// The analytics manager's events: progression, ad, power-up and plain events, the ready gate and
// the poor-quality stop, the threshold document, and the names the analytics side receives.
//
// The same happenings are forwarded to the ByteBrew bridge when it exists and to the attribution
// bridge (level achieved), each of which decides for itself whether it is on.

#include <array>
#include <charconv>
#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/json/Json.h"
#include "engine/log/Log.h"
#include "platform/BillingService.h"
#include "platform/Platform.h"
#include "quillora/AdRevenue.h"
#include "quillora/ByteBrewHelper.h"
#include "quillora/FirebaseManager.h"
#include "quillora/Quillora.h"
#include "quillora/Quillora_AppsFlyer.h"
#include "quillora/SdkLog.h"
#include "quillora/SdkSettings.h"

namespace quillora {
namespace {

using Params = std::vector<platform::AnalyticsParam>;

const char* const kNotReady = "[Firebase] Firebase is not ready for analytics logging.";
// Fills a text field that has no value, so an ad event keeps the same parameter names whether or
// not the network supplied data.
const char* const kNotAvailable = "N.A";

// Each of the three helpers settles the value's type by its signature: an int32_t level goes out
// as int64_t, a float amount as double.
platform::AnalyticsParam Text(std::string name, std::string value) { return {std::move(name), std::move(value)}; }
platform::AnalyticsParam Integer(std::string name, int64_t value) { return {std::move(name), value}; }
platform::AnalyticsParam Floating(std::string name, double value) { return {std::move(name), value}; }

// The analytics client when events may be sent: the manager is ready and a platform serves it.
platform::AnalyticsClient* ReadyClient(bool ready) {
  // The platform is looked up on each call and not kept. Callers drop their event on null; nothing
  // is queued for a later attempt.
  platform::Platform* p = platform::Platform::Current();
  return ready && p ? &p->analytics() : nullptr;
}

// The day number every event carries, as text.
std::string CurrentDay() {
  // Without a Quillora instance the day is reported as "0", which the receiver cannot tell from a
  // real day 0.
  const Quillora* q = Quillora::Instance();
  return std::to_string(q ? q->UserDayPlayingTheGame : 0);
}

// Gates the progression, power-up and ad events. Plain events, purchases and ad_impression do not
// consult it, so they are still sent with the switch off.
bool CustomLogsEnabled() { return SdkSettings::Current().enableFirebaseLogs; }

// Runs `fn`; an exception from it (the client, or building the parameters) is handed to `onError`
// as text, so no analytics failure reaches the game.
template <typename Fn, typename OnError>
void Guarded(Fn&& fn, OnError&& onError) {
  try {
    fn();
  } catch (const std::exception& e) {
    onError(std::string(e.what()));
  } catch (...) {
    // Reached by a thrown value that does not derive from std::exception and so has no what() to
    // report.
    onError(std::string("unknown exception"));
  }
}

// Instances replaced by Reset() are kept, not destroyed: a continuation of an analytics client
// still holding one then writes to a manager nobody reads instead of freed memory.
std::unique_ptr<FirebaseManager>& Slot() {
  // Built on the first call, so use during static initialisation of another source file does not
  // depend on initialisation order. The pointer itself is returned by reference because Reset()
  // has to replace it.
  static std::unique_ptr<FirebaseManager> instance = std::make_unique<FirebaseManager>();
  return instance;
}
std::vector<std::unique_ptr<FirebaseManager>>& Retired() {
  static std::vector<std::unique_ptr<FirebaseManager>> retired;
  return retired;
}

}  // namespace

// The adjacent literals join into one document in the shape ParseLtvDocument() accepts: an
// "ltvjson" object holding all five keys as numbers. Dropping or renaming a key here would make
// that parser reject the whole text. The thresholds fall as the group widens, from about 0.035 for
// the top 10 percent to about 0.0025 for the top 50.
const char* const FirebaseManager::kBuiltInLtvJson =
    R"({"ltvjson": {"AdLTV_OneDay_Top10Percent": 0.035131999931763858, )"
    R"("AdLTV_OneDay_Top20Percent": 0.013849999872036278, )"
    R"("AdLTV_OneDay_Top30Percent": 0.0071549999993294477, )"
    R"("AdLTV_OneDay_Top40Percent": 0.0039739999629091471, )"
    R"("AdLTV_OneDay_Top50Percent": 0.0024639999028295279}})";

// A reference kept across Reset() stays valid but then means the retired manager, so fetch the
// instance anew where the current state matters.
FirebaseManager& FirebaseManager::Instance() { return *Slot(); }

void FirebaseManager::Reset() {
  // The move leaves the slot null until the next line refills it. Nothing that calls Instance()
  // may come between the two, since it dereferences the slot unchecked.
  Retired().push_back(std::move(Slot()));
  Slot() = std::make_unique<FirebaseManager>();
}

void FirebaseManager::log(std::string_view msg) { SdkLog(msg); }

// --- names ----------------------------------------------------------------------------------

std::string_view FirebaseManager::Name(LevelType v) {
  // Indexed by the enumerator's value, here and in the tables below, so the order must follow the
  // enum and a new enumerator needs its entry in the same place. Value 1 gives "Boss"; a value
  // past the end makes at() throw std::out_of_range instead of reading beyond the array.
  static constexpr std::array<std::string_view, 9> names = {
      "Classic", "Boss", "Multiplayer", "Challenge", "MetaGame", "Puzzle", "Mode1", "Mode2", "Mode3"};
  return names.at(static_cast<size_t>(v));
}

std::string_view FirebaseManager::Name(LevelStatus v) {
  // These strings are also event names: logLevelProgression() sends the status name as the event
  // itself, so changing one starts a separate event on the analytics side.
  static constexpr std::array<std::string_view, 4> names = {"LevelStart", "LevelFailed", "LevelComplete",
                                                            "LevelSkip"};
  return names.at(static_cast<size_t>(v));
}

std::string_view FirebaseManager::Name(LevelFailReason v) {
  // Sent as the LevelFailReason parameter with each progression event, whatever its status, so
  // starts and completions carry a reason as well.
  static constexpr std::array<std::string_view, 5> names = {"NotApplicable", "OutOfTime", "OutOfMoves",
                                                            "Collided", "OutOfHealth"};
  return names.at(static_cast<size_t>(v));
}

std::string_view FirebaseManager::Name(AdFormats v) {
  // The spellings are data. They go out as the AdFormat parameter and are handed to
  // updateUserLevelLTV(), so editing one separates new records from those already collected.
  static constexpr std::array<std::string_view, 7> names = {
      "Banner", "MedRect", "OpenAd", "Interestitial", "RewardedVideo", "RewardedInterestitial", "NativeAds"};
  return names.at(static_cast<size_t>(v));
}

std::string_view FirebaseManager::Name(AdStatus v) {
  // Used as event names by both ad methods. The paid branch of logAdmobData() writes "AdPaid" as a
  // literal, so the third entry and that literal have to agree.
  static constexpr std::array<std::string_view, 4> names = {"AdRequest", "AdClick", "AdPaid", "AdFailedToShow"};
  return names.at(static_cast<size_t>(v));
}

std::string_view FirebaseManager::Name(PowerUpNames v) {
  // Generic slots, so that power-ups can be compared under fixed names; the game's own name
  // travels beside the slot as GamePowerUpName.
  static constexpr std::array<std::string_view, 10> names = {"PowerUp1", "PowerUp2", "PowerUp3", "PowerUp4",
                                                             "PowerUp5", "PowerUp6", "PowerUp7", "PowerUp8",
                                                             "PowerUp9", "PowerUp10"};
  return names.at(static_cast<size_t>(v));
}

// --- gates ----------------------------------------------------------------------------------

bool FirebaseManager::isQualityPoorAndStopSDK() const {
  // Three conditions must hold together: a Poor device alone stops nothing unless both settings
  // are on. Callers test this before touching the bridges or the level state, and each blocked
  // call writes its own line.
  const SdkSettings& s = SdkSettings::Current();
  if (s.EnableQualityAdjuster && s.DisableSDKOnLowMemory && DeviceQuality::current == DeviceQualityLevel::Poor) {
    log("Device Quality Poor : SDK Working Stopped.");
    return true;
  }
  return false;
}

// --- plain and one-parameter events ---------------------------------------------------------

void FirebaseManager::logEvent(const std::string& eventName) {
  Guarded(
      [&] {
        // The bridge comes before the readiness test, here and in the methods below, because it
        // has its own initialisation: an event can reach ByteBrew while Firebase is not ready.
        if (ByteBrewHelper* bb = ByteBrewHelper::Instance()) bb->logEvent(eventName);
        platform::AnalyticsClient* client = ReadyClient(_FirebaseOkToUse);
        if (!client) {
          log(kNotReady);
          return;
        }
        client->LogEvent(eventName);
        log("[Firebase] Event Logged: " + eventName);
      },
      [&](const std::string& e) {
        log("[Error] Exception while logging event '" + eventName + "' to Firebase: " + e);
      });
}

void FirebaseManager::logEventWithIntValueParameter(const std::string& eventName, const std::string& parameterName,
                                                    int32_t value) {
  if (isQualityPoorAndStopSDK()) return;
  Guarded(
      [&] {
        if (ByteBrewHelper* bb = ByteBrewHelper::Instance()) {
          // The bridge takes text only, so a value of 7 is passed to it as "7", while Firebase
          // receives the number 7 further down.
          bb->logCustomEvent(eventName, parameterName, std::to_string(value));
        }
        platform::AnalyticsClient* client = ReadyClient(_FirebaseOkToUse);
        if (!client) {
          log(kNotReady);
          return;
        }
        // An event without a parameter name is still worth counting, so it is sent bare and the
        // value is dropped.
        if (parameterName.empty()) {
          client->LogEvent(eventName);
          log("[Firebase] Event Logged (without parameters): " + eventName);
          return;
        }
        client->LogEvent(eventName, parameterName, static_cast<int64_t>(value));
        log("[Firebase] Parameterized Event Logged: " + eventName + " | " + parameterName + " = " +
            std::to_string(value));
      },
      [&](const std::string& e) {
        log("[Error] Exception while logging event '" + eventName + "' with int parameter to Firebase: " + e);
      });
}

void FirebaseManager::LogEventWithStringValueParameter(const std::string& eventName, const std::string& parameterName,
                                                       const std::string& value) {
  if (isQualityPoorAndStopSDK()) return;
  Guarded(
      [&] {
        if (ByteBrewHelper* bb = ByteBrewHelper::Instance()) bb->logCustomEvent(eventName, parameterName, value);
        platform::AnalyticsClient* client = ReadyClient(_FirebaseOkToUse);
        if (!client) {
          log(kNotReady);
          return;
        }
        // Either one being empty reduces the event to its bare name. The integer method tests only
        // the name, since 0 is a legitimate value there.
        if (parameterName.empty() || value.empty()) {
          client->LogEvent(eventName);
          log("[Firebase] Event Logged (without parameters): " + eventName);
          return;
        }
        client->LogEvent(eventName, parameterName, value);
        log("[Firebase] Parameterized Event Logged: " + eventName + " | " + parameterName + " = " + value);
      },
      [&](const std::string& e) {
        log("[Error] Exception while logging event '" + eventName + "' with string parameter to Firebase: " + e);
      });
}

// --- progression and power-ups --------------------------------------------------------------

void FirebaseManager::logLevelProgression(LevelStatus status, LevelType type, int32_t levelNumber,
                                          LevelFailReason reason) {
  // The names are resolved ahead of the quality stop because the line logged below is written even
  // when the event is then dropped.
  const std::string statusName(Name(status));
  const std::string typeName(Name(type));
  const std::string reasonName(Name(reason));
  log("ProgressionEvent::" + statusName + ":" + typeName + ":" + std::to_string(levelNumber) + ": " + reasonName);
  if (isQualityPoorAndStopSDK()) return;
  Guarded(
      [&] {
        // Later ad, purchase and power-up events carry the level of the last progression.
        currentLevelNumber = levelNumber;
        // The level is stored before the client and settings checks, so it is remembered even if
        // this event does not go to Firebase. The quality stop returns earlier and leaves the
        // previous level in place.
        currentLevelStatus = statusName;
        currentLevelType = typeName;
        Quillora_AppsFlyer::Instance().logAppsFlyerLevelAchieved(status, type, levelNumber);
        if (ByteBrewHelper* bb = ByteBrewHelper::Instance()) bb->logLevelProgression(status, type, levelNumber, reason);
        platform::AnalyticsClient* client = ReadyClient(_FirebaseOkToUse);
        if (!client) {
          log("Firebase has issues cannot log Event, Cannot Log Progression Event to Firebase.");
          return;
        }
        // By now the attribution bridge and ByteBrew have been served; the switch withholds only
        // the Firebase event.
        if (!CustomLogsEnabled()) {
          log("Firebase Custom Logs are Disabled, Cannot Log Progression Event to Firebase.");
          return;
        }
        // The status is the event and the rest are parameters. Running out of time on Boss level
        // 12 sends "LevelFailed" with LevelType "Boss", LevelNo 12 and LevelFailReason
        // "OutOfTime".
        client->LogEvent(statusName, Params{Text("LevelType", typeName), Integer("LevelNo", levelNumber),
                                            Text("LevelFailReason", reasonName), Text("CurrentDay", CurrentDay())});
      },
      [&](const std::string& e) { log("Exception while logging progressions " + e); });
}

void FirebaseManager::logPowerUpUsage(PowerUpNames standardName, const std::string& gameName) {
  const std::string standard(Name(standardName));
  // The caller passes no level: number and type are those left by the last logLevelProgression()
  // that got past the quality stop, or the initial values before one.
  log("PowerUp Used::: " + standard + " ::: " + gameName + " " + "LevelNo: " + std::to_string(currentLevelNumber) +
      ", LevelType: " + currentLevelType);
  if (isQualityPoorAndStopSDK()) return;
  Guarded(
      [&] {
        if (ByteBrewHelper* bb = ByteBrewHelper::Instance()) bb->logPowerUpUsage(standardName, gameName);
        if (!CustomLogsEnabled()) {
          engine::LogInfo("Firebase Custom Logs are disabled. No custom event will be logged.");
          return;
        }
        platform::AnalyticsClient* client = ReadyClient(_FirebaseOkToUse);
        if (!client) {
          log("Firebase has issues, cannot log event.");
          return;
        }
        // One event name covers every power-up, with the slot as a parameter, so PowerUp3 and
        // PowerUp7 are counted together and told apart by StandardPowerUpName.
        client->LogEvent("PowerUpUsed",
                         Params{Text("LevelType", currentLevelType), Integer("LevelNo", currentLevelNumber),
                                Text("StandardPowerUpName", standard), Text("GamePowerUpName", gameName)});
      },
      [&](const std::string& e) { log("Exception while logging PowerUp usage: " + e); });
}

void FirebaseManager::logPurchaseData(const platform::StoreProduct& product) {
  if (isQualityPoorAndStopSDK()) return;
  Guarded(
      [&] {
        if (ByteBrewHelper* bb = ByteBrewHelper::Instance()) bb->logPurchaseData(product);
        platform::AnalyticsClient* client = ReadyClient(_FirebaseOkToUse);
        if (!client) {
          log("Firebase has issues, cannot log purchase event.");
          return;
        }
        // The price arrives as text. from_chars ignores the locale and reads "4.99" as 4.99; if
        // the text does not begin with a number, the 0.0 set here stays and the event is still
        // sent.
        double price = 0.0;
        const char* first = product.price.data();
        std::from_chars(first, first + product.price.size(), price);
        const Quillora* q = Quillora::Instance();
        // The placement is read from Quillora at this moment, not passed in, so it has to be set
        // before the purchase is logged.
        const Placeholders placement = q ? q->Placeholder_inAppPurchase : Placeholders::Default;
        client->LogEvent("InAppPurchased",
                         Params{Integer("LevelNo", currentLevelNumber),
                                Text("Placeholder", std::string(PlaceholderName(placement))), Floating("Price", price),
                                Text("Title", product.title), Text("Currency", product.currency),
                                Text("CurrentDay", CurrentDay())});
      },
      [&](const std::string& e) { log("Exception while logging purchase data: " + e); });
}

// --- ad events ------------------------------------------------------------------------------

void FirebaseManager::logAdmobData(AdStatus status, AdFormats format, Placeholders placeholder,
                                   const std::string& subPlaceholder,
                                   const std::optional<platform::AdValue>& admobData) {
  if (isQualityPoorAndStopSDK()) return;
  // Made outside the lambda because the error handler needs it too.
  const std::string statusName(Name(status));
  Guarded(
      [&] {
        if (ByteBrewHelper* bb = ByteBrewHelper::Instance()) {
          bb->logAdmobData(status, format, std::string(PlaceholderName(placeholder)), subPlaceholder, admobData);
        }
        if (!CustomLogsEnabled()) {
          engine::LogInfo("Firebase Custom Logs are Disabled. No Custom event will be logged.");
          return;
        }
        platform::AnalyticsClient* client = ReadyClient(_FirebaseOkToUse);
        if (!client) {
          log("Firebase has issues, cannot log event.");
          return;
        }
        const std::string placeholderName(PlaceholderName(placeholder));
        const std::string formatName(Name(format));
        // These eight parameters are common to both outcomes; Currency and value are appended
        // below, as their content depends on whether an amount is known.
        Params params{Text("Placeholder", placeholderName),
                      Text("SubPlaceholder", subPlaceholder),
                      Integer("LevelNo", currentLevelNumber),
                      Text("AdSource", admobData ? "Admob" : kNotAvailable),
                      Text("AdPlatform", "Admob"),
                      Text("LevelType", currentLevelType),
                      Text("AdFormat", formatName),
                      Text("CurrentDay", CurrentDay())};
        // A paid status without ad data also lands here: it goes out as "AdPaid" with "N.A" as
        // text for the value, and adds nothing to the revenue total.
        if (status != AdStatus::AdPaid || !admobData) {
          params.push_back(Text("Currency", kNotAvailable));
          params.push_back(Text("value", kNotAvailable));
          client->LogEvent(statusName, std::move(params));
        } else {
          // The amount is worked out in single precision, as the network's paid value is.
          const float amount = static_cast<float>(admobData->valueMicros) / 1000000.0f;
          // A valueMicros of 2500 has become 0.0025 by now. An empty currency code is reported as
          // "N.A", but the amount is still sent as a number.
          params.push_back(Text("Currency", admobData->currencyCode.empty() ? kNotAvailable : admobData->currencyCode));
          params.push_back(Floating("value", amount));
          client->LogEvent("AdPaid", std::move(params));
          // Runs only after LogEvent() has returned, so an amount whose event was withheld or
          // threw is not added here.
          AdRevenue::Current().updateUserLevelLTV(amount, formatName);
        }
        log("Admob Data Log Successful for Firebase for AdStatus " + statusName + ": Placeholder: " + placeholderName +
            ": SubPlaceholder: " + subPlaceholder);
      },
      [&](const std::string& e) {
        log("Firebase Exception while logging AdmobData: " + e + " | AdStatus: " + statusName);
      });
}

void FirebaseManager::logMaxAdData(AdStatus status, AdFormats format, Placeholders placeholder,
                                   const std::string& subPlaceholder,
                                   const std::optional<platform::MaxAdInfo>& maxAdData) {
  if (isQualityPoorAndStopSDK()) return;
  Guarded(
      [&] {
        if (ByteBrewHelper* bb = ByteBrewHelper::Instance()) {
          // The bridge gets the real placeholder, and gets requests and banner data too: the
          // filters and the masking below apply to Firebase alone.
          bb->logMaxAdData(status, format, std::string(PlaceholderName(placeholder)), subPlaceholder, maxAdData);
        }
        if (!CustomLogsEnabled()) {
          engine::LogInfo("Firebase Custom Logs are Disabled. No Custom event will be logged.");
          return;
        }
        const SdkSettings& s = SdkSettings::Current();
        // Two independent filters. The banner one covers every status, so with logBannerAdData off
        // a paid banner is neither sent to Firebase nor added to the revenue total below.
        if ((status == AdStatus::AdRequest && !s.logAdRequests) || (format == AdFormats::Banner && !s.logBannerAdData)) {
          log("Not logging ADREQUESTS and BannerData to Firebase");
          return;
        }
        platform::AnalyticsClient* client = ReadyClient(_FirebaseOkToUse);
        if (!client) {
          log("Firebase has issues cannot log Event.");
          return;
        }
        // Requests and failures to show are not tied to the spot that asked.
        const bool anonymous = status == AdStatus::AdRequest || status == AdStatus::AdFailedToShow;
        const std::string placeholderName = anonymous ? kNotAvailable : std::string(PlaceholderName(placeholder));
        const std::string sub = anonymous ? kNotAvailable : subPlaceholder;
        const std::string statusName(Name(status));
        const std::string formatName(Name(format));
        // Unlike the Admob event, the value is a number in every case, 0.0 when no ad info came,
        // and the currency is fixed to USD.
        client->LogEvent(statusName,
                         Params{Text("Placeholder", placeholderName), Text("SubPlaceholder", sub),
                                Integer("LevelNo", currentLevelNumber),
                                Text("AdSource", maxAdData ? maxAdData->networkName : kNotAvailable),
                                Text("AdPlatform", "Max"),
                                Text("AdUnitName", maxAdData ? maxAdData->adUnitIdentifier : kNotAvailable),
                                Text("Currency", "USD"), Floating("value", maxAdData ? maxAdData->revenue : 0.0),
                                Text("LevelType", currentLevelType), Text("AdFormat", formatName),
                                Text("CurrentDay", CurrentDay())});
        // The status alone is not enough: maxAdData may be empty even for a paid ad, and the next
        // line dereferences it. The revenue is narrowed to float, as in logAdmobData().
        if (status == AdStatus::AdPaid && maxAdData) {
          AdRevenue::Current().updateUserLevelLTV(static_cast<float>(maxAdData->revenue), formatName);
        }
        log("Max Data Log Successful for Firebase for AdStatus " + statusName + ": Placeholder: " + placeholderName +
            ": SubPlaceholder: " + sub);
      },
      [&](const std::string& e) { log("Firebase Exception while logging MaxData: " + e); });
}

void FirebaseManager::logAdImpression(const platform::MaxAdInfo& info) {
  Guarded(
      [&] {
        platform::AnalyticsClient* client = ReadyClient(_FirebaseOkToUse);
        // Returns without a line, unlike the other events here.
        if (!client) return;
        // The lower-case event and parameter names are those Google Analytics defines for ad
        // revenue; renamed, they would be taken as an ordinary custom event.
        client->LogEvent("ad_impression", Params{Text("ad_platform", "AppLovin"), Text("ad_source", info.networkName),
                                                 Text("ad_unit_name", info.adUnitIdentifier),
                                                 Text("ad_format", info.adFormat), Floating("value", info.revenue),
                                                 Text("currency", "USD")});
      },
      [&](const std::string& e) { log("Exception while logging ad_impression: " + e); });
}

// --- threshold document ---------------------------------------------------------------------

bool FirebaseManager::ParseLtvDocument(const std::string& text) {
  // Each early return leaves the thresholds as they were, so a caller can try a document and keep
  // the current values on false.
  if (text.empty()) return false;
  std::optional<engine::Json> json = engine::ParseJson(text);
  if (!json || !json->is_object()) return false;
  auto data = json->find("ltvjson");
  if (data == json->end() || !data->is_object()) return false;
  // All five or none: a document missing one would otherwise leave a threshold at 0, crossed by
  // the first cent of revenue.
  struct Key {
    const char* name;
    double FirebaseManager::*field;
  };
  // Pairing each key with a pointer to its member lets one list drive both the reading and the
  // storing; a sixth threshold would need an entry here and larger array sizes.
  static constexpr std::array<Key, 5> keys = {{
      {"AdLTV_OneDay_Top10Percent", &FirebaseManager::LtvDay1Top10},
      {"AdLTV_OneDay_Top20Percent", &FirebaseManager::LtvDay1Top20},
      {"AdLTV_OneDay_Top30Percent", &FirebaseManager::LtvDay1Top30},
      {"AdLTV_OneDay_Top40Percent", &FirebaseManager::LtvDay1Top40},
      {"AdLTV_OneDay_Top50Percent", &FirebaseManager::LtvDay1Top50},
  }};
  std::array<double, 5> values{};
  for (size_t i = 0; i < keys.size(); ++i) {
    auto v = data->find(keys[i].name);
    // A number written as a string, such as "0.03" in quotes, is refused like a missing key.
    if (v == data->end() || !v->is_number()) return false;
    values[i] = v->get<double>();
  }
  // Fields are written only once all five values have been read. If the fourth key is missing, the
  // three values already read are discarded with the local array and no mix of old and new
  // thresholds arises.
  for (size_t i = 0; i < keys.size(); ++i) this->*keys[i].field = values[i];
  return true;
}

}  // namespace quillora
