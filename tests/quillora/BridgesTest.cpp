// The second analytics service's and the attribution service's bridges in the running app: what a
// level, an ad payment of each network and a purchase send to each, late and never initialisation,
// the install's conversion data, the remote-values hook, and a deployment without keys.

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "quillora/BridgeKeys.h"
#include "quillora/ByteBrewHelper.h"
#include "quillora/FirebaseManager.h"
#include "quillora/IIAPCallBacks.h"
#include "quillora/InAppPurchaser.h"
#include "quillora/Quillora.h"
#include "quillora/Quillora_AppsFlyer.h"
#include "quillora/SdkSettings.h"
#include "tests/app/CommandRun.h"
#include "tests/quillora/AppStartFixture.h"

namespace quillora::testing {
namespace {

using FM = FirebaseManager;

// The values fill BridgeKeys by position, the two for ByteBrew before the two for AppsFlyer. Each
// is unlike ordinary log text, so the search for them in the console cannot match by accident.
BridgeKeys TestKeys() { return {"bb-game-id-7f3a", "bb-game-key-91c2", "af-dev-key-55e0", "af-app-id-c0de"}; }

// The text of a record's parameter ("" when absent).
template <typename Record>
std::string Param(const Record& r, const std::string& name) {
  // Text comes back as it is and a double with six decimals, so 0.004 would become 0.004000. A
  // test that expects "0.004" therefore also proves that the value was sent as text. A parameter
  // of another type gives "" just like a missing one.
  for (const auto& p : r.params) {
    if (p.name == name) {
      if (const auto* s = std::get_if<std::string>(&p.value)) return *s;
      if (const auto* d = std::get_if<double>(&p.value)) return std::to_string(*d);
    }
  }
  return "";
}

class Bridges : public AppStart {
 protected:
  // The keys are shared by the whole process, so they must be put back or the next test would
  // start with them. The app belongs to the base class and would be destroyed later, so it is
  // ended here first, while its keys still hold.
  ~Bridges() override {
    app.reset();
    BridgeKeys::Use(std::nullopt);
  }

  // A first launch, run until the level scene is up and the bridges are on.
  void LaunchToLevel(const std::string& platformJson = "{}", const BridgeKeys& keys = TestKeys()) {
    // The keys must be set before the launch, because the bridges decide during the start whether
    // they stay off.
    BridgeKeys::Use(keys);
    Launch(platformJson);
    Run(3);
    ASSERT_EQ(ActiveScene(), "GameScene");
    // These are set on the settings of the running app, after the launch. A test that calls Launch
    // directly goes without them.
    SdkSettings::Current().SendRevDataToBB = true;
    SdkSettings::Current().LogAFExtraEvents = true;
  }

  platform::ByteBrewClient& bb() { return app->platform().byteBrew(); }
  platform::AttributionClient& af() { return app->platform().attribution(); }
  std::vector<std::string> BBNames() {
    std::vector<std::string> names;
    for (const auto& r : bb().Records()) names.push_back(r.name);
    return names;
  }
  std::vector<std::string> AFNames() {
    std::vector<std::string> names;
    for (const auto& r : af().Records()) names.push_back(r.name);
    return names;
  }
  // AdMob states money in millionths, so 2500 stands for 0.0025 USD. The MAX helper below gives
  // its revenue in whole units instead, always 0.004.
  static platform::AdValue Paid(int64_t micros) { return {1, micros, "USD"}; }
  static platform::MaxAdInfo MaxPaid(const char* format) { return {"clearway-max-interstitial", format, "AppLovin", "", 0.004}; }
};

// The level is given one paid interstitial, one paid rewarded video and one paid rewarded
// interstitial, which counts as rewarded too. That makes InterWatched 1 and RVWatched 2. Payments
// of both networks go into the same counters.
TEST_F(Bridges, ALevelWithItsAdsReachesBothServicesAndTheCountersResetAtTheNextStart) {
  LaunchToLevel();
  FM& fm = FM::Instance();
  const size_t before = bb().Records().size();
  fm.logLevelProgression(FM::LevelStatus::LevelStart, FM::LevelType::Classic, 12, FM::LevelFailReason::NotApplicable);
  fm.logAdmobData(FM::AdStatus::AdPaid, FM::AdFormats::Interestitial, Placeholders::LevelComplete, "Next", Paid(2000));
  fm.logMaxAdData(FM::AdStatus::AdPaid, FM::AdFormats::RewardedVideo, Placeholders::Revive, "Revive", MaxPaid("REWARDED"));
  fm.logAdmobData(FM::AdStatus::AdPaid, FM::AdFormats::RewardedInterestitial, Placeholders::Reward, "x", Paid(1000));
  fm.logMaxAdData(FM::AdStatus::AdClick, FM::AdFormats::RewardedVideo, Placeholders::Revive, "Revive", MaxPaid("REWARDED"));
  fm.logLevelProgression(FM::LevelStatus::LevelComplete, FM::LevelType::Classic, 12, FM::LevelFailReason::NotApplicable);
  const auto& records = bb().Records();
  ASSERT_GT(records.size(), before);
  // A finished level sends two records, the named event and then the progression, so the event is
  // the last but one.
  const auto& complete = records.end()[-2];
  EXPECT_EQ(complete.name, "LevelComplete");
  EXPECT_EQ(Param(complete, "LevelNo"), "12");
  EXPECT_EQ(Param(complete, "InterWatched"), "1");
  EXPECT_EQ(Param(complete, "RVWatched"), "2") << "a click adds nothing";
  EXPECT_EQ(Param(records.back(), "type"), "completed");
  EXPECT_EQ(Param(records.back(), "stage"), "12");
  EXPECT_EQ(AFNames().back(), "af_level_achieved_Classic_12");

  fm.logLevelProgression(FM::LevelStatus::LevelStart, FM::LevelType::Boss, 13, FM::LevelFailReason::NotApplicable);
  // The counters are cleared by the start of the next level and not by the end of the last one,
  // because the closing event still has to report them.
  EXPECT_EQ(ByteBrewHelper::Instance()->totalInterestitialAds, 0);
  EXPECT_EQ(ByteBrewHelper::Instance()->totalRewardedVideoAds, 0);
  fm.logLevelProgression(FM::LevelStatus::LevelFailed, FM::LevelType::Boss, 13, FM::LevelFailReason::Collided);
  EXPECT_EQ(Param(records.end()[-2], "FailReason"), "Collided");
  EXPECT_EQ(Param(records.back(), "type"), "failed");
  EXPECT_EQ(AFNames().back(), "af_level_achieved_Classic_12") << "only a completed level is an achievement";
}

// Each row sends one payment and looks only at the records it added. An empty adEvent means that
// ByteBrew gets the AdPaid event alone, without an ad event after it. Banners and rectangles send
// revenue but no ad view to the attribution service, while the other formats here send both.
TEST_F(Bridges, AnAdPaymentOfEachNetworkReachesByteBrewAndTheAttributionService) {
  struct Case {
    bool admob;
    FM::AdFormats format;
    const char* adEvent;  // ByteBrew's ad event type, or "" for none
    bool adView;          // "af_ad_view" follows the revenue
  };
  const Case cases[] = {
      {true, FM::AdFormats::Interestitial, "interstitial", true}, {true, FM::AdFormats::Banner, "banner", false},
      {true, FM::AdFormats::NativeAds, "", true},                 {false, FM::AdFormats::RewardedVideo, "reward", true},
      {false, FM::AdFormats::MedRect, "", false},
  };
  LaunchToLevel();
  FM& fm = FM::Instance();
  for (const Case& c : cases) {
    const std::string format(FM::Name(c.format));
    // The sizes before the payment mark where the new records begin, since the launch and the
    // earlier rows have left records of their own.
    const size_t bbBefore = bb().Records().size();
    const size_t afBefore = af().Records().size();
    if (c.admob) {
      fm.logAdmobData(FM::AdStatus::AdPaid, c.format, Placeholders::GamePlay, "Spot", Paid(2500));
      // A payment takes two calls, one for each service. The logging call above reaches ByteBrew,
      // and this one reaches the attribution service.
      Quillora_AppsFlyer::Instance().trackAdmobRevenue(Paid(2500), c.format);
    } else {
      fm.logMaxAdData(FM::AdStatus::AdPaid, c.format, Placeholders::GamePlay, "Spot", MaxPaid("MREC"));
      Quillora_AppsFlyer::Instance().trackMaxRevenue(MaxPaid("MREC"), c.format);
    }
    std::vector<platform::ByteBrewClient::Record> bbNew(bb().Records().begin() + bbBefore, bb().Records().end());
    ASSERT_EQ(bbNew.size(), std::string(c.adEvent).empty() ? 1u : 2u) << format;
    EXPECT_EQ(bbNew[0].name, "AdPaid");
    EXPECT_EQ(Param(bbNew[0], "AdPlatform"), c.admob ? "Admob" : "Max");
    // 2500 millionths divided by 1,000,000 give 0.0025. The MAX value is already in whole units
    // and passes through unchanged.
    EXPECT_EQ(Param(bbNew[0], "Revenue"), c.admob ? "0.0025" : "0.004");
    EXPECT_EQ(Param(bbNew[0], "AdFormat"), format);
    if (bbNew.size() == 2) {
      EXPECT_EQ(Param(bbNew[1], "type"), c.adEvent);
      EXPECT_EQ(Param(bbNew[1], "location"), "GamePlay");
    }
    std::vector<platform::AttributionClient::Record> afNew(af().Records().begin() + afBefore, af().Records().end());
    ASSERT_EQ(afNew.size(), c.adView ? 2u : 1u) << format;
    EXPECT_EQ(afNew[0].name, "adRevenue");
    EXPECT_EQ(Param(afNew[0], "mediationNetwork"), c.admob ? "GoogleAdMob" : "ApplovinMax");
    // For a rewarded video on MAX the revenue record says MREC, the text from the ad info, while
    // the ad view checked below uses the format name of this code. AdMob uses that name in both.
    EXPECT_EQ(Param(afNew[0], "ad_type"), c.admob ? format : "MREC") << "MAX sends its own format text";
    if (c.adView) {
      EXPECT_EQ(Param(afNew[1], "ad_type"), format);
    }
  }
}

TEST_F(Bridges, APurchaseThroughTheStoreIsObservedWhileTheSheetIsUpAndReportedOnceGranted) {
  LaunchToLevel(R"({"store": {"initLatency": 0, "sheetLatency": 1}})");
  // Returning true grants the purchase, which is what lets it be acknowledged. The co_return makes
  // SyncPurchases a coroutine that ends at once. The object is handed over by address, so it has
  // to live until the purchase is done.
  struct Granting : IIAPCallBacks {
    bool PurchaseSuccessful(const std::string&) override { return true; }
    void PurchaseFailed(const std::string&) override {}
    bool PurchaseRestored(const std::string&) override { return true; }
    engine::Routine SyncPurchases() override { co_return; }
  } screen;
  ASSERT_TRUE(InAppPurchaser::IsInitialized());
  InAppPurchaser::PurchaseItem(12, "clearway.noads", &screen);
  // No frame has run since the call, so observing must begin before the sheet answers. The sheet
  // takes 1 s and the wait is 1.5 s, which leaves time for the acknowledgement that ends it.
  EXPECT_TRUE(af().purchaseConnector().observing) << "while the sheet is up";
  Run(1.5);
  EXPECT_FALSE(af().purchaseConnector().observing) << "stopped once acknowledged";
  const std::vector<std::string> sent = AFNames();
  EXPECT_NE(std::find(sent.begin(), sent.end(), "PR_NoAds"), sent.end()) << "the title without its blanks";
}

TEST_F(Bridges, APurchaseReachesBothServices) {
  LaunchToLevel();
  // The placement is read from the SDK and not passed with the product. It must be set before the
  // purchase is logged, and it becomes both the Placeholder and the category.
  Quillora::Instance()->Placeholder_inAppPurchase = Placeholders::Shop;
  platform::StoreProduct product;
  product.id = "clearway.starterlimited";
  product.priceText = "$1.99";
  product.price = "1.99";
  product.currency = "USD";
  product.title = "Starter Toolkit (Limited Time)";
  FM::Instance().logPurchaseData(product);
  Quillora_AppsFlyer::Instance().logInAppPurchaseEvent(product);
  const auto& records = bb().Records();
  ASSERT_GE(records.size(), 2u);
  EXPECT_EQ(records.end()[-2].name, "InAppPurchased");
  EXPECT_EQ(Param(records.end()[-2], "Placeholder"), "Shop");
  EXPECT_EQ(Param(records.end()[-2], "Title"), "Starter Toolkit (Limited Time)");
  EXPECT_EQ(Param(records.back(), "store"), "GooglePlay");
  EXPECT_EQ(Param(records.back(), "amount"), "1.99");
  EXPECT_EQ(Param(records.back(), "category"), "Shop");
  ASSERT_FALSE(af().Records().empty());
  EXPECT_EQ(af().Records().back().name, "PR_StarterToolkit") << "spaces and the note are dropped";
  EXPECT_EQ(Param(af().Records().back(), "af_revenue"), "1.99");
  // The name is cut after the blanks and the bracketed note are gone. What is left has 42
  // characters and the limit is 40, so the last two letters of Forever are lost.
  EXPECT_EQ(Quillora_AppsFlyer::PurchaseEventText("  A Very Long Product Name That Goes On And On Forever (x)"),
            "AVeryLongProductNameThatGoesOnAndOnForev");
  // Bracketed parts go up to their first closing bracket; one left open stays.
  EXPECT_EQ(Quillora_AppsFlyer::PurchaseEventText("(x) Gems\t(big) Pack"), "GemsPack");
  // Here (b) goes and the blank goes. The second closing bracket has no partner and stays, and so
  // does the last opening one, which is never closed.
  EXPECT_EQ(Quillora_AppsFlyer::PurchaseEventText("a(b)c)d (open"), "ac)d(open");
}

// The client needs 7 s and the level is up within 3, so the start of the level is lost and not
// kept for later. Ten more seconds pass the 7 s mark and leave time for the fetch that succeeds.
TEST_F(Bridges, ALateByteBrewDropsEarlyEventsAndRetriesItsRemoteValuesUntilReady) {
  LaunchToLevel(R"({"byteBrew": {"init": "late", "initLatency": 7, "remoteValues": {"GoBackAfterLevel": "9"}}})");
  EXPECT_TRUE(bb().Records().empty()) << "the level's start came before the client was ready";
  EXPECT_TRUE(Has("Quillora: ByteBrew has issues cannot log Event logLevelProgression."));
  Run(10);
  EXPECT_TRUE(bb().IsByteBrewInitialized());
  EXPECT_TRUE(Has("Quillora BB:: Fetching Byte Brew Remote Values"));
  const size_t retries = Count("Quillora BB:: Remote fetch failed. Retrying...");
  // A range is accepted because the number of tries within the 7 s depends on when the first one
  // falls.
  EXPECT_GE(retries, 2u);
  EXPECT_LE(retries, 3u);
  FM::Instance().logLevelProgression(FM::LevelStatus::LevelStart, FM::LevelType::Classic, 2,
                                     FM::LevelFailReason::NotApplicable);
  // The whole list is compared, so it also shows that the lost start of the first level was not
  // sent later.
  EXPECT_EQ(BBNames(), (std::vector<std::string>{"LevelStart", "progression"}));
}

TEST_F(Bridges, ANeverReadyByteBrewRetriesElevenTimesThenFallsSilent) {
  LaunchToLevel(R"({"byteBrew": {"init": "never"}})");
  Run(60);
  // The count is exact, so the run must outlast the last retry. It also shows that the retries end
  // for good, as a further one would add a line.
  EXPECT_EQ(Count("Quillora BB:: Remote fetch failed. Retrying..."), 12u) << "the first try and 11 retries";
  EXPECT_EQ(ByteBrewHelper::Instance()->retryCounter, 11);
  EXPECT_TRUE(bb().Records().empty());
}

TEST_F(Bridges, ALateAttributionStartKeepsTheEventsUntilItIsUpAndANeverStartKeepsThemWaiting) {
  // Three seconds have passed when the level event is sent, so a start that takes 5 s is still
  // open and the event waits. Six more seconds bring the late start up, and the waiting events go
  // out. ByteBrew, in contrast, drops what comes too early.
  for (const char* init : {"late", "never"}) {
    LaunchToLevel(std::string(R"({"attribution": {"initLatency": 5, "init": ")") + init + "\"}}");
    FM::Instance().logLevelProgression(FM::LevelStatus::LevelComplete, FM::LevelType::Classic, 1,
                                       FM::LevelFailReason::NotApplicable);
    EXPECT_TRUE(af().Records().empty()) << init;
    EXPECT_FALSE(af().Waiting().empty()) << init;
    Run(6);
    const bool late = std::string(init) == "late";
    EXPECT_EQ(af().Waiting().empty(), late) << init;
    const std::vector<std::string> sent = AFNames();
    EXPECT_EQ(std::find(sent.begin(), sent.end(), "af_level_achieved_Classic_1") != sent.end(), late) << init;
  }
}

TEST_F(Bridges, ConversionDataIsLoggedByItsKind) {
  struct Case {
    const char* attribution;
    const char* line;  // null: none of the conversion lines
  };
  // Missing details of a non-organic install are filled in with Unknown. Malformed data gives no
  // conversion line, yet its text still reaches the debug log, so it counts as delivered. Only the
  // failure row leaves that log empty.
  const Case cases[] = {
      {R"({"conversion": "organic"})", "Quillora: onConversionDataSuccess - Organic Install"},
      {R"({"conversion": "nonOrganic", "mediaSource": "clearway_ads", "campaign": "winter"})",
       "Quillora: onConversionDataSuccess - Non-organic Install from clearway_ads, campaign: winter"},
      {R"({"conversion": "nonOrganic"})",
       "Quillora: onConversionDataSuccess - Non-organic Install from Unknown, campaign: Unknown"},
      {R"({"conversion": "malformed"})", nullptr},
      {R"({"conversion": "failure"})", "Quillora: AF Conversion Data Failed with Eroor conversion data unavailable (code 404)"},
  };
  for (const Case& c : cases) {
    LaunchToLevel(std::string(R"({"attribution": )") + c.attribution + "}");
    Run(1);
    // Both prefixes are searched so that a row without an expected line proves that neither kind
    // was printed.
    EXPECT_EQ(Starting("Quillora: onConversionDataSuccess").empty() && Starting("Quillora: AF Conversion").empty(),
              c.line == nullptr)
        << c.attribution;
    if (c.line) {
      EXPECT_TRUE(Has(c.line)) << c.attribution;
    }
    const bool success = std::string(c.attribution).find("failure") == std::string::npos;
    EXPECT_EQ(af().DebugLog().size(), success ? 1u : 0u) << "the text goes to the client's debug log";
  }
}

TEST_F(Bridges, TheGameHookRunsWhenTheRemoteValuesArriveAndNeverWhenByteBrewIsOff) {
  for (bool enabled : {true, false}) {
    BridgeKeys::Use(TestKeys());
    // Launch is called directly because LaunchToLevel would run 3 s first, and the switch must be
    // changed before ByteBrew is set up.
    Launch(R"({"byteBrew": {"remoteValues": {"GoBackAfterLevel": "9"}}})");
    Run(0.05);
    Quillora* q = Quillora::Instance();
    q->EnableByteBrew = enabled;
    std::vector<std::string> seen;
    // The hook is only stored at this point, since the helper does not exist yet, and runs during
    // the later wait. The fallback is 5 and the remote value 9, so a 9 proves that the values had
    // arrived when it ran. The list must hold exactly one entry, so a second call would fail as
    // well.
    q->setByteFuntionsForGameLogic(
        [&] { seen.push_back(app->platform().byteBrew().RetrieveRemoteConfigValue("GoBackAfterLevel", "5")); });
    EXPECT_TRUE(Has("Quillora: ByteBerewHelper Instance Was Null. Will Initialize it Later."));
    Run(4);
    EXPECT_EQ(Has("Quillora: ByteBrew Remote is Set."), enabled);
    EXPECT_EQ(seen, enabled ? std::vector<std::string>{"9"} : std::vector<std::string>{});
  }
}

TEST_F(Bridges, WithoutKeysBothBridgesSaySoAndStayOff) {
  LaunchToLevel("{}", BridgeKeys{});
  // The level event is sent although both bridges are off, so each has to drop it without a
  // record. The attribution bridge also says why.
  FM::Instance().logLevelProgression(FM::LevelStatus::LevelComplete, FM::LevelType::Classic, 1,
                                     FM::LevelFailReason::NotApplicable);
  EXPECT_TRUE(Has("Quillora BB:: ByteBrew game id or game key is not set (CLEARWAY_BYTEBREW_GAME_ID, "
                  "CLEARWAY_BYTEBREW_GAME_KEY or settings/keys.json); ByteBrew stays off."));
  EXPECT_TRUE(Has("Quillora: AppsFlyer dev key or app id is not set (CLEARWAY_APPSFLYER_DEV_KEY, "
                  "CLEARWAY_APPSFLYER_APP_ID or settings/keys.json); AppsFlyer stays off."));
  EXPECT_TRUE(Has("Quillora: Either AppsFlyer SDK is not Inited or AppsFlyer Quillora Obj is Not Placed in Scene"));
  EXPECT_TRUE(bb().Records().empty());
  EXPECT_TRUE(af().Records().empty());
  EXPECT_EQ(bb().InitializeCalls(), 0) << "nothing is asked of the service without keys";
}

TEST_F(Bridges, TheKeysNeverReachTheConsole) {
  LaunchToLevel();
  FM::Instance().logLevelProgression(FM::LevelStatus::LevelComplete, FM::LevelType::Classic, 1,
                                     FM::LevelFailReason::NotApplicable);
  // There must be records first. If the bridges had stayed off, the keys would never have been
  // used and their absence below would prove nothing.
  ASSERT_FALSE(bb().Records().empty());
  const BridgeKeys keys = TestKeys();
  for (const Line& l : lines) {
    for (const std::string* key : {&keys.byteBrewGameId, &keys.byteBrewGameKey, &keys.appsFlyerDevKey, &keys.appsFlyerAppId}) {
      EXPECT_EQ(l.text.find(*key), std::string::npos) << l.text;
    }
  }
}

TEST(BridgeKeysTest, TheEnvironmentWinsAndTheFileFillsTheRest) {
  engine::test::TempDir dir;
  // The stream is a temporary that closes at the end of the statement, so the file is complete
  // before it is read.
  std::ofstream(dir / "keys.json") << R"({"byteBrewGameId": "file-id", "byteBrewGameKey": "file-key",
                                         "appsFlyerDevKey": "file-dev"})";
  // The keys are decided one by one. The game id is in both places and the environment wins, while
  // the game key and the developer key come from the file. The app id is empty in the environment
  // and absent from the file, so AppsFlyer lacks one of its two keys and does not count as set.
  const BridgeKeys keys = BridgeKeys::Load(
      [](const char* name) -> std::optional<std::string> {
        if (std::string(name) == "CLEARWAY_BYTEBREW_GAME_ID") return "env-id";
        if (std::string(name) == "CLEARWAY_APPSFLYER_APP_ID") return "";  // set but empty counts as unset
        return std::nullopt;
      },
      dir / "keys.json");
  EXPECT_EQ(keys.byteBrewGameId, "env-id");
  EXPECT_EQ(keys.byteBrewGameKey, "file-key");
  EXPECT_EQ(keys.appsFlyerDevKey, "file-dev");
  EXPECT_TRUE(keys.HasByteBrew());
  EXPECT_FALSE(keys.HasAppsFlyer());

  std::ofstream(dir / "bad.json") << "secret-value-not-json";
  // Capturing begins after the file is written and before it is read, so a parse error that quoted
  // the content would be caught. Passing null instead of a lookup leaves the file as the only
  // source, and a file that does not exist gives no keys instead of an error.
  engine::LogCapture log;
  EXPECT_FALSE(BridgeKeys::Load(nullptr, dir / "bad.json").HasByteBrew());
  for (const std::string& m : log.Messages()) EXPECT_EQ(m.find("secret-value"), std::string::npos) << m;
  EXPECT_FALSE(BridgeKeys::Load(nullptr, dir / "missing.json").HasAppsFlyer());
}

// This starts the program as a process of its own and reads what it prints, so it also covers the
// way the keys take from the real environment. The other tests set them inside the process.
TEST(BridgesRun, ALaunchShowsBothServicesEvents) {
  const clearway_test::CommandRun r = clearway_test::RunClearway(
      "run --seconds 12",
      "CLEARWAY_BYTEBREW_GAME_ID=t-id CLEARWAY_BYTEBREW_GAME_KEY=t-key CLEARWAY_APPSFLYER_DEV_KEY=t-dev "
      "CLEARWAY_APPSFLYER_APP_ID=t-app");
  ASSERT_EQ(r.status, 0) << r.err;
  bool byteBrewLevel = false, attribution = false;
  for (const std::string& line : clearway_test::LinesOf(r.out)) {
    // The flags keep an earlier match while the loop goes on, because each line also has to be
    // searched for the developer key.
    byteBrewLevel = byteBrewLevel || line.find(R"("service":"bytebrew","name":"LevelStart")") != std::string::npos;
    attribution = attribution || line.find(R"("service":"appsflyer")") != std::string::npos;
    EXPECT_EQ(line.find("t-dev"), std::string::npos) << line;
  }
  EXPECT_TRUE(byteBrewLevel) << "the first level's start reaches the second service";
  EXPECT_TRUE(attribution) << "the attribution service hears the banner's revenue or the uninstall token";
}

}  // namespace
}  // namespace quillora::testing
