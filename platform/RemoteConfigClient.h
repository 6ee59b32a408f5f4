#pragma once
// Remote configuration: in-app defaults, a fetch that answers after a latency (or fails, or never
// answers), activation, and typed getters. A fetch within the cache expiration of the last
// successful one is answered from the cache without going to the "server"; the cache lives in the
// data folder (remote-config.json) so a relaunch within 12 hours gets the cached values. Values
// come from the platform file. Lookup order of a getter: the activated remote value, else the
// in-app default, else the type's zero value (source Static).

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "engine/json/Json.h"
#include "platform/PlatformConfig.h"

namespace platform {

class Platform;

enum class ValueSource { StaticValue, DefaultValue, RemoteValue };
enum class FetchStatus { Success, Failure };

struct ConfigValue {
  ValueSource source = ValueSource::StaticValue;
  engine::Json value;  // null for a static value
  std::string StringValue() const;  // numbers and bools as their JSON text
  int64_t LongValue() const;        // a string is parsed as decimal; unparsable -> 0
  bool BooleanValue() const;        // "true"/"1" (any case) or a non-zero number
  double DoubleValue() const;
};

class RemoteConfigClient {
 public:
  // `cacheFile` is null for an in-memory cache (a run without a data folder).
  RemoteConfigClient(Platform& platform, PlatformConfig::RemoteConfig config,
                     std::optional<std::filesystem::path> cacheFile);

  void SetDefaults(const std::map<std::string, engine::Json>& defaults);
  // `done` gets Success (fresh or cached values) or Failure; never called for outcome "never".
  void FetchAsync(double cacheExpirationSeconds, std::function<void(FetchStatus)> done);
  // Makes the last fetched values the active ones; `done(changed)` on a later pump.
  void ActivateAsync(std::function<void(bool)> done);
  ConfigValue GetValue(const std::string& key) const;

  int FetchesServed() const { return fetchesServed_; }  // answers that went to the "server"

  // Takes the cache from the text of a cache file ({"fetchedAt": seconds, "values": {key: value}});
  // false, with the cache left as it was, when the text is not one. The cache file is read
  // through here.
  bool ReadCacheText(const std::string& text);

 private:
  void ReadCacheFile();
  void WriteCacheFile();

  Platform* platform_;
  PlatformConfig::RemoteConfig config_;
  std::optional<std::filesystem::path> cacheFile_;
  std::map<std::string, engine::Json> defaults_;
  std::optional<engine::Json> fetched_;  // object of key -> value
  engine::Json active_ = engine::Json::object();
  int fetchesServed_ = 0;
  // The last successful fetch: when (wall seconds) and what. Read from the cache file at start.
  std::optional<double> cacheFetchedAt_;
  engine::Json cacheValues_ = engine::Json::object();
  bool writeFailed_ = false;  // the cache file could not be written; said once
};

}  // namespace platform
