#pragma once
// How the second analytics service (ByteBrew) and the attribution service (AppsFlyer) answer in
// one run: the platform file's "byteBrew" and "attribution" blocks. Every key is optional and
// unknown keys are refused, as in the rest of the platform file.

#include <map>
#include <optional>
#include <string>

#include "engine/json/Json.h"

namespace platform {

struct ByteBrewConfig {
  // When initialisation finishes: "immediate" (inside the initialise call), "late" (initLatency
  // seconds after the first call) or "never".
  std::string init = "immediate";
  double initLatency = 3.0;
  double remoteLatency = 0.5;  // seconds from asking for the remote values to their callback
  std::map<std::string, std::string> remoteValues;  // key -> text, what the service serves
};

struct AttributionConfig {
  // When the client's start finishes: "immediate", "late" (initLatency seconds after start) or
  // "never". Events sent before it finished wait in the client and go out, in order, when it does.
  std::string init = "immediate";
  double initLatency = 3.0;
  // The install's conversion data, delivered conversionLatency seconds after the start finished:
  // "organic", "nonOrganic" (with mediaSource / campaign when set), "malformed" (text that is not
  // JSON), "failure" (the failure callback) or "none" (no callback at all).
  std::string conversion = "organic";
  std::optional<std::string> mediaSource;
  std::optional<std::string> campaign;
  double conversionLatency = 0.5;
  // The messaging service's token, delivered tokenLatency seconds after a subscription; null: none.
  std::optional<std::string> messagingToken = "clearway-local-messaging-token";
  double tokenLatency = 0.5;
};

struct BridgesConfig {
  ByteBrewConfig byteBrew;
  AttributionConfig attribution;
};

// Reads the "byteBrew" and "attribution" blocks of a platform file's top level (other top-level
// keys are left alone). False with a one-line reason naming the key path on any fault.
bool ParseBridgesConfig(const engine::Json& root, BridgesConfig& out, std::string* error);

}  // namespace platform
