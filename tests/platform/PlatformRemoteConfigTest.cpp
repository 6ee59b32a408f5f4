// Remote configuration: fetch latency and outcomes, the 12-hour cache across launches, and the
// getters' lookup order and conversions.

#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "tests/engine/prefs/TempDir.h"
#include "tests/platform/PlatformFixture.h"

namespace platform::test {
namespace {

// Drives the remote config client through fetch, activation and lookup, and checks the conversions
// of its values. FetchAndActivate starts a fetch whose callback stores the status and then
// activates; the answers land in status and changed while Run steps the world. Relaunches are made
// by calling Start again on the same data folder with a later clock, so the cache file is what
// passes from one launch to the next. Values become visible to the getters only after activation.
constexpr double kTwelveHours = 12 * 3600;

class PlatformRemoteConfigTest : public PlatformFixture {
 protected:
  // Fetches and, on success, activates, as the SDK does.
  void FetchAndActivate(double expiration = kTwelveHours) {
    // Cleared so that an empty status afterwards means that this fetch has not answered.
    status.reset();
    platform->remoteConfig().FetchAsync(expiration, [this](FetchStatus s) {
      status = s;
      // Runs after any answer, whatever its status; after a failed fetch the getters still give
      // the default.
      platform->remoteConfig().ActivateAsync([this](bool c) { changed = c; });
    });
  }

  // Empty until the callback runs, which is how the "never" outcome is told from a failure.
  std::optional<FetchStatus> status;
  std::optional<bool> changed;
};

TEST_F(PlatformRemoteConfigTest, FetchAnswersAfterItsLatencyAsTheFileSays) {
  struct Case {
    const char* json;
    std::optional<FetchStatus> status;
    std::string value;  // "k" after the fetch ("default" when the fetch brought nothing)
  };
  const Case cases[] = {
      {R"({"remoteConfig": {"latency": 0.5, "values": {"k": "remote"}}})", FetchStatus::Success, "remote"},
      {R"({"remoteConfig": {"latency": 0.5, "outcome": "fail", "values": {"k": "remote"}}})", FetchStatus::Failure,
       "default"},
      {R"({"remoteConfig": {"latency": 0.5, "outcome": "never", "values": {"k": "remote"}}})", std::nullopt, "default"},
  };
  for (const Case& c : cases) {
    Start(c.json);
    platform->remoteConfig().SetDefaults({{"k", "default"}});
    FetchAndActivate();
    Run(0.45);
    EXPECT_FALSE(status) << c.json << ": answered before its latency";
    // Runs far past the latency, so an empty status here means that no answer is coming, not that
    // it is late.
    Run(10);
    EXPECT_EQ(status, c.status) << c.json;
    EXPECT_EQ(platform->remoteConfig().GetValue("k").StringValue(), c.value) << c.json;
  }
}

TEST_F(PlatformRemoteConfigTest, ARelaunchWithinTwelveHoursGetsTheCachedValuesWithoutAFetch) {
  engine::test::TempDir dir;
  // The clock is set explicitly so that later launches can be placed on either side of the 12
  // hours.
  Start(R"({"clock": {"start": "2026-12-25T09:00:00Z"}, "remoteConfig": {"values": {"k": "first"}}})", false,
        dir.Path());
  FetchAndActivate();
  Run(1);
  ASSERT_EQ(status, FetchStatus::Success);
  EXPECT_EQ(platform->remoteConfig().FetchesServed(), 1);
  EXPECT_TRUE(std::filesystem::exists(dir / "remote-config.json"));

  struct Relaunch {
    const char* clockStart;
    std::string value;
    // Counts one launch only: the third launch expects 0 after the second served 1.
    int served;
  };
  // The first launch fetched at about 09:00:00.5; the server now says "second".
  const Relaunch relaunches[] = {
      {"2026-12-25T20:59:00Z", "first", 0},   // 12 h not yet over: the cache answers
      {"2026-12-25T21:01:00Z", "second", 1},  // over: the server answers, and refreshes the cache
      {"2026-12-26T08:00:00Z", "second", 0},  // within 12 h of that fetch
  };
  // The rows depend on their order. 20:59 is just under 12 h after the first fetch and 21:01 just
  // over, so the second row fetches and renews the cache; 08:00 the next day is about 11 h after
  // that renewal.
  for (const Relaunch& r : relaunches) {
    Start(std::string(R"({"clock": {"start": ")") + r.clockStart + R"("}, "remoteConfig": {"values": {"k": "second"}}})",
          false, dir.Path());
    FetchAndActivate();
    // Four steps: enough for a cached answer, which does not wait out the fetch latency.
    Run(0.02);
    if (r.served == 0) {
      EXPECT_EQ(status, FetchStatus::Success) << r.clockStart << ": the cache answers at once";
    }
    Run(1);
    EXPECT_EQ(status, FetchStatus::Success) << r.clockStart;
    // True even for values from the cache, because a new platform starts with nothing active.
    EXPECT_EQ(changed, true) << r.clockStart;
    EXPECT_EQ(platform->remoteConfig().GetValue("k").StringValue(), r.value) << r.clockStart;
    EXPECT_EQ(platform->remoteConfig().FetchesServed(), r.served) << r.clockStart;
  }
}

TEST_F(PlatformRemoteConfigTest, AZeroExpirationAlwaysGoesToTheServer) {
  Start(R"({"remoteConfig": {"values": {"k": 1}}})");
  for (int i = 1; i <= 2; ++i) {
    // With expiration 0 the values fetched a second earlier do not count as fresh, so the served
    // count rises on each pass.
    FetchAndActivate(0);
    Run(1);
    EXPECT_EQ(platform->remoteConfig().FetchesServed(), i);
  }
  EXPECT_EQ(changed, false) << "the second activation brought the same values";
}

TEST_F(PlatformRemoteConfigTest, GettersLookUpRemoteThenDefaultThenStatic) {
  Start(R"({"remoteConfig": {"values": {"both": 90, "remoteOnly": "yes"}}})");
  RemoteConfigClient& rc = platform->remoteConfig();
  // "both" has a different value on each side, 60 here and 90 remotely, so the text shows which
  // one won.
  rc.SetDefaults({{"both", 60}, {"defaultOnly", "USA"}});
  EXPECT_EQ(rc.GetValue("both").source, ValueSource::DefaultValue) << "nothing is active before activation";
  FetchAndActivate();
  Run(1);
  struct Case {
    const char* key;
    ValueSource source;
    std::string text;
  };
  const Case cases[] = {
      {"both", ValueSource::RemoteValue, "90"},
      {"remoteOnly", ValueSource::RemoteValue, "yes"},
      {"defaultOnly", ValueSource::DefaultValue, "USA"},
      {"neither", ValueSource::StaticValue, ""},
  };
  for (const Case& c : cases) {
    const ConfigValue v = rc.GetValue(c.key);
    EXPECT_EQ(v.source, c.source) << c.key;
    EXPECT_EQ(v.StringValue(), c.text) << c.key;
  }
  EXPECT_EQ(rc.GetValue("neither").LongValue(), 0);
  EXPECT_TRUE(rc.GetValue("neither").value.is_null());
}

TEST(PlatformConfigValueTest, ConvertsLikeTheClient) {
  struct Case {
    engine::Json value;
    std::string text;
    int64_t asLong;
    bool asBool;
    double asDouble;
  };
  // Text converts only as a whole, with blanks around it allowed: " -7 " gives -7 but "12abc"
  // gives 0. The text "0.5" is 0 as a long, while the number 2.5 is cut to 2. Text is true for
  // "TRUE" or "1" but not for "12", whereas the number 90 is true.
  const Case cases[] = {
      {"12", "12", 12, false, 12.0},
      {" -7 ", " -7 ", -7, false, -7.0},
      {"12abc", "12abc", 0, false, 0.0},
      {"TRUE", "TRUE", 0, true, 0.0},
      {"1", "1", 1, true, 1.0},
      {"0.5", "0.5", 0, false, 0.5},
      {90, "90", 90, true, 90.0},
      {2.5, "2.5", 2, true, 2.5},
      {true, "true", 1, true, 1.0},
      {false, "false", 0, false, 0.0},
      {nullptr, "", 0, false, 0.0},
  };
  for (const Case& c : cases) {
    const ConfigValue v{ValueSource::RemoteValue, c.value};
    EXPECT_EQ(v.StringValue(), c.text) << c.value.dump();
    EXPECT_EQ(v.LongValue(), c.asLong) << c.value.dump();
    EXPECT_EQ(v.BooleanValue(), c.asBool) << c.value.dump();
    EXPECT_DOUBLE_EQ(v.DoubleValue(), c.asDouble) << c.value.dump();
  }
}

}  // namespace
}  // namespace platform::test
