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

  // The simulated wall clock's start, ISO-8601 UTC ("2026-12-25T09:00:00Z").
  std::string clockStart = "2026-12-25T09:00:00Z";
  // clockStart in seconds since 1970 (filled by the parser). The default matches the default
  // clockStart, so a PlatformConfig built in code starts where its text says.
  int64_t clockStartEpoch = 1798189200;
  uint32_t seed = 1;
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
