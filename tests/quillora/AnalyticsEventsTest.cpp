// The analytics manager's events as the analytics client receives them: names, parameters in
// order with their types, the "N.A" fill-ins, the revenue they hand on, and the gates (ready,
// custom-log switch, MAX filters, poor-quality stop) with their lines.

#include <gtest/gtest.h>

#include <charconv>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "platform/Platform.h"
#include "quillora/AdRevenue.h"
#include "quillora/FirebaseManager.h"
#include "quillora/Quillora.h"
#include "quillora/SdkSettings.h"
#include "tests/quillora/SdkTestState.h"

namespace quillora::testing {
namespace {

using FM = FirebaseManager;
using Strings = std::vector<std::string>;

std::string Shortest(double v) {
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, end);
}

// One parameter as "name:type=value" (s text, i integer, d floating).
std::string S(const std::string& name, const std::string& v) { return name + ":s=" + v; }
// The type tag makes a change of type fail a comparison even when the digits agree: a level sent
// as text would read "LevelNo:s=14", not "LevelNo:i=14".
std::string I(const std::string& name, int64_t v) { return name + ":i=" + std::to_string(v); }
std::string D(const std::string& name, double v) { return name + ":d=" + Shortest(v); }

// Tries text, then integer, and takes what is left as floating. std::get throws if the variant
// holds another type, so a new kind of parameter needs a branch here.
std::string Describe(const platform::AnalyticsParam& p) {
  if (const auto* s = std::get_if<std::string>(&p.value)) return S(p.name, *s);
  if (const auto* i = std::get_if<int64_t>(&p.value)) return I(p.name, *i);
  return D(p.name, std::get<double>(p.value));
}

// Gives each test a manager already marked ready and a platform whose analytics client records
// what it receives. Tests log through fm, then read the newest event as a list of
// "name:type=value" texts, so one comparison covers names, order, types and values. Tests that
// call FM::Reset() go on with the reference they fetch afterwards, not with fm.
class AnalyticsEventsTest : public ::testing::Test {
 protected:
  // The body runs after all members are built, so the platform exists and fm is bound by the time
  // the ready gate opens.
  AnalyticsEventsTest() { fm.SetFirebaseOkToUse(); }

  size_t EventCount() const { return platform->analytics().Events().size(); }
  // Needs at least one recorded event, since back() on an empty list is undefined. It also keeps
  // returning the previous event when a call sends nothing, so a refusal has to be shown through
  // EventCount() or the log.
  const platform::RecordedEvent& Last() const { return platform->analytics().Events().back(); }
  Strings LastParams() const {
    Strings out;
    for (const platform::AnalyticsParam& p : Last().params) out.push_back(Describe(p));
    return out;
  }

  // Members are built in the order written and destroyed in reverse. The platform is constructed
  // on world, so world must stay above it, and sdk is set up before both.
  SdkTestState sdk;
  engine::World world;
  std::unique_ptr<platform::Platform> platform =
      std::make_unique<platform::Platform>(world, platform::Platform::Options{});
  // Bound once, when the fixture is built; a later FM::Reset() does not make it refer to the new
  // instance.
  FM& fm = FM::Instance();
};

// The day comes from the facade component created here, and it goes out as text while the level
// number goes out as an integer. The progression call also stores level, type and status in the
// manager, which the later power-up event depends on.
TEST_F(AnalyticsEventsTest, ProgressionEventsCarryTheLevelAndTheDay) {
  Quillora& facade = world.CreateObject("Quillora").AddComponent<Quillora>();
  facade.UserDayPlayingTheGame = 3;
  fm.logLevelProgression(FM::LevelStatus::LevelFailed, FM::LevelType::Boss, 14, FM::LevelFailReason::OutOfMoves);
  EXPECT_TRUE(sdk.Logged("Quillora: ProgressionEvent::LevelFailed:Boss:14: OutOfMoves"));
  ASSERT_EQ(EventCount(), 1u);
  EXPECT_EQ(Last().name, "LevelFailed");
  EXPECT_EQ(LastParams(), (Strings{S("LevelType", "Boss"), I("LevelNo", 14), S("LevelFailReason", "OutOfMoves"),
                                   S("CurrentDay", "3")}));
  EXPECT_EQ(fm.currentLevelNumber, 14);
  EXPECT_EQ(fm.currentLevelType, "Boss");
  EXPECT_EQ(fm.currentLevelStatus, "LevelFailed");

  // Later events are stamped with that level.
  fm.logPowerUpUsage(FM::PowerUpNames::PowerUp2, "HollowCar");
  EXPECT_TRUE(sdk.Logged("Quillora: PowerUp Used::: PowerUp2 ::: HollowCar LevelNo: 14, LevelType: Boss"));
  EXPECT_EQ(Last().name, "PowerUpUsed");
  // Level 14 and "Boss" are not arguments of the power-up call; they come from the fields the
  // progression call set. This event carries no CurrentDay.
  EXPECT_EQ(LastParams(), (Strings{S("LevelType", "Boss"), I("LevelNo", 14), S("StandardPowerUpName", "PowerUp2"),
                                   S("GamePowerUpName", "HollowCar")}));
}

// No facade component and no progression exist in this test, so the event shows the starting
// values: day "0", level -1 and type "Default". Without an AdValue the source, currency and value
// all become the text "N.A".
TEST_F(AnalyticsEventsTest, AdmobEventsFillInWhatTheyDoNotKnow) {
  fm.logAdmobData(FM::AdStatus::AdClick, FM::AdFormats::Interestitial, Placeholders::LevelComplete,
                  "LevelCompleteScreen", std::nullopt);
  ASSERT_EQ(EventCount(), 1u);
  EXPECT_EQ(Last().name, "AdClick");
  EXPECT_EQ(LastParams(), (Strings{S("Placeholder", "LevelComplete"), S("SubPlaceholder", "LevelCompleteScreen"),
                                   I("LevelNo", -1), S("AdSource", "N.A"), S("AdPlatform", "Admob"),
                                   S("LevelType", "Default"), S("AdFormat", "Interestitial"), S("CurrentDay", "0"),
                                   S("Currency", "N.A"), S("value", "N.A")}));
  EXPECT_TRUE(sdk.Logged(
      "Quillora: Admob Data Log Successful for Firebase for AdStatus AdClick: Placeholder: LevelComplete: "
      "SubPlaceholder: LevelCompleteScreen"));
  // A click without a value must leave nothing waiting for the revenue side.
  EXPECT_FALSE(AdRevenue::Current().HandOffPending());

  // A paid value on a status other than AdPaid is not revenue.
  fm.logAdmobData(FM::AdStatus::AdRequest, FM::AdFormats::Banner, Placeholders::Menu, "UI",
                  platform::AdValue{1, 5000, "USD"});
  EXPECT_EQ(Last().name, "AdRequest");
  EXPECT_EQ(LastParams().back(), S("value", "N.A"));
  // Index 3 is AdSource. Passing an AdValue is enough to name the source "Admob", although the
  // 5000 micros themselves are withheld because the status is AdRequest.
  EXPECT_EQ(LastParams()[3], S("AdSource", "Admob"));
  EXPECT_FALSE(AdRevenue::Current().HandOffPending());
}

// The expected amount repeats the arithmetic in single precision: 12345 micros as a float, divided
// by 1000000.0f, then widened to double. Both the event's value and the lifetime total must equal
// that result exactly.
TEST_F(AnalyticsEventsTest, AnAdmobPaidEventSendsAndHandsOnTheSingleFloatAmount) {
  const int64_t micros = 12345;
  const double amount = static_cast<double>(static_cast<float>(micros) / 1000000.0f);
  // If the float result happened to equal the double 0.012345, the test would also pass for a
  // double calculation and prove nothing. Another micros value has to keep this inequality true.
  ASSERT_NE(amount, 0.012345) << "the amount must show the single-precision step";
  fm.logAdmobData(FM::AdStatus::AdPaid, FM::AdFormats::RewardedVideo, Placeholders::Revive, "ReviveOnAd",
                  platform::AdValue{3, micros, "USD"});
  ASSERT_EQ(EventCount(), 1u);
  EXPECT_EQ(Last().name, "AdPaid");
  const Strings params = LastParams();
  // Stops the test on a wrong count, because the next lines index positions 8 and 9 directly.
  ASSERT_EQ(params.size(), 10u);
  EXPECT_EQ(params[8], S("Currency", "USD"));
  // On a paid event the value is a floating parameter, whereas the fill-in for an unpaid one is
  // the text "N.A"; the type changes with the content.
  EXPECT_EQ(params[9], D("value", amount));

  // Logging only queues the revenue; the total is read after Pump() has carried it over.
  AdRevenue::Current().Pump();
  EXPECT_EQ(AdRevenue::Current().userLevelLTV, amount);

  // A paid value without a currency code reports "N.A" for it.
  fm.logAdmobData(FM::AdStatus::AdPaid, FM::AdFormats::OpenAd, Placeholders::Default, "OpenAd",
                  platform::AdValue{1, 2000, ""});
  EXPECT_EQ(LastParams()[8], S("Currency", "N.A"));
}

// Two switches act separately: logAdRequests decides for the AdRequest status and logBannerAdData
// for the Banner format. In the first four rows the switch that does not apply holds the opposite
// value, so a mix-up of the two would fail. The last row turns both off and a MedRect click still
// goes out.
TEST_F(AnalyticsEventsTest, MaxEventsAndTheirFilters) {
  const platform::MaxAdInfo info{"clearway-max-rewarded", "REWARDED", "AppLovin", "", 0.0042, "estimated"};
  struct Case {
    const char* what;
    FM::AdStatus status;
    FM::AdFormats format;
    bool logAdRequests, logBannerAdData;
    bool sent;
  };
  const Case cases[] = {
      {"requests are filtered", FM::AdStatus::AdRequest, FM::AdFormats::RewardedVideo, false, true, false},
      {"requests pass when asked for", FM::AdStatus::AdRequest, FM::AdFormats::RewardedVideo, true, false, true},
      {"banner events are filtered", FM::AdStatus::AdClick, FM::AdFormats::Banner, true, false, false},
      {"banner events pass when asked for", FM::AdStatus::AdClick, FM::AdFormats::Banner, false, true, true},
      {"medium rectangles are not banners", FM::AdStatus::AdClick, FM::AdFormats::MedRect, false, false, true},
  };
  for (const Case& c : cases) {
    SdkSettings::Current().logAdRequests = c.logAdRequests;
    SdkSettings::Current().logBannerAdData = c.logBannerAdData;
    // Rows share one log, so a refusal line left from an earlier row would make a later check
    // wrong.
    sdk.log.Clear();
    // Events pile up across the rows, three in all by the end, so each row is judged by the
    // difference and not by the total.
    const size_t before = EventCount();
    fm.logMaxAdData(c.status, c.format, Placeholders::Reward, "FreeCoins", info);
    EXPECT_EQ(EventCount() - before, c.sent ? 1u : 0u) << c.what;
    // Compares both ways: the refusal line must appear when the event is held back and must be
    // absent when it is sent.
    EXPECT_EQ(sdk.Logged("Quillora: Not logging ADREQUESTS and BannerData to Firebase"), !c.sent) << c.what;
  }
}

// A MAX event has eleven parameters, one more than an AdMob one, because it also names the ad
// unit. AdFormat comes from the enum argument, so it reads "Interestitial" and not the "INTER"
// held in info.
TEST_F(AnalyticsEventsTest, MaxEventsReportTheirParametersInOrder) {
  const platform::MaxAdInfo info{"clearway-max-interstitial", "INTER", "AppLovin", "", 0.0042, "estimated"};
  fm.logMaxAdData(FM::AdStatus::AdClick, FM::AdFormats::Interestitial, Placeholders::Menu, "Pause", info);
  EXPECT_EQ(Last().name, "AdClick");
  EXPECT_EQ(LastParams(), (Strings{S("Placeholder", "Menu"), S("SubPlaceholder", "Pause"), I("LevelNo", -1),
                                   S("AdSource", "AppLovin"), S("AdPlatform", "Max"),
                                   S("AdUnitName", "clearway-max-interstitial"), S("Currency", "USD"),
                                   D("value", 0.0042), S("LevelType", "Default"), S("AdFormat", "Interestitial"),
                                   S("CurrentDay", "0")}));
  EXPECT_FALSE(AdRevenue::Current().HandOffPending()) << "a click is not revenue";

  // A failure to show is not tied to the spot that asked, and without information it is empty.
  fm.logMaxAdData(FM::AdStatus::AdFailedToShow, FM::AdFormats::Interestitial, Placeholders::Menu, "Pause",
                  std::nullopt);
  // The fill-ins differ from AdMob's: without information the currency is still "USD" and the
  // value is the floating 0.0, not "N.A". Placeholder and SubPlaceholder are blanked because of
  // the status, although the call passed Menu and "Pause".
  EXPECT_EQ(LastParams(), (Strings{S("Placeholder", "N.A"), S("SubPlaceholder", "N.A"), I("LevelNo", -1),
                                   S("AdSource", "N.A"), S("AdPlatform", "Max"), S("AdUnitName", "N.A"),
                                   S("Currency", "USD"), D("value", 0.0), S("LevelType", "Default"),
                                   S("AdFormat", "Interestitial"), S("CurrentDay", "0")}));
  EXPECT_TRUE(sdk.Logged(
      "Quillora: Max Data Log Successful for Firebase for AdStatus AdFailedToShow: Placeholder: N.A: SubPlaceholder: "
      "N.A"));

  fm.logMaxAdData(FM::AdStatus::AdPaid, FM::AdFormats::Interestitial, Placeholders::Menu, "Pause", info);
  EXPECT_EQ(Last().name, "AdPaid");
  AdRevenue::Current().Pump();
  // The event reports 0.0042 as a double, but the amount handed on passes through a float, so the
  // total equals the widened float and a comparison with 0.0042 would fail.
  EXPECT_EQ(AdRevenue::Current().userLevelLTV, static_cast<double>(static_cast<float>(0.0042)));
}

// Here ad_format is the information's own text, "APPOPEN", unlike logMaxAdData, which names its
// enum. The event carries no level, day or placeholder, and its parameter names are lower case.
TEST_F(AnalyticsEventsTest, AdImpressionsDescribeTheMaxAd) {
  fm.logAdImpression({"clearway-max-app-open", "APPOPEN", "AppLovin", "", 0.01, "estimated"});
  EXPECT_EQ(Last().name, "ad_impression");
  EXPECT_EQ(LastParams(), (Strings{S("ad_platform", "AppLovin"), S("ad_source", "AppLovin"),
                                   S("ad_unit_name", "clearway-max-app-open"), S("ad_format", "APPOPEN"),
                                   D("value", 0.01), S("currency", "USD")}));
}

// An empty name or an empty value turns the text form into a bare event with its own log line; the
// event itself is still sent.
TEST_F(AnalyticsEventsTest, OneParameterEventsAndTheirBareForms) {
  struct Case {
    std::string parameter, value;
    Strings params;
    const char* line;
  };
  const Case text[] = {
      {"Version", "Quillora_4.9", {S("Version", "Quillora_4.9")},
       "Quillora: [Firebase] Parameterized Event Logged: SDKInfo | Version = Quillora_4.9"},
      {"Version", "", {}, "Quillora: [Firebase] Event Logged (without parameters): SDKInfo"},
      {"", "Quillora_4.9", {}, "Quillora: [Firebase] Event Logged (without parameters): SDKInfo"},
  };
  for (const Case& c : text) {
    // The second and third rows expect the same line, so without clearing, the third could pass on
    // the line left by the second.
    sdk.log.Clear();
    fm.LogEventWithStringValueParameter("SDKInfo", c.parameter, c.value);
    EXPECT_EQ(Last().name, "SDKInfo");
    EXPECT_EQ(LastParams(), c.params) << c.parameter << "/" << c.value;
    EXPECT_TRUE(sdk.Logged(c.line)) << c.line;
  }
  fm.logEventWithIntValueParameter("SDKStartTime", "Seconds", 6);
  EXPECT_EQ(LastParams(), Strings{I("Seconds", 6)});
  EXPECT_TRUE(sdk.Logged("Quillora: [Firebase] Parameterized Event Logged: SDKStartTime | Seconds = 6"));
  fm.logEventWithIntValueParameter("SDKStartTime", "", 6);
  // The previous event carried Seconds, so an empty list shows that a new, bare event arrived.
  EXPECT_TRUE(LastParams().empty());
  fm.logEvent("GoodRatingGiven");
  EXPECT_EQ(Last().name, "GoodRatingGiven");
  EXPECT_TRUE(sdk.Logged("Quillora: [Firebase] Event Logged: GoodRatingGiven"));
}

// Reset() gives a manager without the ready mark that the fixture set on the first one. Each
// logging call is then tried once, and the counts below tie the different refusal lines to groups
// of calls.
TEST_F(AnalyticsEventsTest, NothingIsSentBeforeTheClientIsReady) {
  FM::Reset();
  FM& fresh = FM::Instance();
  fresh.logEvent("GoodRatingGiven");
  fresh.LogEventWithStringValueParameter("SDKInfo", "Version", "Quillora_4.9");
  fresh.logEventWithIntValueParameter("SDKStartTime", "Seconds", 6);
  fresh.logLevelProgression(FM::LevelStatus::LevelStart, FM::LevelType::Classic, 2, FM::LevelFailReason::NotApplicable);
  fresh.logPowerUpUsage(FM::PowerUpNames::PowerUp1, "Vanish");
  fresh.logAdmobData(FM::AdStatus::AdPaid, FM::AdFormats::OpenAd, Placeholders::Default, "OpenAd",
                     platform::AdValue{1, 5000, "USD"});
  fresh.logMaxAdData(FM::AdStatus::AdClick, FM::AdFormats::OpenAd, Placeholders::Default, "OpenAd", std::nullopt);
  fresh.logAdImpression({"u", "APPOPEN", "AppLovin", "", 0.01, "estimated"});
  EXPECT_EQ(EventCount(), 0u);
  // One line each for the plain, text and integer events.
  EXPECT_EQ(sdk.log.Count("Quillora: [Firebase] Firebase is not ready for analytics logging."), 3u);
  EXPECT_TRUE(sdk.Logged("Quillora: Firebase has issues cannot log Event, Cannot Log Progression Event to Firebase."));
  EXPECT_EQ(sdk.log.Count("Quillora: Firebase has issues, cannot log event."), 2u) << "power-up and AdMob";
  EXPECT_TRUE(sdk.Logged("Quillora: Firebase has issues cannot log Event."));
  // The level is stored before the ready gate is reached, so events logged once the client is
  // ready can still carry level 2.
  EXPECT_EQ(fresh.currentLevelNumber, 2) << "the level is kept even when the event cannot go";
  EXPECT_FALSE(AdRevenue::Current().HandOffPending()) << "revenue counts only when reported";

  // Ready, but no platform serving a client: still not ready.
  fresh.SetFirebaseOkToUse();
  // The ready mark alone is not enough; the client must exist too. EventCount() and Last() read
  // through this pointer, so from here on only the log can be checked.
  platform.reset();
  // The same line was printed three times earlier, so the check needs an empty log.
  sdk.log.Clear();
  fresh.logEvent("GoodRatingGiven");
  EXPECT_TRUE(sdk.Logged("Quillora: [Firebase] Firebase is not ready for analytics logging."));
}

// The switch stops progression, ad and power-up events, while plain and one-parameter events pass.
TEST_F(AnalyticsEventsTest, WithCustomLogsOffOnlyPlainAndParameterEventsGo) {
  SdkSettings::Current().enableFirebaseLogs = false;
  SdkSettings::Current().EnableLogs = false;  // the custom-log lines go to the console regardless
  fm.logLevelProgression(FM::LevelStatus::LevelComplete, FM::LevelType::Classic, 4, FM::LevelFailReason::NotApplicable);
  fm.logAdmobData(FM::AdStatus::AdPaid, FM::AdFormats::OpenAd, Placeholders::Default, "OpenAd",
                  platform::AdValue{1, 5000, "USD"});
  fm.logMaxAdData(FM::AdStatus::AdPaid, FM::AdFormats::OpenAd, Placeholders::Default, "OpenAd",
                  platform::MaxAdInfo{"u", "APPOPEN", "AppLovin", "", 0.01, "estimated"});
  fm.logPowerUpUsage(FM::PowerUpNames::PowerUp1, "Vanish");
  EXPECT_EQ(EventCount(), 0u);
  // Two wordings exist, differing in capitals, and together they give three lines for the four
  // refused calls, so one call does not print either of them.
  EXPECT_EQ(sdk.log.Count("Firebase Custom Logs are Disabled. No Custom event will be logged."), 2u);
  EXPECT_EQ(sdk.log.Count("Firebase Custom Logs are disabled. No custom event will be logged."), 1u);
  // Both ad calls were AdPaid, so a refused event must also keep its amount from the revenue side.
  EXPECT_FALSE(AdRevenue::Current().HandOffPending());

  fm.logEvent("GoodRatingGiven");
  fm.LogEventWithStringValueParameter("SDKInfo", "Version", "Quillora_4.9");
  EXPECT_EQ(EventCount(), 2u);
}

// The stop needs the quality adjuster on, the low-memory switch on and a Poor device, all
// together. Only logEvent passes it.
TEST_F(AnalyticsEventsTest, APoorDeviceStopsEverythingButPlainEvents) {
  SdkSettings& s = SdkSettings::Current();
  s.EnableQualityAdjuster = true;
  s.DisableSDKOnLowMemory = true;
  DeviceQuality::current = DeviceQualityLevel::Poor;
  fm.logLevelProgression(FM::LevelStatus::LevelStart, FM::LevelType::Classic, 9, FM::LevelFailReason::NotApplicable);
  fm.logPowerUpUsage(FM::PowerUpNames::PowerUp1, "Vanish");
  fm.logAdmobData(FM::AdStatus::AdPaid, FM::AdFormats::OpenAd, Placeholders::Default, "OpenAd",
                  platform::AdValue{1, 5000, "USD"});
  fm.logMaxAdData(FM::AdStatus::AdClick, FM::AdFormats::OpenAd, Placeholders::Default, "OpenAd", std::nullopt);
  fm.LogEventWithStringValueParameter("SDKInfo", "Version", "Quillora_4.9");
  fm.logEventWithIntValueParameter("SDKStartTime", "Seconds", 6);
  EXPECT_EQ(EventCount(), 0u);
  // Six calls, one line each; a missing line would mean a call without the check.
  EXPECT_EQ(sdk.log.Count("Quillora: Device Quality Poor : SDK Working Stopped."), 6u);
  EXPECT_TRUE(sdk.Logged("Quillora: ProgressionEvent::LevelStart:Classic:9: NotApplicable")) << "logged before the stop";
  // Unlike the ready gate, this stop comes before the level is stored, so 9 is dropped and the
  // starting -1 stays.
  EXPECT_EQ(fm.currentLevelNumber, -1) << "a stopped progression is not remembered";
  EXPECT_FALSE(AdRevenue::Current().HandOffPending());
  fm.logEvent("GoodRatingGiven");
  EXPECT_EQ(EventCount(), 1u);

  // Any one of the three conditions missing lets events through.
  s.DisableSDKOnLowMemory = false;
  fm.logEventWithIntValueParameter("SDKStartTime", "Seconds", 6);
  DeviceQuality::current = DeviceQualityLevel::Low;
  // Switched back on so that the Low level alone decides whether the next event passes.
  s.DisableSDKOnLowMemory = true;
  fm.logEventWithIntValueParameter("SDKStartTime", "Seconds", 6);
  // An empty optional means no quality is known, and that does not count as Poor.
  DeviceQuality::current.reset();
  fm.logEventWithIntValueParameter("SDKStartTime", "Seconds", 6);
  // The plain event makes one, and the three attempts since then add one each.
  EXPECT_EQ(EventCount(), 4u);
}

// A document is accepted only when all five thresholds are present as numbers; otherwise the
// values held before remain.
TEST_F(AnalyticsEventsTest, ThresholdDocumentsReplaceAllFiveThresholdsOrNone) {
  FM::Reset();
  FM& fresh = FM::Instance();
  const double builtIn = fresh.LtvDay1Top30;
  // Parsing the built-in text must leave the value unchanged, which ties the starting fields to
  // that document.
  EXPECT_TRUE(fresh.ParseLtvDocument(FM::kBuiltInLtvJson));
  EXPECT_EQ(fresh.LtvDay1Top30, builtIn);
  EXPECT_EQ(fresh.LtvDay1Top10, 0.035131999931763858);
  EXPECT_EQ(fresh.LtvDay1Top50, 0.0024639999028295279);

  // In order: empty text, no JSON, an array at the top, a number in place of the object, a missing
  // fifth threshold, and a threshold given as text.
  const char* refused[] = {
      "", "not json", "[]", R"({"ltvjson": 5})",
      R"({"ltvjson": {"AdLTV_OneDay_Top10Percent": 1, "AdLTV_OneDay_Top20Percent": 1,
                      "AdLTV_OneDay_Top30Percent": 1, "AdLTV_OneDay_Top40Percent": 1}})",
      R"({"ltvjson": {"AdLTV_OneDay_Top10Percent": "1", "AdLTV_OneDay_Top20Percent": 1,
                      "AdLTV_OneDay_Top30Percent": 1, "AdLTV_OneDay_Top40Percent": 1, "AdLTV_OneDay_Top50Percent": 1}})",
  };
  for (const char* text : refused) {
    EXPECT_FALSE(fresh.ParseLtvDocument(text)) << text;
    // The last two documents hold valid 1s for Top30, so a parser that stored values as it read
    // them would leave 1 here.
    EXPECT_EQ(fresh.LtvDay1Top30, builtIn) << text;
    EXPECT_EQ(fresh.LtvDay1Top50, 0.0024639999028295279) << text;
  }
  EXPECT_TRUE(fresh.ParseLtvDocument(R"({"ltvjson": {"AdLTV_OneDay_Top10Percent": 0.5, "AdLTV_OneDay_Top20Percent": 0.4,
      "AdLTV_OneDay_Top30Percent": 0.3, "AdLTV_OneDay_Top40Percent": 0.2, "AdLTV_OneDay_Top50Percent": 0.1}})"));
  EXPECT_EQ(fresh.LtvDay1Top10, 0.5);
  EXPECT_EQ(fresh.LtvDay1Top50, 0.1);
}

}  // namespace
}  // namespace quillora::testing
