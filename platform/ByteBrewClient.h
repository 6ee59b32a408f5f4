#pragma once
// The second analytics service's client (service "bytebrew"): initialisation with the game's id
// and key (finishing at once, late or never, as the platform file says), remote values served
// after a request, and four kinds of record: custom events, progression events, ad events and
// in-app purchases. Records are kept in memory, reported to the watcher and appended to
// bytebrew.jsonl in the data folder. A record sent before initialisation finished is dropped with
// a warning, as the real service drops it.
//
// The watcher hears custom events under their own name and the other kinds as "progression",
// "adEvent" and "inAppPurchase" with their fields as text parameters.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/AnalyticsClient.h"
#include "platform/BridgesConfig.h"
#include "platform/JsonLinesFile.h"

namespace platform {

class Platform;

class ByteBrewClient {
 public:
  enum class ProgressionType { Started, Completed, Failed };
  enum class AdType { Interstitial, Reward, Banner };
  using Parameters = std::vector<std::pair<std::string, std::string>>;

  ByteBrewClient(Platform& platform, ByteBrewConfig config, std::optional<std::filesystem::path> file);

  // Empty id or key: refused (logged, never initialises). Later calls while initialisation is
  // under way or done change nothing.
  void InitializeByteBrew(const std::string& gameId, const std::string& gameKey);
  bool IsByteBrewInitialized() const { return initialized_; }
  int InitializeCalls() const { return initializeCalls_; }

  // Asks for the remote values; `updated` runs remoteLatency seconds later, once per request,
  // when initialisation has finished by then (otherwise the request is lost).
  void RemoteConfigsUpdated(std::function<void()> updated);
  // The served value once a request was answered, else `defaultValue`.
  std::string RetrieveRemoteConfigValue(const std::string& key, const std::string& defaultValue) const;

  void NewCustomEvent(const std::string& name, const Parameters& parameters);
  void NewProgressionEvent(ProgressionType type, const std::string& environment, const std::string& stage);
  void TrackAdEvent(AdType type, const std::string& location);
  void TrackInAppPurchaseEvent(const std::string& store, const std::string& currency, float amount,
                               const std::string& itemId, const std::string& category);

  struct Record {
    double t = 0;
    std::string kind;  // "custom", "progression", "adEvent", "inAppPurchase"
    std::string name;  // the custom event's name, else the kind
    std::vector<AnalyticsParam> params;
  };
  const std::vector<Record>& Records() const { return records_; }

 private:
  void Keep(std::string kind, std::string name, std::vector<AnalyticsParam> params);

  Platform* platform_;
  ByteBrewConfig config_;
  JsonLinesFile file_;
  bool initialized_ = false;
  bool initializing_ = false;
  bool remoteLoaded_ = false;
  int initializeCalls_ = 0;
  std::vector<Record> records_;
};

}  // namespace platform
