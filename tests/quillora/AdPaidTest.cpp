// What the player's ads earn, through the whole app: every paid impression of every format, on
// either network, adds its value to the stored revenue total once, and the thresholds the total
// crosses are reported with the format that crossed them. A MAX banner's payment is left out
// while banner reporting is off; a medium rectangle's never is.

#include <string>
#include <variant>
#include <vector>

#include "engine/prefs/PlayerPrefs.h"
#include "platform/AdmobAdSize.h"
#include "platform/Platform.h"
#include "quillora/AdRevenue.h"
#include "quillora/Quillora.h"
#include "tests/quillora/AppStartFixture.h"

namespace quillora::testing {
namespace {

// Every placement on `network` (1 MAX, 2 AdMob); no launch ad, no gap between interstitials.
std::string PaidConfig(int network, bool logBanners) {
  const std::string n = std::to_string(network);
  return R"({"Default": {"Inter": {"Enabled": true, "Network": )" + n + R"(}, "RV": {"Enabled": true, "Network": )" + n +
         R"(}},
             "BannerAds": {"SimpleBanner": {"Enabled": true, "Network": )" + n +
         R"(}, "MedRect": {"Enabled": true, "Network": )" + n + R"(}},
             "OpenAds": {"OpenAd": {"Network": )" + n + R"(, "ShowOnLaunch": false, "ShowOnResume": false}},
             "Configs": {"Config": {"SDK_adTimerInter": 0, "LogBannerAdData": )" +
         (logBanners ? "true" : "false") + "}}}";
}

// Each impression pays 0.003 USD: the first crosses the lowest threshold, the next two the next
// ones.
constexpr const char* kPlatform = R"({"viewer": {"closeAfter": 1},
  "ads": {"max": {"revenue": 0.003}, "admob": {"revenue": 0.003}}})";

class AdPaid : public AppStart {
 protected:
  void Start(int network, bool logBanners = true) {
    Launch(kPlatform, PaidConfig(network, logBanners));
    Run(4);
    ASSERT_EQ(ActiveScene(), "GameScene");
  }
  double Total() const { return AdRevenue::Current().userLevelLTV; }
  // The threshold events sent so far, as "name/Format".
  std::vector<std::string> Thresholds() const {
    std::vector<std::string> out;
    for (const auto& e : app->platform().analytics().Events()) {
      if (e.name.rfind("AdLTV_", 0) != 0) continue;
      out.push_back(e.name + "/" + std::get<std::string>(e.params.at(1).value));
    }
    return out;
  }
  void ShowInterstitial() {
    Quillora::Instance()->ShowInterestitial(Placeholders::Default, "Paid", [] {});
    Run(2);
  }
  void ShowRewarded() {
    Quillora::Instance()->showRewardedVideoAds(Placeholders::Default, "Paid", [] {}, [] {});
    Run(2);
  }
  void ShowBanner() {
    Quillora::Instance()->ShowBanner(Placeholders::Menu, "Paid", platform::AdmobAdSize::Banner(),
                                     AdmobBannerPosition::Bottom, MaxBannerPosition::BottomCenter, false);
    Run(2);
  }
  void ShowRectangle() {
    Quillora::Instance()->showBigBanner(Placeholders::Menu, "Paid", AdmobBannerPosition::BottomLeft,
                                        MaxBannerPosition::BottomLeft);
    Run(2);
  }
};

TEST_F(AdPaid, EveryFormatAddsItsPaymentOnceAndReportsTheThresholdsItCrosses) {
  for (int network : {1, 2}) {
    SCOPED_TRACE(network == 1 ? "MAX" : "AdMob");
    Start(network);
    EXPECT_NEAR(Total(), 0.003, 1e-6) << "the level's banner";
    ShowInterstitial();
    EXPECT_NEAR(Total(), 0.006, 1e-6);
    ShowRewarded();
    EXPECT_NEAR(Total(), 0.009, 1e-6);
    ShowRectangle();
    EXPECT_NEAR(Total(), 0.012, 1e-6);
    EXPECT_EQ(Thresholds(), (std::vector<std::string>{"AdLTV_OneDay_Top50Percent/Banner",
                                                      "AdLTV_OneDay_Top40Percent/Interestitial",
                                                      "AdLTV_OneDay_Top30Percent/RewardedVideo"}));
    EXPECT_NEAR(engine::PlayerPrefs::GetFloat("userLevelLTV", 0), 0.012, 1e-6) << "the total is stored";
    Run(10);
    EXPECT_NEAR(Total(), 0.012, 1e-6) << "a banner on screen pays its impression once";
  }
}

TEST_F(AdPaid, AMaxBannerIsLeftOutWhileBannerReportingIsOffButARectangleIsNot) {
  Start(1, /*logBanners=*/false);
  Quillora::Instance()->hideBanner();
  Run(0.5);
  ShowBanner();
  EXPECT_EQ(Total(), 0) << "neither the level's banner nor this one";
  EXPECT_TRUE(Has("Quillora: Not logging ADREQUESTS and BannerData to Firebase"));
  ShowRectangle();
  EXPECT_NEAR(Total(), 0.003, 1e-6);
  EXPECT_EQ(Thresholds(), std::vector<std::string>{"AdLTV_OneDay_Top50Percent/MedRect"});
}

}  // namespace
}  // namespace quillora::testing
