// The second analytics service's and the attribution service's stand-ins: their platform-file
// blocks, scripted initialisation, remote values, conversion data, the messaging token, and the
// JSON-lines files they keep.

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "platform/BridgesConfig.h"
#include "tests/engine/prefs/TempDir.h"
#include "tests/platform/PlatformFixture.h"

namespace platform::test {
namespace {

// Checks the two bridge services in two stages: the parser turns their JSON blocks into settings
// or a one-line refusal, then a platform started from such JSON plays the settings out as time is
// run. The services treat early events differently: byteBrew drops what comes before it is ready,
// while attribution holds it in Waiting and moves it to Records on start. Both need their keys in
// the initialise call, and attribution also needs StartSDK before events go out. The last test
// reads the files they write and confirms that they stay separate.
TEST(PlatformBridgesConfig, RefusesBadBlocksNamingTheKey) {
  struct Case {
    const char* json;
    const char* error;
  };
  const Case cases[] = {
      {R"({"byteBrew": {"inti": "late"}})", R"(platform file: unknown key "byteBrew.inti")"},
      {R"({"byteBrew": {"init": "soon"}})", R"(platform file: "byteBrew.init" must be "immediate", "late" or "never")"},
      {R"({"byteBrew": {"initLatency": -1}})", R"(platform file: "byteBrew.initLatency" must be a finite number >= 0)"},
      {R"({"byteBrew": {"remoteValues": {"GoBackAfterLevel": 7}}})",
       R"(platform file: "byteBrew.remoteValues.GoBackAfterLevel" must be a string)"},
      {R"({"attribution": {"conversion": "paid"}})",
       R"(platform file: "attribution.conversion" must be "organic", "nonOrganic", "malformed", "failure" or "none")"},
      {R"({"attribution": {"mediaSource": 3}})", R"(platform file: "attribution.mediaSource" must be a string or null)"},
      {R"({"attribution": []})", R"(platform file: "attribution" must be an object)"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ParsePlatformConfig(c.json, &error)) << c.json;
    EXPECT_EQ(error, c.error) << c.json;
  }
}

TEST(PlatformBridgesConfig, ReadsEveryKey) {
  std::string error;
  // Null is given for campaign and messagingToken on purpose: it is accepted and leaves the
  // optional empty, whereas a number in mediaSource is refused above.
  const auto config = ParsePlatformConfig(
      R"({"byteBrew": {"init": "late", "initLatency": 4, "remoteLatency": 1, "remoteValues": {"GoBackAfterLevel": "7"}},
          "attribution": {"init": "never", "initLatency": 2, "conversion": "nonOrganic", "mediaSource": "clearway_ads",
                          "campaign": null, "conversionLatency": 1.5, "messagingToken": null, "tokenLatency": 2}})",
      &error);
  ASSERT_TRUE(config) << error;
  const BridgesConfig& b = config->bridges;
  EXPECT_EQ(b.byteBrew.init, "late");
  EXPECT_EQ(b.byteBrew.initLatency, 4);
  EXPECT_EQ(b.byteBrew.remoteValues.at("GoBackAfterLevel"), "7");
  EXPECT_EQ(b.attribution.init, "never");
  EXPECT_EQ(b.attribution.mediaSource, "clearway_ads");
  EXPECT_FALSE(b.attribution.campaign);
  EXPECT_FALSE(b.attribution.messagingToken);
  EXPECT_EQ(b.attribution.conversionLatency, 1.5);
}

// Adds nothing to the shared fixture; the separate type gives these tests a suite name of their
// own.
class PlatformBridges : public PlatformFixture {};

TEST_F(PlatformBridges, ByteBrewInitialisesAtOnceLateOrNeverAndDropsEarlyEvents) {
  struct Case {
    const char* init;
    bool afterCall;
    bool afterTwoSeconds;
    bool afterFourSeconds;
  };
  // The three flags follow a 3 second latency: at the call, at 2 seconds and at 4 seconds. "late"
  // is still waiting at 2 and ready at 4.
  const Case cases[] = {{"immediate", true, true, true}, {"late", false, false, true}, {"never", false, false, false}};
  for (const Case& c : cases) {
    ByteBrewClient& bb = Start(std::string(R"({"byteBrew": {"initLatency": 3, "init": ")") + c.init + "\"}}").byteBrew();
    // Made anew in each pass and after Start, so the count at the end covers this case's messages
    // alone.
    engine::LogCapture log;
    bb.InitializeByteBrew("game-id", "game-key");
    EXPECT_EQ(bb.IsByteBrewInitialized(), c.afterCall) << c.init;
    // Sent right after the initialise call, when only "immediate" is ready. For "late" the event
    // is gone for good: Records is still empty at 4 seconds, after initialisation has finished.
    bb.NewCustomEvent("LevelStart", {{"LevelNo", "1"}});
    Run(2);
    // If this second call restarted the wait, "late" would be ready at 5 seconds and the check at
    // 4 would fail.
    bb.InitializeByteBrew("game-id", "game-key");  // asking again does not restart the wait
    EXPECT_EQ(bb.IsByteBrewInitialized(), c.afterTwoSeconds) << c.init;
    Run(2);
    EXPECT_EQ(bb.IsByteBrewInitialized(), c.afterFourSeconds) << c.init;
    EXPECT_EQ(bb.Records().size(), c.afterCall ? 1u : 0u) << c.init;
    EXPECT_EQ(log.Count("platform: bytebrew: not initialised, \"LevelStart\" dropped"), c.afterCall ? 0u : 1u);
  }
}

TEST_F(PlatformBridges, ByteBrewRefusesAnInitialisationWithoutKeys) {
  ByteBrewClient& bb = Start().byteBrew();
  engine::LogCapture log;
  // One empty key is enough for a refusal. The default script would otherwise let the client
  // initialise.
  bb.InitializeByteBrew("", "game-key");
  EXPECT_FALSE(bb.IsByteBrewInitialized());
  EXPECT_TRUE(log.Contains("platform: bytebrew: initialise without a game id or key is refused"));
}

TEST_F(PlatformBridges, ByteBrewServesRemoteValuesOnlyAfterAnAnsweredRequest) {
  ByteBrewClient& bb =
      Start(R"({"byteBrew": {"remoteLatency": 1, "remoteValues": {"GoBackAfterLevel": "7"}}})").byteBrew();
  bb.InitializeByteBrew("game-id", "game-key");
  int updates = 0;
  // Asks for the values and leaves a callback for when they arrive. The counter shows that it runs
  // once.
  bb.RemoteConfigsUpdated([&] { ++updates; });
  // Until the answer comes, the caller's own default is returned, even though the script already
  // holds "7".
  EXPECT_EQ(bb.RetrieveRemoteConfigValue("GoBackAfterLevel", "5"), "5") << "not answered yet";
  Run(1.5);
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(bb.RetrieveRemoteConfigValue("GoBackAfterLevel", "5"), "7");
  // After the answer the default still applies to keys the script does not list, so callers must
  // always pass a usable one.
  EXPECT_EQ(bb.RetrieveRemoteConfigValue("RaceLevels", "30"), "30") << "a key it does not serve";
}

TEST_F(PlatformBridges, AttributionEventsWaitForALateStartAndGoOutInOrder) {
  AttributionClient& af = Start(R"({"attribution": {"init": "late", "initLatency": 2}})").attribution();
  af.InitSDK("dev-key", "app-id", {});
  af.StartSDK();
  af.StartAdRevenue();
  af.SendEvent("af_level_achieved_Classic_1", {});
  // Ad revenue joins the same queue as ordinary events and is recorded under the name "adRevenue",
  // so its place after the level event can be checked.
  af.LogAdRevenue("Admob", AttributionClient::MediationNetwork::GoogleAdMob, 0.002, "USD", {{"ad_type", "Banner"}});
  // At 1 second the 2 second start is still pending and both calls are held. The next run reaches
  // 2.5, where both are released in the order they were made.
  Run(1);
  EXPECT_TRUE(af.Records().empty());
  EXPECT_EQ(af.Waiting().size(), 2u);
  Run(1.5);
  ASSERT_EQ(af.Records().size(), 2u);
  EXPECT_EQ(af.Records()[0].name, "af_level_achieved_Classic_1");
  EXPECT_EQ(af.Records()[1].name, "adRevenue");
  EXPECT_TRUE(af.Waiting().empty());
}

TEST_F(PlatformBridges, AttributionNeverStartsWithoutKeysOrWhenScriptedNever) {
  // Two separate reasons for not starting: the first script never answers although the keys are
  // good, and the second has default settings but gets an empty dev key.
  for (const char* json : {R"({"attribution": {"init": "never"}})", "{}"}) {
    AttributionClient& af = Start(json).attribution();
    engine::LogCapture log;
    const bool withKeys = std::string(json) != "{}";
    af.InitSDK(withKeys ? "dev-key" : "", "app-id", {});
    af.StartSDK();
    af.SendEvent("PR_NoAds", {});
    Run(5);
    EXPECT_FALSE(af.Started()) << json;
    EXPECT_TRUE(af.Records().empty()) << json;
    // The refusal must be logged when the key is empty and must be absent when the script is the
    // cause, so the two can be told apart in a log.
    EXPECT_EQ(log.Contains("platform: appsflyer: initialise without a dev key or app id is refused"), !withKeys);
  }
}

TEST_F(PlatformBridges, ConversionDataFollowsTheScript) {
  struct Case {
    const char* attribution;
    const char* success;  // null: no success callback
    bool failure;
  };
  // The success text is compared as a prefix, which leaves the later fields free. In the third
  // case is_first_launch follows af_status directly, showing that a media source and campaign not
  // scripted are left out rather than sent empty. The malformed text still arrives through the
  // success callback, so a listener has to cope with JSON that does not parse. "none" calls
  // neither.
  const Case cases[] = {
      {R"({"conversion": "organic"})", R"({"af_status":"Organic")", false},
      {R"({"conversion": "nonOrganic", "mediaSource": "clearway_ads", "campaign": "winter"})",
       R"({"af_status":"Non-organic","media_source":"clearway_ads","campaign":"winter")", false},
      {R"({"conversion": "nonOrganic"})", R"({"af_status":"Non-organic","is_first_launch")", false},
      {R"({"conversion": "malformed"})", R"({"af_status": "Non-organic", "media_source": )", false},
      {R"({"conversion": "failure"})", nullptr, true},
      {R"({"conversion": "none"})", nullptr, false},
  };
  for (const Case& c : cases) {
    AttributionClient& af = Start(std::string(R"({"attribution": )") + c.attribution + "}").attribution();
    std::vector<std::string> successes;
    std::vector<std::string> failures;
    // The success and failure handlers come first; the other two are left null because these
    // scripts do not exercise them.
    af.InitSDK("dev-key", "app-id",
               {[&](const std::string& s) { successes.push_back(s); },
                [&](const std::string& e) { failures.push_back(e); }, nullptr, nullptr});
    af.StartSDK();
    Run(1);
    // An ASSERT, since successes[0] is read next and would be out of range on an empty list.
    ASSERT_EQ(successes.size(), c.success ? 1u : 0u) << c.attribution;
    if (c.success) {
      // rfind with position 0 can match only at the start, so a result of 0 means "begins with".
      EXPECT_EQ(successes[0].rfind(c.success, 0), 0u) << successes[0];
    }
    EXPECT_EQ(failures.size(), c.failure ? 1u : 0u) << c.attribution;
  }
}

TEST_F(PlatformBridges, TheMessagingTokenArrivesOnceSubscribedUnlessThereIsNone) {
  for (const char* json : {R"({"attribution": {"messagingToken": "tok-1", "tokenLatency": 1}})",
                           R"({"attribution": {"messagingToken": null}})"}) {
    AttributionClient& af = Start(json).attribution();
    std::vector<std::string> tokens;
    // Subscribing is enough: neither InitSDK nor StartSDK is called, so the token does not depend
    // on the service having started.
    af.SubscribeTokenReceived([&](const std::string& t) { tokens.push_back(t); });
    Run(2);
    // Two seconds pass the 1 second token latency, so a null token must leave the list empty and
    // not deliver an empty string.
    EXPECT_EQ(tokens, std::string(json).find("tok-1") != std::string::npos ? std::vector<std::string>{"tok-1"}
                                                                          : std::vector<std::string>{});
  }
}

TEST_F(PlatformBridges, EachServiceWritesItsOwnFileAndTellsTheWatcher) {
  engine::test::TempDir dir;
  Platform& p = Start("{}", false, dir.Path());
  p.byteBrew().InitializeByteBrew("game-id", "game-key");
  p.byteBrew().NewProgressionEvent(ByteBrewClient::ProgressionType::Completed, "Classic", "3");
  p.attribution().InitSDK("dev-key", "app-id", {});
  p.attribution().StartSDK();
  p.attribution().SendEvent("af_ad_view", {{"ad_type", "Interestitial"}});
  // Returns the whole file, line ends included, so a comparison also proves that there is exactly
  // one record. A missing file reads as "", so the last check accepts either no analytics.jsonl or
  // an empty one.
  auto read = [&](const char* name) {
    std::ifstream in(dir / name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  };
  // No time has been run, so t is 0.0 and the wall time is the default start. The record can be
  // read as soon as the call returns, while the platform is still up.
  EXPECT_EQ(read("bytebrew.jsonl"),
            R"({"t":0.0,"wall":"2026-12-25T09:00:00Z","kind":"progression","name":"progression",)"
            R"("params":{"type":"completed","environment":"Classic","stage":"3"}})"
            "\n");
  EXPECT_EQ(read("attribution.jsonl"),
            R"({"t":0.0,"wall":"2026-12-25T09:00:00Z","kind":"event","name":"af_ad_view",)"
            R"("params":{"ad_type":"Interestitial"}})"
            "\n");
  // Initialising and starting are not reported to the observer; the list holds the two events
  // only.
  EXPECT_EQ(observer.lines,
            (std::vector<std::string>{"analytics bytebrew progression", "analytics appsflyer af_ad_view"}));
  EXPECT_EQ(read("analytics.jsonl"), "") << "nothing of theirs in the first service's file";
}

}  // namespace
}  // namespace platform::test
