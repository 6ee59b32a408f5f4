// The ads configuration the game ships with: it reads, every ad format the game uses is served
// by both networks somewhere (app-open ads and rewarded interstitials by AdMob), nothing is cut
// off by the scan, and its settings and app-open rules are the intended ones.

#include <gtest/gtest.h>

#include <set>

#include "game/headless/HeadlessGame.h"
#include "quillora/AdsConfigDocument.h"
#include "quillora/PlaceholderReader.h"
#include "quillora/SdkResources.h"
#include "quillora/SdkSettings.h"
#include "tests/quillora/SdkTestState.h"

namespace quillora::testing {
namespace {

// Parses the real packaged configuration through the PlaceholderReader singleton and checks what
// the SDK would then act on: network flags, placements and settings. The fixture first sets up a
// fresh SDK state, then points the resource folder at the game's content and reads the file, so
// each test starts from its own read. The tests look at the results through the reader or through
// SdkSettings and change nothing.
constexpr int32_t kMax = 1;
constexpr int32_t kAdmob = 2;

class ShippedAdsConfigTest : public ::testing::Test {
 protected:
  // The folder has to be switched before the read, because SdkTestState has just pointed it at an
  // empty temporary one.
  ShippedAdsConfigTest() {
    SetResourceDirectory(game::HeadlessGame::DefaultContentDir() / "sdk");
    reader.getfromFile();
  }

  // Declared before the reader so that the singletons are reset before the reference is taken. Its
  // destructor puts the previous resource folder back.
  SdkTestState sdk;
  PlaceholderReader& reader = PlaceholderReader::Instance();
};

TEST_F(ShippedAdsConfigTest, ReadsAndStartsBothNetworksForEveryFormat) {
  // Stops here when the file did not parse, since the flags below would then say nothing about it.
  ASSERT_TRUE(reader._root) << "content/sdk/AdsConfig.json does not read";
  EXPECT_FALSE(reader.DoubleAdsEnabled) << "a double-ads placement ends the scan";
  EXPECT_TRUE(reader.isMaxEnabled);
  EXPECT_TRUE(reader.isAdmobEnabled);
  EXPECT_TRUE(reader.areInterMax);
  EXPECT_TRUE(reader.areInterAdmob);
  EXPECT_TRUE(reader.areRewardedMax);
  EXPECT_TRUE(reader.areRewardedAdmob);
  EXPECT_TRUE(reader.areBannerMax);
  EXPECT_TRUE(reader.areBannerAdmob);
}

TEST_F(ShippedAdsConfigTest, EachFormatIsSwitchedOnWhereTheNetworksServeIt) {
  ASSERT_TRUE(reader._root);
  std::set<int32_t> inter, rewarded;
  // Walks the placement values 0 to 12, and each must have an entry.
  for (int i = 0; i <= 12; ++i) {
    const Placeholder* p = reader.getPlceHolderObj(static_cast<Placeholders>(i));
    ASSERT_NE(p, nullptr);
    // Only enabled entries count: a network named in a switched-off placement does not serve the
    // format.
    if (p->Inter.Enabled) inter.insert(p->Inter.Network);
    if (p->RV.Enabled) rewarded.insert(p->RV.Network);
    EXPECT_FALSE(p->Inter.DoubleAds) << i;
  }
  // Equality checks both ways: each network serves the format somewhere, and no other network
  // number is in use.
  EXPECT_EQ(inter, (std::set<int32_t>{kMax, kAdmob}));
  EXPECT_EQ(rewarded, (std::set<int32_t>{kMax, kAdmob}));
  // The placements the game asks: interstitials at the pause button and after a level, rewarded
  // video for revives, skips and rewards.
  for (Placeholders p : {Placeholders::Menu, Placeholders::LevelComplete}) {
    EXPECT_TRUE(reader.getPlceHolderObj(p)->Inter.Enabled) << PlaceholderName(p);
  }
  for (Placeholders p : {Placeholders::Revive, Placeholders::SkipLevel, Placeholders::Reward}) {
    EXPECT_TRUE(reader.getPlceHolderObj(p)->RV.Enabled) << PlaceholderName(p);
  }

  // The configuration itself names the placement that holds the banners, so it is looked up
  // through the reader.
  const Placeholder* banners = reader.getPlceHolderObj(reader.SimpleBannerPlaceHolder);
  ASSERT_NE(banners, nullptr);
  EXPECT_TRUE(banners->SimpleBanner.Enabled);
  EXPECT_TRUE(banners->MedRect.Enabled);
  // A set drops duplicates, so this passes only when the two banner kinds are on different
  // networks; both on 1 would give {1}.
  EXPECT_EQ((std::set<int32_t>{banners->SimpleBanner.Network, banners->MedRect.Network}),
            (std::set<int32_t>{kMax, kAdmob}));

  const Placeholder* rvInters = reader.getPlceHolderObj(reader.RVInterPlaceholder);
  ASSERT_NE(rvInters, nullptr);
  EXPECT_TRUE(rvInters->RVInter.Enabled);
  EXPECT_EQ(rvInters->RVInter.Network, kAdmob);
}

TEST_F(ShippedAdsConfigTest, AppOpenAdsShowOnLaunchAndResumeFromTheSecondSession) {
  const Placeholder* openAds = reader.getPlceHolderObj(reader.OpenAdPlaceHolder);
  ASSERT_NE(openAds, nullptr);
  // Either network will do here; the session numbers below are what is fixed.
  EXPECT_TRUE(openAds->OpenAd.Network == kMax || openAds->OpenAd.Network == kAdmob);
  EXPECT_TRUE(openAds->OpenAd.ShowOnLaunch);
  EXPECT_EQ(openAds->OpenAd.LaunchOpenAdSessionNumber, 2);
  EXPECT_TRUE(openAds->OpenAd.ShowOnResume);
  EXPECT_EQ(openAds->OpenAd.ResumeOpenAdSessionNumber, 2);
}

TEST_F(ShippedAdsConfigTest, TheSettingsAreTheIntendedOnes) {
  // Already filled by the read in the fixture's constructor. A deliberate change to the shipped
  // settings has to be made here too.
  const SdkSettings& s = SdkSettings::Current();
  EXPECT_EQ(s.adTimerInter, 30);
  EXPECT_EQ(s.maxWaitToShowOpenAd, 7.0f);
  EXPECT_EQ(s.AdBreakTimer, 90);
  EXPECT_TRUE(s.EnableLogs);
  EXPECT_TRUE(s.enableFirebaseLogs);
  EXPECT_FALSE(s.isTestModeEnabled);
  EXPECT_FALSE(s.DisableSDKOnLowMemory) << "ads are not stopped on weak devices";
}

}  // namespace
}  // namespace quillora::testing
