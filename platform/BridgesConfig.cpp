/*
 * Copies two blocks of the platform file's JSON into plain config structs, checking each value on
 * the way. The entry point hands each block that is present to its own reader, which first checks
 * the set of keys and then passes the values to the shared checks in platform::config. A missing
 * key leaves the field as the caller had it, normally the struct's default. The first fault ends
 * the reading, and its reason travels back through one shared Fault object.
 */
#include "platform/BridgesConfig.h"

#include "platform/ConfigChecks.h"

#include <cmath>
#include <initializer_list>
#include <string_view>

namespace platform {
namespace {

// Stores the reason and returns false, so a check can report and refuse in one return statement. A
// null error pointer drops the text but still refuses.
struct Fault {
  std::string* error;
  bool operator()(const std::string& reason) const {
    if (error) *error = reason;
    return false;
  }
};

using config::Choice;
using config::KnownKeys;
using config::OptionalText;
using config::Quoted;
using config::Seconds;

const std::initializer_list<std::string_view> kInit = {"immediate", "late", "never"};

bool ReadByteBrew(const engine::Json& j, ByteBrewConfig& c, const Fault& fail) {
  // Must come first: it also refuses a block that is not an object, for which the contains() tests
  // below would all be false and the defaults would pass as valid.
  if (!KnownKeys(j, "byteBrew", {"init", "initLatency", "remoteLatency", "remoteValues"}, fail)) return false;
  // The contains() test has to precede j["init"], because indexing a const Json object with a
  // missing key is undefined.
  if (j.contains("init") && !Choice(j["init"], "byteBrew.init", kInit, c.init, fail)) return false;
  if (j.contains("initLatency") && !Seconds(j["initLatency"], "byteBrew.initLatency", c.initLatency, fail)) return false;
  if (j.contains("remoteLatency") && !Seconds(j["remoteLatency"], "byteBrew.remoteLatency", c.remoteLatency, fail)) {
    return false;
  }
  if (j.contains("remoteValues")) {
    const engine::Json& values = j["remoteValues"];
    if (!values.is_object()) return fail("\"byteBrew.remoteValues\" must be an object of key -> text");
    // The file's object replaces the whole map instead of merging into it, so an empty object
    // leaves no values.
    c.remoteValues.clear();
    for (auto it = values.begin(); it != values.end(); ++it) {
      // The service serves every value as text; the game parses what it needs.
      if (!it->is_string()) return fail(Quoted("byteBrew.remoteValues." + it.key()) + " must be a string");
      c.remoteValues[it.key()] = it->get<std::string>();
    }
  }
  return true;
}

bool ReadAttribution(const engine::Json& j, AttributionConfig& c, const Fault& fail) {
  if (!KnownKeys(j, "attribution",
                 {"init", "initLatency", "conversion", "mediaSource", "campaign", "conversionLatency",
                  "messagingToken", "tokenLatency"},
                 fail)) {
    return false;
  }
  const std::string p = "attribution.";
  if (j.contains("init") && !Choice(j["init"], p + "init", kInit, c.init, fail)) return false;
  if (j.contains("initLatency") && !Seconds(j["initLatency"], p + "initLatency", c.initLatency, fail)) return false;
  if (j.contains("conversion") &&
      !Choice(j["conversion"], p + "conversion", {"organic", "nonOrganic", "malformed", "failure", "none"},
              c.conversion, fail)) {
    return false;
  }
  if (j.contains("mediaSource") && !OptionalText(j["mediaSource"], p + "mediaSource", c.mediaSource, fail)) return false;
  if (j.contains("campaign") && !OptionalText(j["campaign"], p + "campaign", c.campaign, fail)) return false;
  if (j.contains("conversionLatency") &&
      !Seconds(j["conversionLatency"], p + "conversionLatency", c.conversionLatency, fail)) {
    return false;
  }
  // The token has a default, so leaving the key out keeps that default; only an explicit null
  // clears it.
  if (j.contains("messagingToken") &&
      !OptionalText(j["messagingToken"], p + "messagingToken", c.messagingToken, fail)) {
    return false;
  }
  if (j.contains("tokenLatency") && !Seconds(j["tokenLatency"], p + "tokenLatency", c.tokenLatency, fail)) return false;
  return true;
}

}  // namespace

// Fields are written straight into out as they pass, so after a false return it may hold a mix of
// new and old values.
bool ParseBridgesConfig(const engine::Json& root, BridgesConfig& out, std::string* error) {
  const Fault fail{error};
  if (!root.is_object()) return true;  // the caller refuses a top level that is not an object
  if (root.contains("byteBrew") && !ReadByteBrew(root["byteBrew"], out.byteBrew, fail)) return false;
  if (root.contains("attribution") && !ReadAttribution(root["attribution"], out.attribution, fail)) return false;
  return true;
}

}  // namespace platform
