/*
 * Checks four optional blocks of a parsed platform file and writes their values over the defaults
 * already in an AppServicesConfig. ParseAppServicesConfig hands a block that is present to its
 * reading function, which refuses unknown keys first and then tests the keys it finds; an absent
 * key leaves its field as it was. The checks share one Reader, which carries the caller's error
 * text and turns a fault into false. Reading stops at the first fault, and fields read before it
 * keep their new values, so the output is complete only after true.
 */
#include "platform/AppServicesConfig.h"

#include "platform/ConfigChecks.h"

#include <cmath>
#include <initializer_list>
#include <string_view>

namespace platform {
namespace {

// Ties the checks of one parse to one error text. The stored callback captures this object's
// address, so a Reader is passed by reference; a copy's callback would still report through the
// original.
class Reader {
 public:
  explicit Reader(std::string* error) : error_(error), fail_([this](const std::string& reason) { return Fail(reason); }) {}

  // Returns false so that a check can report and leave in one statement. With a null error pointer
  // the reason is dropped and the result is the same.
  bool Fail(const std::string& reason) const {
    if (error_) *error_ = reason;
    return false;
  }
  static std::string Quoted(const std::string& path) { return config::Quoted(path); }

  bool Keys(const engine::Json& j, const std::string& path, std::initializer_list<std::string_view> known) const {
    return config::KnownKeys(j, path, known, fail_);
  }
  bool Choice(const engine::Json& j, const std::string& path, std::initializer_list<std::string_view> choices,
              std::string& out) const {
    return config::Choice(j, path, choices, out, fail_);
  }

  // A code the service reports: a non-empty text.
  bool Code(const engine::Json& j, const std::string& path, std::string& out) const {
    // The type is tested first because get<std::string>() throws on a value that is not text.
    if (!j.is_string() || j.get<std::string>().empty()) return Fail(Quoted(path) + " must be a non-empty string");
    out = j.get<std::string>();
    return true;
  }

  bool Seconds(const engine::Json& j, const std::string& path, double& out) const {
    return config::Seconds(j, path, out, fail_);
  }
  bool Bool(const engine::Json& j, const std::string& path, bool& out) const {
    return config::Bool(j, path, out, fail_);
  }

  // Both bounds are accepted. A number written with a fraction part, such as 5.0, is refused
  // because the JSON type is tested, not the value.
  bool Int(const engine::Json& j, const std::string& path, int lo, int hi, int& out) const {
    // The range is compared in 64 bits, before narrowing: cast first, 4294967297 would become 1
    // and pass a range of 0 to 5.
    if (!j.is_number_integer() || j.get<int64_t>() < lo || j.get<int64_t>() > hi) {
      return Fail(Quoted(path) + " must be an integer from " + std::to_string(lo) + " to " + std::to_string(hi));
    }
    out = static_cast<int>(j.get<int64_t>());
    return true;
  }

 private:
  std::string* error_;
  // Given to the config helpers, so their faults land in the same error text as those found here.
  config::Fail fail_;
};

bool ReadReview(const Reader& r, const engine::Json& j, ReviewSheetConfig& c) {
  // Unknown keys are refused before a value is read, so a misspelt key is reported instead of
  // quietly leaving its default in place.
  if (!r.Keys(j, "review",
              {"request", "requestError", "requestLatency", "launches", "launchError", "launchLatency",
               "sheetSeconds"})) {
    return false;
  }
  // contains() has to come before the brackets: on a const Json, looking up a missing key with []
  // is undefined.
  if (j.contains("request") && !r.Choice(j["request"], "review.request", {"ok", "fail"}, c.request)) return false;
  if (j.contains("requestError") && !r.Code(j["requestError"], "review.requestError", c.requestError)) return false;
  if (j.contains("requestLatency") && !r.Seconds(j["requestLatency"], "review.requestLatency", c.requestLatency)) {
    return false;
  }
  if (j.contains("launches")) {
    const engine::Json& list = j["launches"];
    if (!list.is_array()) return r.Fail("\"review.launches\" must be a list of \"shown\", \"refused\" or \"error\"");
    // The file's list replaces what the config held instead of adding to it; an empty list leaves
    // no scripted answers.
    c.launches.clear();
    for (size_t i = 0; i < list.size(); ++i) {
      std::string answer;
      // The index goes into the key path, so a bad second entry is reported as review.launches[1].
      if (!r.Choice(list[i], "review.launches[" + std::to_string(i) + "]", {"shown", "refused", "error"}, answer)) {
        return false;
      }
      c.launches.push_back(answer);
    }
  }
  if (j.contains("launchError") && !r.Code(j["launchError"], "review.launchError", c.launchError)) return false;
  if (j.contains("launchLatency") && !r.Seconds(j["launchLatency"], "review.launchLatency", c.launchLatency)) {
    return false;
  }
  if (j.contains("sheetSeconds") && !r.Seconds(j["sheetSeconds"], "review.sheetSeconds", c.sheetSeconds)) return false;
  return true;
}

// Keys are checked one by one and not against each other: stalenessDays 10 with available false
// parses, and AppUpdateService then reports 0 days.
bool ReadUpdate(const Reader& r, const engine::Json& j, AppUpdateConfig& c) {
  if (!r.Keys(j, "appUpdate",
              {"info", "available", "stalenessDays", "priority", "start", "complete", "errorCode", "latency"})) {
    return false;
  }
  if (j.contains("info") && !r.Choice(j["info"], "appUpdate.info", {"ok", "error"}, c.info)) return false;
  if (j.contains("available") && !r.Bool(j["available"], "appUpdate.available", c.available)) return false;
  // 0 and 3650 pass; 3651 fails and leaves the field unchanged.
  if (j.contains("stalenessDays") && !r.Int(j["stalenessDays"], "appUpdate.stalenessDays", 0, 3650, c.stalenessDays)) {
    return false;
  }
  if (j.contains("priority") && !r.Int(j["priority"], "appUpdate.priority", 0, 5, c.priority)) return false;
  if (j.contains("start") && !r.Choice(j["start"], "appUpdate.start", {"ok", "error"}, c.start)) return false;
  if (j.contains("complete") && !r.Choice(j["complete"], "appUpdate.complete", {"error", "install"}, c.complete)) {
    return false;
  }
  if (j.contains("errorCode") && !r.Code(j["errorCode"], "appUpdate.errorCode", c.errorCode)) return false;
  if (j.contains("latency") && !r.Seconds(j["latency"], "appUpdate.latency", c.latency)) return false;
  return true;
}

bool ReadNotifications(const Reader& r, const engine::Json& j, NotificationConfig& c) {
  if (!r.Keys(j, "notifications", {"permission", "fail"})) return false;
  if (j.contains("permission") &&
      !r.Choice(j["permission"], "notifications.permission", {"granted", "denied"}, c.permission)) {
    return false;
  }
  // "none" is a choice of its own, so a file can spell out the default.
  if (j.contains("fail") && !r.Choice(j["fail"], "notifications.fail", {"none", "cancel", "send"}, c.fail)) {
    return false;
  }
  return true;
}

}  // namespace

// Blocks are read in a fixed order, so with faults in both "review" and "screen" the reason names
// the one in "review".
bool ParseAppServicesConfig(const engine::Json& root, AppServicesConfig& out, std::string* error) {
  const Reader r(error);
  if (!root.is_object()) return true;  // the caller refuses a top level that is not an object
  if (root.contains("review") && !ReadReview(r, root["review"], out.review)) return false;
  if (root.contains("appUpdate") && !ReadUpdate(r, root["appUpdate"], out.appUpdate)) return false;
  if (root.contains("notifications") && !ReadNotifications(r, root["notifications"], out.notifications)) return false;
  if (root.contains("screen")) {
    const engine::Json& j = root["screen"];
    if (!r.Keys(j, "screen", {"orientation"})) return false;
    // An empty "screen" block is valid and keeps the orientation already in the output.
    if (j.contains("orientation") &&
        !r.Choice(j["orientation"], "screen.orientation",
                  {"portrait", "portraitUpsideDown", "landscapeLeft", "landscapeRight"}, out.orientation)) {
      return false;
    }
  }
  return true;
}

}  // namespace platform
