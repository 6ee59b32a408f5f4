#pragma once
// The platform file: how the stand-ins of the phone's services answer in one run. JSON; every key
// is optional and unknown keys are refused, so a typo never silently means "the default".
// docs/platform.md documents every key; the defaults below are the answers of a healthy phone.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/Json.h"
#include "platform/BridgesConfig.h"
#include "platform/AppServicesConfig.h"
#include "platform/DeviceConfig.h"

namespace platform {

// One simulated ad network ("admob" or "max" in the file).
struct AdNetworkConfig {
  std::optional<double> initLatency = 0.3;  // seconds until initialised; null in the file: never
  double fill = 1.0;                        // chance that a load fills, 0..1; default 1
  double loadLatency = 0.5;                 // seconds from load to loaded / failed; default 0.5
  // Per unit id, scripted load answers ("fill" or "fail") used in order before the fill rate.
  std::map<std::string, std::vector<std::string>> units;
  bool workerThread = false;  // "thread": "main" (default) or "worker": where callbacks arrive
  double revenue = 0.0015;    // what one impression pays, in `currency`; default 0.0015
  std::string currency = "USD";
};

// One product the store sells ("store.products" in the file).
struct StoreProductConfig {
  std::string id;
  bool consumable = true;    // "type": "consumable" or "nonConsumable"
  std::string price;         // decimal text, "4.99"
  std::string currency = "USD";  // ISO 4217
  std::string priceText;     // localised, "$4.99" or "4,99 €"; unset in the file: price + " " + currency
  bool available = true;     // available to purchase
  std::string title;         // the localised name; unset in the file: the catalogue's name, else the id
};

// The game's catalogue at sensible USD prices, so a healthy phone sells everything.
std::vector<StoreProductConfig> DefaultStoreProducts();

struct PlatformConfig {
  bool online = true;  // network.online

  struct Consent {
    std::optional<double> latency = 0.2;  // update-info answer after this; null: never
    std::string outcome = "ok";           // "ok", "error", "never"
    bool formRequired = false;
    std::string form = "accept";  // "accept", "decline", "error"
  } consent;

  struct Analytics {
    std::string dependencies = "available";  // or a failure status, e.g. "UnavailableMissing"
    bool workerThread = false;               // the check's continuation on a worker thread
    double latency = 0.1;                    // seconds until the check answers
  } analytics;

  struct RemoteConfig {
    double latency = 0.5;        // seconds until a fetch answers
    std::string outcome = "ok";  // "ok", "fail", "never"
    engine::Json values = engine::Json::object();  // key -> string, number or bool
  } remoteConfig;

  AdNetworkConfig admob;
  AdNetworkConfig max;

  struct Viewer {
    double closeAfter = 5.0;  // seconds a full-screen ad stays up before the viewer closes it
    // What the person does with one format's ads, unless the shows list says otherwise.
    struct Format {
      std::optional<double> closeAfter;  // unset: the viewer's closeAfter
      std::string outcome = "watch";     // "watch", "closeEarly", "failToDisplay"
      double closeEarlyAfter = 1.0;      // seconds until "closeEarly" closes the ad
    };
    // Keyed by format name: "AppOpen", "Interstitial", "Rewarded", "RewardedInterstitial".
    std::map<std::string, Format> formats;
    // Outcomes used in order, one per full-screen show of any format, before the formats' own.
    std::vector<std::string> shows;
  } viewer;

  struct Store {
    std::optional<double> initLatency = 0.5;  // seconds until initialise answers; null: never
    std::string init = "ok";                  // "ok" or "fail"
    std::string initFailure = "PurchasingUnavailable";  // or "NoProductsAvailable", "AppNotKnown"
    std::optional<std::string> initMessage;             // sent with a failure when set
    std::vector<StoreProductConfig> products = DefaultStoreProducts();
    // The answers on the purchase sheet, one per sheet in order, then "buy": "buy", "cancel",
    // "decline", "defer", "fail".
    std::vector<std::string> purchases;
    double sheetLatency = 1.0;  // seconds from the sheet opening to its scripted answer (headless)
    // Seconds from a deferred purchase to its completion; null: left open for this run.
    std::optional<double> deferredAfter = 5.0;
    bool completeDeferredAtStart = true;  // a deferred purchase of an earlier launch completes at initialise
  } store;

  // The simulated wall clock's start, ISO-8601 UTC ("2026-12-25T09:00:00Z").
  std::string clockStart = "2026-12-25T09:00:00Z";
  // clockStart in seconds since 1970 (filled by the parser). The default matches the default
  // clockStart, so a PlatformConfig built in code starts where its text says.
  int64_t clockStartEpoch = 1798189200;
  uint32_t seed = 1;
  BridgesConfig bridges;  // "byteBrew" and "attribution" (platform/BridgesConfig.h)
  DeviceConfig device;    // "device": memory, frame rate, battery (platform/DeviceConfig.h)
  AppServicesConfig appServices;  // "review", "appUpdate", "notifications", "screen" (platform/AppServicesConfig.h)
};

// Parses a platform file's text. nullopt with a one-line reason (naming the key) on any fault:
// not JSON, an unknown key, a value of the wrong type or out of range.
std::optional<PlatformConfig> ParsePlatformConfig(const std::string& text, std::string* error);
// The defaults, with clockStartEpoch filled in.
PlatformConfig DefaultPlatformConfig();
// "2026-12-25T09:00:00Z" (also with fractional seconds or "+00:00") to seconds since 1970.
std::optional<int64_t> ParseIsoUtc(const std::string& text);
std::string FormatIsoUtc(int64_t epochSeconds);

}  // namespace platform
