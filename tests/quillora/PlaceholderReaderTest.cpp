// The ads configuration reader: the strict parse, the network scan and where it stops, the
// placement and block lookups, the settings it hands on, and how the packaged and the remote
// documents replace each other, bad remote text included.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quillora/AdsConfigDocument.h"
#include "quillora/PlaceholderReader.h"
#include "quillora/SdkResources.h"
#include "quillora/SdkSettings.h"
#include "tests/quillora/SdkTestState.h"

namespace quillora::testing {
namespace {

// Every test works on the one process-wide reader, so the tests rely on starting with no document
// in force and no flag set. Documents reach it in two ways: Parse gives a bare Root for the scan
// and the field checks, while sdk.Package followed by getfromFile puts a document in force.
class PlaceholderReaderTest : public ::testing::Test {
 protected:
  PlaceholderReader& reader = PlaceholderReader::Instance();
  SdkTestState sdk;

  // The names of the flags that are set, in declaration order.
  std::vector<std::string> Flags() const {
    std::vector<std::string> set;
    // The lists are compared in order, so expected lists must name the flags in this same order. A
    // flag added here must also be raised before each scan in the first test, or a flag left
    // uncleared would go unnoticed.
    const std::pair<const char*, bool> flags[] = {
        {"DoubleAdsEnabled", reader.DoubleAdsEnabled}, {"isMaxEnabled", reader.isMaxEnabled},
        {"isAdmobEnabled", reader.isAdmobEnabled},     {"areRewardedAdmob", reader.areRewardedAdmob},
        {"areRewardedMax", reader.areRewardedMax},     {"areInterAdmob", reader.areInterAdmob},
        {"areInterMax", reader.areInterMax},           {"areBannerAdmob", reader.areBannerAdmob},
        {"areBannerMax", reader.areBannerMax},
    };
    for (const auto& [name, on] : flags) {
      if (on) set.emplace_back(name);
    }
    return set;
  }

  // The Name of the document in force's "Default" placement ("" with none in force).
  std::string DefaultName() const {
    const Placeholder* p = reader.getPlceHolderObj(Placeholders::Default);
    return p ? p->Name : "";
  }

  // A failed parse is reported but does not end the test: value_or hands back a default Root, so
  // later checks may fail as well. The first failure, with the document and the parser's error, is
  // the one to read.
  static Root Parse(const std::string& text) {
    AdsConfigParse parsed = ParseAdsConfigDocument(text);
    EXPECT_EQ(parsed.outcome, AdsConfigParse::Outcome::Document) << text << ": " << parsed.error;
    return parsed.root.value_or(Root{});
  }
};

using Strings = std::vector<std::string>;

// Calls TraverseRoot directly, so nothing is read from disk. In the expected lists network 1
// raises MAX flags, 2 raises AdMob flags and 0 raises none; a member that turns double ads on adds
// nothing else, and the members after it are not looked at.
TEST_F(PlaceholderReaderTest, TheScanCollectsNetworksUpToTheFirstDoubleAdsPlacement) {
  struct Case {
    const char* what;
    const char* document;
    Strings flags;
  };
  // In the second case Default's Inter on 1 sets isMaxEnabled and areInterMax. LevelComplete's
  // Inter on 3 then sets DoubleAdsEnabled and stops the scan, so neither the RV on 2 beside it nor
  // the four later members set isAdmobEnabled.
  const Case cases[] = {
      {"double ads in Default end the scan at the first member",
       R"({"Default": {"Inter": {"Enabled": true, "Network": 1, "DoubleAds": true}, "RV": {"Network": 2}},
           "Menu": {"Inter": {"Network": 2}}, "OpenAds": {"OpenAd": {"Network": 1}}})",
       {"DoubleAdsEnabled"}},
      {"the second MAX unit in LevelComplete ends the scan there",
       R"({"Default": {"Inter": {"Network": 1}}, "LevelComplete": {"Inter": {"Network": 3}, "RV": {"Network": 2}},
           "LevelFailed": {"Inter": {"Network": 2}, "RV": {"Network": 2}},
           "BannerAds": {"SimpleBanner": {"Network": 2}}, "OpenAds": {"OpenAd": {"Network": 2}},
           "RVInters": {"RVInter": {"Network": 2}}})",
       {"DoubleAdsEnabled", "isMaxEnabled", "areInterMax"}},
      {"double ads in the last member keep everything before it",
       R"({"Default": {"Inter": {"Network": 1}, "RV": {"Network": 2}}, "Configs": {"Inter": {"DoubleAds": true}}})",
       {"DoubleAdsEnabled", "isMaxEnabled", "isAdmobEnabled", "areRewardedAdmob", "areInterMax"}},
      {"rewarded interstitials on AdMob start AdMob and preload nothing",
       R"({"RVInters": {"RVInter": {"Enabled": true, "Network": 2}}})", {"isAdmobEnabled"}},
      {"rewarded interstitials on MAX count for nothing", R"({"RVInters": {"RVInter": {"Enabled": true, "Network": 1}}})",
       {}},
      {"network 0 counts for no network",
       R"({"Default": {"Inter": {"Enabled": true}, "RV": {"Enabled": true}},
           "BannerAds": {"SimpleBanner": {"Enabled": true}, "MedRect": {"Enabled": true}}})",
       {}},
      {"MAX banners win over AdMob ones in the same member",
       R"({"BannerAds": {"SimpleBanner": {"Network": 2}, "MedRect": {"Network": 1}}})",
       {"isMaxEnabled", "isAdmobEnabled", "areBannerMax"}},
      {"banners on both networks in different members", R"({"BannerAds": {"MedRect": {"Network": 1}},
           "Configs": {"SimpleBanner": {"Network": 2}}})",
       {"isMaxEnabled", "isAdmobEnabled", "areBannerAdmob", "areBannerMax"}},
      {"app-open ads on MAX start MAX only", R"({"OpenAds": {"OpenAd": {"Network": 1}}})", {"isMaxEnabled"}},
      {"each format on each network",
       R"({"Default": {"Inter": {"Network": 1}, "RV": {"Network": 2}}, "Shop": {"Inter": {"Network": 2}, "RV": {"Network": 1}}})",
       {"isMaxEnabled", "isAdmobEnabled", "areRewardedAdmob", "areRewardedMax", "areInterAdmob", "areInterMax"}},
  };
  for (const Case& c : cases) {
    // Every case starts from all flags set: the scan must clear what it does not find.
    reader.DoubleAdsEnabled = reader.isMaxEnabled = reader.isAdmobEnabled = true;
    reader.areRewardedAdmob = reader.areRewardedMax = reader.areInterAdmob = reader.areInterMax = true;
    reader.areBannerAdmob = reader.areBannerMax = true;
    const Root root = Parse(c.document);
    reader.TraverseRoot(&root);
    EXPECT_EQ(Flags(), c.flags) << c.what;
  }
}

// With a null Root the scan logs and leaves the flags alone. isMaxEnabled is raised by hand first,
// so a scan that cleared before checking the pointer would show up as an empty list.
TEST_F(PlaceholderReaderTest, AScanWithoutADocumentKeepsTheFlags) {
  reader.isMaxEnabled = true;
  reader.TraverseRoot(nullptr);
  EXPECT_TRUE(sdk.Logged("Quillora: Root is null"));
  EXPECT_EQ(Flags(), Strings{"isMaxEnabled"});
}

TEST_F(PlaceholderReaderTest, LookupsAnswerTheMemberOfTheSameName) {
  EXPECT_EQ(reader.getPlceHolderObj(Placeholders::Default), nullptr) << "no document yet";
  EXPECT_EQ(reader.getPlceHolderObj(reader.SimpleBannerPlaceHolder), nullptr) << "no document yet";

  std::string document = "{";
  // Each member gets its own key as its Name, so the Name of a found placement tells which member
  // the lookup really reached.
  for (const RootMember& m : kRootMembers) {
    document += "\"" + std::string(m.name) + "\": {\"Name\": \"" + std::string(m.name) + "\"},";
  }
  // The loop leaves a comma after the last member, and overwriting it closes the object. This
  // needs at least one entry in kRootMembers, since with none it would overwrite the opening
  // brace.
  document.back() = '}';
  sdk.Package(document);
  reader.getfromFile();

  for (int i = 0; i <= 12; ++i) {
    const Placeholders p = static_cast<Placeholders>(i);
    const Placeholder* found = reader.getPlceHolderObj(p);
    ASSERT_NE(found, nullptr) << i;
    EXPECT_EQ(found->Name, PlaceholderName(p));
  }
  EXPECT_EQ(reader.getPlceHolderObj(static_cast<Placeholders>(40))->Name, "Default") << "unknown values";

  const std::pair<std::string, const char*> byName[] = {
      {reader.SimpleBannerPlaceHolder, "BannerAds"}, {reader.MrectPlaceHolder, "BannerAds"},
      {reader.OpenAdPlaceHolder, "OpenAds"},         {reader.RVInterPlaceholder, "RVInters"},
      {reader.ConfigName, "Configs"},
  };
  for (const auto& [name, member] : byName) {
    const Placeholder* found = reader.getPlceHolderObj(name);
    ASSERT_NE(found, nullptr) << name;
    EXPECT_EQ(found->Name, member) << name;
  }
  // "Default" was found above through the enumeration, yet its text is refused here. The text
  // lookup answers null for a name it does not know, whereas an unknown enumeration value falls
  // back to Default.
  for (const char* unknown : {"Banner", "Default", "Shop", "bannerAds", ""}) {
    EXPECT_EQ(reader.getPlceHolderObj(std::string_view(unknown)), nullptr) << unknown;
  }
}

// Default is filled and Shop is left out, so a value copied across would show: Shop.Inter must
// read false, 0 and 0 rather than true, 2 and 3.
TEST_F(PlaceholderReaderTest, AnAbsentPlacementHoldsDefaultsAndInheritsNothing) {
  const Root root = Parse(R"({"Default": {"Inter": {"Enabled": true, "Network": 2, "StartFromSession": 3},
                                          "RV": {"Enabled": true, "Network": 2}}})");
  EXPECT_FALSE(root.Shop.Inter.Enabled);
  EXPECT_FALSE(root.Shop.RV.Enabled);
  EXPECT_EQ(root.Shop.Inter.Network, 0);
  EXPECT_EQ(root.Shop.Inter.StartFromSession, 0);
  EXPECT_TRUE(root.Default.Inter.Enabled);
}

// Keys match by exact case at each depth tried here: "default", "inter" and "enabled" all lead to
// a true that never reaches Enabled. Unknown keys holding an array or text do not make the
// document malformed, and the Network beside them is still read.
TEST_F(PlaceholderReaderTest, UnknownAndMiscasedKeysAreIgnored) {
  const Root root = Parse(R"({"Name": "top level", "Extra": [1, 2],
      "Default": {"inter": {"Enabled": true}, "Inter": {"enabled": true, "Network": 2, "Colour": "red"}},
      "default": {"Inter": {"Enabled": true}}})");
  EXPECT_FALSE(root.Default.Inter.Enabled);
  EXPECT_EQ(root.Default.Inter.Network, 2);
}

// Parsing is all or nothing: one bad known field leaves root empty instead of giving a Root with
// that field defaulted. The outcome tells apart JSON of the wrong shape, a bare null and text that
// is not JSON, because setRemoteJson answers them differently.
TEST_F(PlaceholderReaderTest, AKnownKeyOfTheWrongTypeMakesTheDocumentMalformed) {
  struct Case {
    const char* document;
    AdsConfigParse::Outcome outcome;
  };
  using O = AdsConfigParse::Outcome;
  // 4294967296 is 2 to the power 32, which cut down to 32 bits would silently become 0, the value
  // for no network. A null inside the document is a wrong shape, while null as the whole document
  // is Nothing, with or without spaces around it.
  const Case cases[] = {
      {R"({"Default": {"Inter": {"Enabled": 1}}})", O::WrongShape},
      {R"({"Default": {"Inter": {"Enabled": "true"}}})", O::WrongShape},
      {R"({"Default": {"Inter": {"Network": "2"}}})", O::WrongShape},
      {R"({"Default": {"Inter": {"Network": 2.5}}})", O::WrongShape},
      {R"({"Default": {"Inter": {"Network": 4294967296}}})", O::WrongShape},
      {R"({"Default": {"Inter": null}})", O::WrongShape},
      {R"({"Default": [1]})", O::WrongShape},
      {R"({"Default": {"Name": 5}})", O::WrongShape},
      {R"({"Configs": {"Config": {"SDK_adTimerInter": true}}})", O::WrongShape},
      {R"([{"Default": {}}])", O::WrongShape},
      {R"("AdsConfig")", O::WrongShape},
      {"null", O::Nothing},
      {"  null  ", O::Nothing},
      {R"({"Default": {)", O::NotJson},
      {"", O::NotJson},
  };
  for (const Case& c : cases) {
    const AdsConfigParse parsed = ParseAdsConfigDocument(c.document);
    EXPECT_EQ(parsed.outcome, c.outcome) << c.document;
    EXPECT_FALSE(parsed.root) << c.document;
    if (c.outcome == O::WrongShape) {
      EXPECT_FALSE(parsed.error.empty()) << c.document;
    }
  }
  // A negative number is still a valid integer, so the parse keeps it as it stands.
  EXPECT_EQ(ParseAdsConfigDocument(R"({"Default": {"Inter": {"Network": -1}}})").root->Default.Inter.Network, -1);
}

// Two sets of defaults are in play: adTimerInter starts at 0 in SdkSettings, but a key absent from
// the document counts as 30. Leaving a key out therefore still overwrites the setting.
TEST_F(PlaceholderReaderTest, SettingsAbsentFromTheDocumentTakeTheDocumentDefaults) {
  SdkSettings& s = SdkSettings::Current();
  EXPECT_FALSE(reader.ApplySettings(s, true)) << "no document in force";
  EXPECT_EQ(s.adTimerInter, 0) << "nothing copied without a document";

  sdk.Package(R"({"Configs": {"Config": {}}})");
  reader.getfromFile();
  EXPECT_EQ(s.adTimerInter, 30);
  EXPECT_EQ(s.maxWaitToShowOpenAd, 7.0f);
  EXPECT_EQ(s.AdBreakTimer, 90);
  EXPECT_EQ(s.UserReviewLevelNo, 7);
  EXPECT_TRUE(s.byPassCutomRateUsDialog);
  EXPECT_FALSE(s.ScreenNeverSleep) << "the packaged read leaves the screen alone";
  // Unlike getfromFile, this direct call does copy ScreenNeverSleep. Its true is the document's
  // default, as the Config block does not name the key.
  EXPECT_TRUE(reader.ApplySettings(s, true));
  EXPECT_TRUE(s.ScreenNeverSleep);
}

// Keys and fields often differ in name, as SDKTestMode and isTestModeEnabled do, so a crossed or
// forgotten copy would show here. ScreenNeverSleep is true in the document but must stay false
// after a packaged read.
TEST_F(PlaceholderReaderTest, EverySettingReachesItsTarget) {
  // Every value differs from both the document's and the settings' defaults.
  sdk.Package(R"({"Configs": {"SimpleBanner": {"ExpandableBanner": true},
      "Config": {"SDKEnableLogs": false, "SDKDoubleBannerAds": false, "SDKEnableQualityControl": true,
                 "SDK_adTimerInter": 45, "SDKEnableFirebaseLogs": false, "SDKmaxWaitToShowOpenAd": 4,
                 "UserReviewLevelNo": 11, "ReviewDialogType": 1, "EnableNativeAds": true,
                 "EnableQualityAdjuster": true, "DisableSDKOnLowMemory": true, "SendRevDataToBB": true,
                 "SDKTestMode": true, "SDKEnableNoInternetCheck": true, "SDKEnableInAppReview": true,
                 "LogAFExtraEvents": true, "LogAdRequests": true, "LogBannerAdData": true,
                 "SDKEnableAdBreak": true, "SDKAdBreakTimer": 120, "byPassCutomRateUsDialog": false,
                 "SDKEnableForceUpdate": false, "ScreenNeverSleep": true}},
      "OpenAds": {"OpenAd": {"PreLoadOpenAd": true}}})");
  reader.getfromFile();
  const SdkSettings& s = SdkSettings::Current();
  EXPECT_FALSE(s.EnableLogs);
  EXPECT_FALSE(s.DoubleBannerAds);
  EXPECT_TRUE(s.EnableQualityControl);
  EXPECT_EQ(s.adTimerInter, 45);
  EXPECT_FALSE(s.enableFirebaseLogs);
  EXPECT_EQ(s.maxWaitToShowOpenAd, 4.0f);
  EXPECT_EQ(s.UserReviewLevelNo, 11);
  EXPECT_EQ(s.ReviewDialogType, 1);
  EXPECT_TRUE(s.EnableNativeAds);
  EXPECT_TRUE(s.EnableQualityAdjuster);
  EXPECT_TRUE(s.DisableSDKOnLowMemory);
  EXPECT_TRUE(s.SendRevDataToBB);
  EXPECT_TRUE(s.isTestModeEnabled);
  EXPECT_TRUE(s.EnableNoInternetCheck);
  EXPECT_TRUE(s.EnableInAppReview);
  EXPECT_TRUE(s.LogAFExtraEvents);
  EXPECT_TRUE(s.logAdRequests);
  EXPECT_TRUE(s.logBannerAdData);
  EXPECT_TRUE(s.EnableAdBreak);
  EXPECT_EQ(s.AdBreakTimer, 120);
  EXPECT_FALSE(s.byPassCutomRateUsDialog);
  EXPECT_FALSE(s.EnableForceUpdate);
  // These two come from outside the Config block: ExpandableBanner from Configs.SimpleBanner and
  // PreLoadOpenAd from OpenAds.OpenAd.
  EXPECT_TRUE(s.AreExpandableBanner);
  EXPECT_TRUE(s.preLoadOpenAd);
  EXPECT_FALSE(s.ScreenNeverSleep);
}

// A failed read must change nothing: the earlier document stays in force, its settings are not
// applied a second time and no line is logged.
TEST_F(PlaceholderReaderTest, ABadPackagedResourceEndsTheReadSilently) {
  sdk.Package(R"({"Default": {"Name": "packaged"}, "Configs": {"Config": {"SDK_adTimerInter": 12}}})");
  reader.getfromFile();
  ASSERT_EQ(DefaultName(), "packaged");
  for (const char* bad : {"", "{\"Default\": ", R"({"Default": {"Inter": {"Enabled": "yes"}}})", "null"}) {
    sdk.Package(bad);
    // The document in force holds 12, so a failed read that applied it again would bring the timer
    // back from 0 to 12.
    SdkSettings::Current().adTimerInter = 0;
    sdk.log.Clear();
    reader.getfromFile();
    EXPECT_EQ(DefaultName(), "packaged") << bad;
    EXPECT_EQ(SdkSettings::Current().adTimerInter, 0) << bad;
    EXPECT_TRUE(sdk.log.Messages().empty()) << bad;
  }
  std::filesystem::remove(sdk.resources / "AdsConfig.json");
  reader.getfromFile();
  EXPECT_EQ(DefaultName(), "packaged");
}

TEST_F(PlaceholderReaderTest, RemoteTextsShorterThanFiftyCharactersAreRefused) {
  sdk.Package(R"({"Default": {"Name": "packaged"}})");
  reader.getfromFile();
  // Valid documents either way: only the length decides.
  std::string text = R"({"Default": {"Name": "remote"}})";
  // The document itself is 31 characters long and trailing spaces keep it valid JSON, so 49
  // against 50 tests the length alone; 50 is the first length accepted.
  text.resize(49, ' ');
  EXPECT_FALSE(reader.setRemoteJson(text));
  EXPECT_TRUE(sdk.Logged("Quillora: Failed to Read Placeholder Json from Remote"));
  EXPECT_EQ(DefaultName(), "packaged");
  text.resize(50, ' ');
  EXPECT_TRUE(reader.setRemoteJson(text));
  EXPECT_EQ(DefaultName(), "remote");
}

// A successful setRemoteJson swaps the document and scans it afresh, so the AdMob flags are
// cleared rather than merged with the MAX ones. Applying the settings is left to the caller,
// whereas getfromFile does it itself.
TEST_F(PlaceholderReaderTest, ARemoteDocumentReplacesThePackagedOneWithoutApplyingSettings) {
  sdk.Package(R"({"Default": {"Name": "packaged", "Inter": {"Network": 2}}})");
  reader.getfromFile();
  ASSERT_EQ(Flags(), (Strings{"isAdmobEnabled", "areInterAdmob"}));
  SdkSettings::Current().adTimerInter = 0;
  EXPECT_TRUE(reader.setRemoteJson(R"({"Default": {"Name": "remote", "Inter": {"Network": 1}},
                                       "Configs": {"Config": {"SDK_adTimerInter": 99}}})"));
  EXPECT_TRUE(sdk.Logged("Quillora: Placeholder Json Read from Remote Successfully"));
  EXPECT_EQ(DefaultName(), "remote");
  EXPECT_EQ(Flags(), (Strings{"isMaxEnabled", "areInterMax"}));
  EXPECT_EQ(SdkSettings::Current().adTimerInter, 0) << "the remote step applies the settings itself";
}

// Unlike the other refused texts, a bare null can change the document in force: the packaged
// resource is read again and the call still returns false. A false result therefore does not mean
// that nothing changed.
TEST_F(PlaceholderReaderTest, ARemoteNullDocumentReadsThePackagedOneAgain) {
  sdk.Package(R"({"Default": {"Name": "first"}})");
  reader.getfromFile();
  // The resource on disk is what counts at the re-read.
  sdk.Package(R"({"Default": {"Name": "second", "RV": {"Network": 1}}, "Configs": {"Config": {"SDKAdBreakTimer": 15}}})");
  // The 60 spaces bring the text to 64 characters; without them the length limit would refuse it
  // before the null is seen.
  EXPECT_FALSE(reader.setRemoteJson("null" + std::string(60, ' ')));
  EXPECT_TRUE(sdk.Logged("Quillora: Unable to Read Remote Json for Placeholders. Trying Local Now."));
  EXPECT_EQ(DefaultName(), "second");
  EXPECT_EQ(Flags(), (Strings{"isMaxEnabled", "areRewardedMax"}));
  EXPECT_EQ(SdkSettings::Current().AdBreakTimer, 15) << "the re-read applies its settings";

  // With no packaged document left to read, the one in force stays.
  std::filesystem::remove(sdk.resources / "AdsConfig.json");
  EXPECT_FALSE(reader.setRemoteJson("null" + std::string(60, ' ')));
  EXPECT_EQ(DefaultName(), "second");
}

TEST_F(PlaceholderReaderTest, ARemoteTextThatIsNoConfigurationKeepsTheDocumentInForce) {
  sdk.Package(R"({"Default": {"Name": "packaged", "Inter": {"Network": 2}}})");
  reader.getfromFile();
  struct Case {
    std::string text;
    const char* line;
  };
  // The HTML page is 49 characters without its three trailing spaces, one short of the limit. The
  // padding to 52 lets it reach the JSON parser instead of being refused for its length.
  const Case cases[] = {
      {R"({"Default": {"Name": "remote", "Inter": {"Network": 1}}, "Menu": )", "Quillora: Remote AdsConfig is not valid JSON, keeping the document in force: "},
      {"<html><body>503 Service Unavailable</body></html>   ", "Quillora: Remote AdsConfig is not valid JSON, keeping the document in force: "},
      {R"({"Default": {"Name": "remote", "Inter": {"Network": "1"}}})", "Quillora: Remote AdsConfig is not an ads configuration, keeping the document in force: "},
  };
  for (const Case& c : cases) {
    sdk.log.Clear();
    // Starting from true means that a call that threw before assigning cannot pass for a refusal.
    bool taken = true;
    EXPECT_NO_THROW(taken = reader.setRemoteJson(c.text)) << c.text;
    EXPECT_FALSE(taken) << c.text;
    const std::vector<std::string> lines = sdk.LinesStarting(c.line);
    ASSERT_EQ(lines.size(), 1u) << c.text;
    EXPECT_GT(lines[0].size(), std::string(c.line).size()) << "names what is wrong";
    EXPECT_EQ(DefaultName(), "packaged") << c.text;
    EXPECT_EQ(Flags(), (Strings{"isAdmobEnabled", "areInterAdmob"})) << c.text;
  }
}

// The name is matched whole and without its extension. Other.json really is on disk, so its
// refusal shows that lying in the folder is not enough to be found.
TEST_F(PlaceholderReaderTest, ResourcesAreFoundByTheirNameOnly) {
  sdk.Package("{}");
  std::ofstream(sdk.resources / "Other.json") << "{}";
  EXPECT_EQ(LoadTextResource("AdsConfig"), std::optional<std::string>("{}"));
  for (const char* name : {"AdsConfig.json", "Other", "../AdsConfig", "", "adsconfig"}) {
    EXPECT_EQ(LoadTextResource(name), std::nullopt) << name;
  }
  SetResourceDirectory("");
  EXPECT_EQ(LoadTextResource("AdsConfig"), std::nullopt) << "no folder set";
}

}  // namespace
}  // namespace quillora::testing
