// The platform file: what it accepts, and the one-line reason for everything it refuses.

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "platform/PlatformConfig.h"

namespace platform {
namespace {

// Feeds literal JSON to the platform file parser and checks one of two results: a filled
// PlatformConfig, or no config and a reason in the error string. Accepted cases carry a predicate
// over the fields they set, and refused cases carry the exact text, so rewording a message means
// changing its row here. The last test covers the UTC time reader and writer that the clock
// setting relies on, including the start time stored both as text and as seconds, which must
// agree.
TEST(PlatformConfigTest, AcceptsEveryKeyItDocuments) {
  struct Case {
    const char* json;
    // A predicate for each row lets a case check its own fields and the defaults beside them. A
    // lookup with at() throws when the key is missing, which also fails the test.
    std::function<bool(const PlatformConfig&)> holds;
  };
  // Null and 0 are different latencies: null leaves the optional empty and means never, while 0 is
  // a real value that answers without delay. The largest seed, 4294967295, is the top of an
  // unsigned 32-bit number and must not wrap or turn negative. For the clock, 2027-01-01T00:00:00Z
  // is 1798761600, which is 6 days and 15 hours after the default start of 1798189200.
  const Case cases[] = {
      {R"({})", [](const PlatformConfig& c) { return c.online && c.consent.outcome == "ok" && c.admob.fill == 1.0; }},
      {R"({"network": {"online": false}})", [](const PlatformConfig& c) { return !c.online; }},
      {R"({"consent": {"latency": null, "outcome": "never", "formRequired": true, "form": "decline"}})",
       [](const PlatformConfig& c) {
         // The negated latency tests whether a value is present, not whether it is zero; a latency
         // of 0 would make this false.
         return !c.consent.latency && c.consent.outcome == "never" && c.consent.formRequired &&
                c.consent.form == "decline";
       }},
      {R"({"consent": {"latency": 0}})", [](const PlatformConfig& c) { return c.consent.latency == 0.0; }},
      {R"({"analytics": {"dependencies": "UnavailableMissing", "thread": "worker", "latency": 2}})",
       [](const PlatformConfig& c) {
         return c.analytics.dependencies == "UnavailableMissing" && c.analytics.workerThread &&
                c.analytics.latency == 2.0;
       }},
      {R"({"remoteConfig": {"latency": 1.5, "outcome": "fail", "values": {"RaceTimeMinutes": 90, "country": "USA", "x": true}}})",
       [](const PlatformConfig& c) {
         return c.remoteConfig.latency == 1.5 && c.remoteConfig.outcome == "fail" &&
                c.remoteConfig.values["RaceTimeMinutes"] == 90 && c.remoteConfig.values["country"] == "USA";
       }},
      {R"({"ads": {"admob": {"initLatency": null, "fill": 0.25, "loadLatency": 3, "thread": "worker",
                             "revenue": 0.02, "currency": "EUR", "units": {"clearway-admob-app-open": ["fail", "fill"]}}}})",
       [](const PlatformConfig& c) {
         // Only the admob block is given, so max.fill must still be 1.0: the networks share a
         // layout but not their values.
         return !c.admob.initLatency && c.admob.fill == 0.25 && c.admob.loadLatency == 3.0 && c.admob.workerThread &&
                c.admob.revenue == 0.02 && c.admob.currency == "EUR" &&
                c.admob.units.at("clearway-admob-app-open") == std::vector<std::string>{"fail", "fill"} &&
                c.max.fill == 1.0;
       }},
      {R"({"ads": {"max": {"thread": "main", "fill": 0}}})",
       [](const PlatformConfig& c) { return !c.max.workerThread && c.max.fill == 0.0; }},
      {R"({"viewer": {"closeAfter": 0}})", [](const PlatformConfig& c) { return c.viewer.closeAfter == 0.0; }},
      {R"({"viewer": {"closeAfter": 4, "shows": ["watch", "failToDisplay", "closeEarly"],
                      "formats": {"Rewarded": {"closeAfter": 30, "outcome": "closeEarly", "closeEarlyAfter": 2},
                                  "AppOpen": {"outcome": "failToDisplay"}}}})",
       [](const PlatformConfig& c) {
         const auto& rv = c.viewer.formats.at("Rewarded");
         const auto& open = c.viewer.formats.at("AppOpen");
         // A format left without closeAfter keeps it empty, so it can be told from one that sets
         // its own, while closeEarlyAfter falls back to 1. Formats not named in the file get no
         // entry, hence the count of 0 for Interstitial.
         return c.viewer.closeAfter == 4.0 && rv.closeAfter == 30.0 && rv.outcome == "closeEarly" &&
                rv.closeEarlyAfter == 2.0 && !open.closeAfter && open.outcome == "failToDisplay" &&
                open.closeEarlyAfter == 1.0 && c.viewer.formats.count("Interstitial") == 0 &&
                c.viewer.shows == std::vector<std::string>{"watch", "failToDisplay", "closeEarly"};
       }},
      // Nothing closes early, so an ad shorter than the default early close is fine.
      {R"({"viewer": {"closeAfter": 0.5, "shows": ["watch", "failToDisplay"]}})",
       [](const PlatformConfig& c) { return c.viewer.shows.size() == 2 && c.viewer.formats.empty(); }},
      {R"({"clock": {"start": "2027-01-01T00:00:00Z"}})",
       [](const PlatformConfig& c) { return c.clockStart == "2027-01-01T00:00:00Z" && c.clockStartEpoch == 1798761600; }},
      {R"({"seed": 4294967295})", [](const PlatformConfig& c) { return c.seed == 4294967295u; }},
  };
  for (const Case& c : cases) {
    std::string error;
    const std::optional<PlatformConfig> config = ParsePlatformConfig(c.json, &error);
    // Has to be an ASSERT: the next line dereferences the config, which is undefined when the
    // optional is empty.
    ASSERT_TRUE(config) << c.json << ": " << error;
    EXPECT_TRUE(c.holds(*config)) << c.json;
  }
}

// Matching the whole reason pins the path as well as the rule, so a wrong key deep in the file can
// be found from the message alone. List positions count from 0: "maybe" as the second entry is
// reported as u[1].
TEST(PlatformConfigTest, RefusesWithAReasonNamingTheKey) {
  struct Case {
    const char* json;
    const char* reason;
  };
  // Values at the edge of a range matter most here: a seed of 4294967296 is one too many, and a
  // fill of 1.5 is over the top of 0 to 1. consent.latency has two texts: a string earns the hint
  // that null is allowed, a negative number does not. The early close rule is checked for formats
  // the file does not name: with closeAfter 1 and "closeEarly" in shows, AppOpen passes with 0.5,
  // but Interstitial falls back to 1, which is not less than 1, and is refused.
  const Case cases[] = {
      {R"({"ads": {"admob": {"fil": 0.5}}})", R"(platform file: unknown key "ads.admob.fil")"},
      {R"({"sed": 3})", R"(platform file: unknown key "sed")"},
      // A key that holds a line break or a quote is named as JSON writes it: the reason stays one line.
      {R"({"device": {"batte\n": []}})", R"(platform file: unknown key "device.batte\n")"},
      {R"({"ads": {"admob": {"units": {"a\"b": "fill"}}}})",
       R"(platform file: "ads.admob.units.a\"b" must be a list of "fill" / "fail")"},
      {R"({"ads": {"applovin": {}}})", R"(platform file: unknown key "ads.applovin")"},
      {R"({"network": {"online": "yes"}})", R"(platform file: "network.online" must be true or false)"},
      {R"({"consent": {"outcome": "maybe"}})", R"(platform file: "consent.outcome" must be "ok", "error" or "never")"},
      {R"({"consent": {"form": "ok"}})", R"(platform file: "consent.form" must be "accept", "decline" or "error")"},
      {R"({"consent": {"latency": -1}})", R"(platform file: "consent.latency" must be a finite number >= 0)"},
      {R"({"consent": {"latency": "1"}})", R"(platform file: "consent.latency" must be a finite number >= 0, or null for never)"},
      {R"({"remoteConfig": {"outcome": "ok!"}})", R"(platform file: "remoteConfig.outcome" must be "ok", "fail" or "never")"},
      {R"({"remoteConfig": {"latency": null}})", R"(platform file: "remoteConfig.latency" must be a finite number >= 0)"},
      {R"({"remoteConfig": {"values": {"AdsConfig": {"a": 1}}}})",
       R"(platform file: "remoteConfig.values.AdsConfig" must be a string, number or bool)"},
      {R"({"analytics": {"thread": "ui"}})", R"(platform file: "analytics.thread" must be "main" or "worker")"},
      {R"({"ads": {"max": {"fill": 1.5}}})", R"(platform file: "ads.max.fill" must be a number from 0 to 1)"},
      {R"({"ads": {"max": {"units": {"u": ["fill", "maybe"]}}}})",
       R"(platform file: "ads.max.units.u[1]" must be "fill" or "fail")"},
      {R"({"ads": {"max": {"units": {"u": "fill"}}}})", R"(platform file: "ads.max.units.u" must be a list of "fill" / "fail")"},
      {R"({"ads": {"admob": []}})", R"(platform file: "ads.admob" must be an object)"},
      {R"({"clock": {"start": "2026-02-30T00:00:00Z"}})",
       R"(platform file: "clock.start" must be an ISO-8601 UTC time like "2026-12-25T09:00:00Z")"},
      {R"({"seed": -1})", R"(platform file: "seed" must be an integer from 0 to 4294967295)"},
      {R"({"seed": 1.5})", R"(platform file: "seed" must be an integer from 0 to 4294967295)"},
      {R"({"seed": 4294967296})", R"(platform file: "seed" must be an integer from 0 to 4294967295)"},
      {R"({"viewer": {"closeEarlyAfter": 1}})", R"(platform file: unknown key "viewer.closeEarlyAfter")"},
      {R"({"viewer": {"formats": {"Banner": {}}}})", R"(platform file: unknown key "viewer.formats.Banner")"},
      {R"({"viewer": {"formats": {"Rewarded": {"closeafter": 3}}}})",
       R"(platform file: unknown key "viewer.formats.Rewarded.closeafter")"},
      {R"({"viewer": {"formats": []}})", R"(platform file: "viewer.formats" must be an object)"},
      {R"({"viewer": {"formats": {"Rewarded": "watch"}}})", R"(platform file: "viewer.formats.Rewarded" must be an object)"},
      {R"({"viewer": {"formats": {"Interstitial": {"outcome": "skip"}}}})",
       R"(platform file: "viewer.formats.Interstitial.outcome" must be "watch", "closeEarly" or "failToDisplay")"},
      {R"({"viewer": {"formats": {"AppOpen": {"closeAfter": "3"}}}})",
       R"(platform file: "viewer.formats.AppOpen.closeAfter" must be a finite number >= 0)"},
      {R"({"viewer": {"formats": {"AppOpen": {"closeEarlyAfter": -1}}}})",
       R"(platform file: "viewer.formats.AppOpen.closeEarlyAfter" must be a finite number >= 0)"},
      {R"({"viewer": {"shows": "watch"}})",
       R"(platform file: "viewer.shows" must be a list of "watch", "closeEarly" or "failToDisplay")"},
      {R"({"viewer": {"shows": ["watch", "Watch"]}})",
       R"(platform file: "viewer.shows[1]" must be "watch", "closeEarly" or "failToDisplay")"},
      // An early close at or after the ad's end would be a watched ad.
      {R"({"viewer": {"formats": {"Rewarded": {"closeAfter": 2, "outcome": "closeEarly", "closeEarlyAfter": 2}}}})",
       R"(platform file: "viewer.formats.Rewarded.closeEarlyAfter" (2) must be less than its closeAfter (2) for "closeEarly" to close the ad early)"},
      {R"({"viewer": {"closeAfter": 1, "shows": ["watch", "closeEarly"], "formats": {"AppOpen": {"closeEarlyAfter": 0.5}}}})",
       R"(platform file: "viewer.formats.Interstitial.closeEarlyAfter" (1) must be less than its closeAfter (1) for "closeEarly" to close the ad early)"},
      {R"([1, 2])", R"(platform file: the top level must be an object)"},
  };
  for (const Case& c : cases) {
    // Declared inside the loop so that a reason left by the previous row cannot make this one
    // pass.
    std::string error;
    EXPECT_FALSE(ParsePlatformConfig(c.json, &error)) << c.json;
    EXPECT_EQ(error, c.reason) << c.json;
  }
  std::string error;
  // Cut off in the middle of a value, so the failure comes from reading the JSON and not from
  // checking a key.
  EXPECT_FALSE(ParsePlatformConfig("{\"seed\": ", &error));
  // Only the start is compared, because the rest is the JSON reader's own wording.
  EXPECT_EQ(error.rfind("platform file: not JSON: ", 0), 0u) << error;
  // That wording is passed on, so it must also keep to one line as the other reasons do.
  EXPECT_EQ(error.find('\n'), std::string::npos);
}

TEST(PlatformConfigTest, ReadsAndWritesUtcTimes) {
  struct Case {
    const char* text;
    // Empty means refused. A number could not stand for that, since -1 is a proper result: the
    // last second of 1969.
    std::optional<int64_t> epoch;
  };
  // A fraction is accepted and dropped, so 09:00:00.750 gives the same second as 09:00:00, but a
  // point with no digits after it is refused. An offset is taken only when it is +00:00; +02:00 is
  // refused rather than converted. February 29 passes in 2028 and fails in 2027, and hour 24 is
  // not read as the next midnight.
  const Case cases[] = {
      {"1970-01-01T00:00:00Z", 0},
      {"2026-12-25T09:00:00Z", 1798189200},
      {"2028-02-29T23:59:59Z", 1835481599},
      {"2026-12-25T09:00:00.750Z", 1798189200},
      {"2026-12-25T09:00:00+00:00", 1798189200},
      {"1969-12-31T23:59:59Z", -1},
      {"2027-02-29T00:00:00Z", std::nullopt},  // not a leap year
      {"2026-12-25T24:00:00Z", std::nullopt},
      {"2026-12-25T09:00:00", std::nullopt},   // no zone: not known to be UTC
      {"2026-12-25T09:00:00+02:00", std::nullopt},
      {"2026-12-25 09:00:00Z", std::nullopt},
      {"2026-12-25T09:00:00.Z", std::nullopt},
  };
  for (const Case& c : cases) {
    // Compares two optionals: they match when both are empty or when both hold the same number, so
    // one line serves accepted and refused texts.
    EXPECT_EQ(ParseIsoUtc(c.text), c.epoch) << c.text;
    // Twenty characters is the plain form, such as 2026-12-25T09:00:00Z, and the only one the
    // writer gives back. The texts with .750 or +00:00 are longer and share its epoch, so writing
    // them out would not return what was read.
    if (c.epoch && std::string(c.text).size() == 20) {
      EXPECT_EQ(FormatIsoUtc(*c.epoch), c.text);
    }
  }
  // The defaults a config built in code carries agree with its start text.
  EXPECT_EQ(PlatformConfig{}.clockStartEpoch, ParseIsoUtc(PlatformConfig{}.clockStart));
  // The same number as the 2026-12-25T09:00:00Z row above, so the default clock is pinned to a
  // literal and not only to the parser's own answer.
  EXPECT_EQ(DefaultPlatformConfig().clockStartEpoch, 1798189200);
}

}  // namespace
}  // namespace platform
