// Interstitials in the whole app: the pacing test at exactly the gap and just past it, the
// session threshold, the network a placement names, double ads, ad removal, a show with nothing
// loaded, the back-off of failing loads (which must not multiply), a held ad that cannot be shown,
// and the ad-break timer.

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "engine/time/WallClock.h"
#include "platform/Platform.h"
#include "quillora/InterestitialsManager.h"
#include "quillora/Quillora.h"
#include "quillora/SdkSettings.h"
#include "tests/quillora/AppStartFixture.h"

namespace quillora::testing {
namespace {

// An ads configuration whose "Menu" placement has this interstitial block; no launch ad. The
// app-open ads are on MAX: a placement asking for double ads ends the configuration's scan
// before the app-open block, so only the networks named before it are started.
std::string InterConfig(const std::string& menuInter, const std::string& config = R"({"SDK_adTimerInter": 30})") {
  return R"({"Default": {"Inter": {"Enabled": true, "Network": 1}, "RV": {"Enabled": true, "Network": 1}},
             "Menu": {"Inter": )" +
         menuInter + R"(, "RV": {"Enabled": true, "Network": 1}},
             "OpenAds": {"OpenAd": {"Network": 1, "ShowOnLaunch": false, "ShowOnResume": false}},
             "Configs": {"Config": )" +
         config + "}}";
}

class Interstitials : public AppStart {
 protected:
  // A first launch, run until the level is up and the first loads have answered.
  void Start(const std::string& adsConfig, const std::string& platformJson = R"({"viewer": {"closeAfter": 2}})") {
    Launch(platformJson, adsConfig);
    Run(4);
    ASSERT_EQ(ActiveScene(), "GameScene");
  }
  Quillora& Sdk() { return *Quillora::Instance(); }
  bool Show(bool* closed = nullptr) {
    return Sdk().ShowInterestitial(Placeholders::Menu, "Pause", [closed] {
      if (closed) *closed = true;
    });
  }
  // The last full-screen ad was this long ago.
  void LastAdAgo(double seconds) {
    Sdk().lastAdShownTime =
        engine::WallClock::Now() - std::chrono::duration_cast<engine::WallClock::TimePoint::duration>(
                                       std::chrono::duration<double>(seconds));
  }
  std::vector<double> Times(const std::string& text) const {
    std::vector<double> t;
    for (const Line& l : lines) {
      if (l.text == text) t.push_back(l.t);
    }
    return t;
  }
};

TEST_F(Interstitials, PacingRefusesAtExactlyTheGapAndShowsJustPastIt) {
  Start(InterConfig(R"({"Enabled": true, "Network": 2})"));
  LastAdAgo(30.0);
  EXPECT_FALSE(Show());
  EXPECT_TRUE(Has("Quillora: LastAdShow Time: 30/30 So Returning: False"));
  EXPECT_TRUE(Has("Quillora: Cannot Show Ads because of time."));
  LastAdAgo(30.5);
  EXPECT_TRUE(Show());
  EXPECT_TRUE(Has("Quillora: LastAdShow Time: 30.5/30 So Returning: True"));
  Run(0.1);
  EXPECT_TRUE(app->platform().viewer().Showing());
  EXPECT_EQ(app->platform().viewer().ShowingNetwork(), "AdMob");
}

TEST_F(Interstitials, TheSessionThresholdAndTheDisabledSwitchRefuseWithTheirReason) {
  Start(InterConfig(R"({"Enabled": true, "Network": 1, "StartFromSession": 3})"));
  EXPECT_FALSE(Show());
  EXPECT_TRUE(Has("Quillora: Inters Cannot be Shown Due to Session Number. 3/1"));
  Start(InterConfig(R"({"Enabled": false, "Network": 1})"));
  EXPECT_FALSE(Show());
  EXPECT_TRUE(Has("Quillora: Inter are Disabled from Json for Placeholder: Menu"));
}

TEST_F(Interstitials, AMaxAdClosesIntoTheCallbackAndTheNextLoad) {
  Start(InterConfig(R"({"Enabled": true, "Network": 1})"));
  bool closed = false;
  ASSERT_TRUE(Show(&closed));
  Run(0.1);
  EXPECT_EQ(app->platform().viewer().ShowingNetwork(), "MAX");
  EXPECT_TRUE(Sdk().getIfOpenAdsArePaused()) << "no app-open ad over an interstitial";
  Run(2.5);
  EXPECT_TRUE(closed);
  EXPECT_TRUE(Has("Quillora: InterHandleAdClosed event received"));
  EXPECT_TRUE(Has("Quillora: No Double Ads Enabled.Menu"));
  EXPECT_EQ(Count("Quillora: Call Sent to Load Max Inter 1"), 2u) << "the first load and the one after the close";
  // The close restarted the pacing clock.
  EXPECT_FALSE(Show());
  EXPECT_TRUE(Has("Quillora: Cannot Show Ads because of time."));
}

TEST_F(Interstitials, DoubleAdsFollowTheFirstAtOnceAndNetworkThreeSkipsThePacing) {
  Start(InterConfig(R"({"Enabled": true, "Network": 1, "DoubleAds": true})"));
  ASSERT_TRUE(Show());
  Run(2.5);
  EXPECT_TRUE(Has("Quillora: Showing Double Ads. For Menu"));
  EXPECT_TRUE(Has("Quillora: Showing D Ad or Showing MID 3"));
  EXPECT_EQ(app->platform().viewer().ShowingUnit(), Sdk().ApplovoinInterestitialUnitIDWithoutAdmob);

  Start(InterConfig(R"({"Enabled": true, "Network": 3})"));
  LastAdAgo(1.0);
  EXPECT_TRUE(Show()) << "the second unit is shown without the pacing test";
  EXPECT_FALSE(Has("Quillora: Cannot Show Ads because of time."));
}

TEST_F(Interstitials, RemovedAdsRunTheCallbackAtOnceAndLoadNothing) {
  Start(InterConfig(R"({"Enabled": true, "Network": 1})"));
  Sdk().removeAds();
  Run(0.1);
  bool closed = false;
  EXPECT_FALSE(Show(&closed));
  EXPECT_TRUE(closed);
  EXPECT_TRUE(Has("Quillora: No Ads to Display, they are removed."));
  InterestitialsManager::Instance()->loadInterestitials();
  EXPECT_TRUE(Has("Quillora: Ads Are Removed."));
}

TEST_F(Interstitials, AnAdmobShowWithNothingHeldReportsItAndLoads) {
  Start(InterConfig(R"({"Enabled": true, "Network": 2})"),
        R"({"ads": {"admob": {"units": {"clearway-admob-interstitial": ["fail"]}}}})");
  EXPECT_FALSE(Show());
  EXPECT_TRUE(Has("Quillora: Admob Inter Ad Failed to Show. is Null ? True or CanShowAd False"));
  const std::vector<std::string> events = EventNames();
  EXPECT_NE(std::find(events.begin(), events.end(), "AdFailedToShow"), events.end());
  EXPECT_EQ(Count("Quillora: Call Sent to Load Admob Inter 1"), 2u);
  Run(1);
  EXPECT_TRUE(Has("Quillora: AdmobInterHandleAdLoaded event received")) << "the second load fills";
}

TEST_F(Interstitials, AHeldAdmobAdThatCannotBeShownIsReplaced) {
  Start(InterConfig(R"({"Enabled": true, "Network": 2})"));
  InterestitialsManager& m = *InterestitialsManager::Instance();
  ASSERT_TRUE(m.AdmobInterestitialAd);
  // Another full-screen ad is up: this show fails on the network's side.
  ASSERT_TRUE(app->platform().viewer().Open("AdMob", "AppOpen", "other", [](bool) {}));
  EXPECT_TRUE(Show());
  Run(0.1);
  EXPECT_FALSE(Starting("Quillora: AdmobInterHandleAdFailedToShowAd event received with error: ").empty());
  app->platform().viewer().Close();
  Run(1);
  ASSERT_TRUE(m.AdmobInterestitialAd) << "a new interstitial was loaded";
  EXPECT_TRUE(m.AdmobInterestitialAd->CanShowAd());
  EXPECT_TRUE(Show());
}

TEST_F(Interstitials, FailingMaxLoadsBackOffAndNeverMultiply) {
  // Every MAX interstitial load fails, on both units (double ads are on).
  Start(InterConfig(R"({"Enabled": true, "Network": 1, "DoubleAds": true})"),
        R"({"ads": {"max": {"fill": 0}}})");
  Run(260);
  const std::vector<double> loads = Times("Quillora: Call Sent to Load Max Inter 1");
  ASSERT_GE(loads.size(), 8u);
  // Each retry waits for the back-off; a second failure while one waits schedules nothing more.
  const double expected[] = {2, 4, 8, 16, 32, 64, 64};
  for (size_t i = 0; i < 7; ++i) EXPECT_NEAR(loads[i + 1] - loads[i], expected[i] + 0.5, 0.02) << "retry " << i + 1;
  EXPECT_EQ(Times("Quillora: Call Sent to Load Max Inter 2").size(), loads.size())
      << "the second unit is retried with the first, not in a chain of its own";
  // A failed show asks for loads too, but a unit already loading is left alone.
  const size_t before = Count("Quillora: Call Sent to Load Max Inter 1");
  InterestitialsManager::Instance()->loadInterestitials();
  InterestitialsManager::Instance()->loadInterestitials();
  EXPECT_EQ(Count("Quillora: Call Sent to Load Max Inter 1"), before + 1);
}

TEST_F(Interstitials, ASecondAdBreakReplacesTheFirstAndStopStopsIt) {
  Start(InterConfig(R"({"Enabled": true, "Network": 1})",
                    R"({"SDK_adTimerInter": 30, "SDKEnableAdBreak": true, "SDKAdBreakTimer": 10})"));
  Sdk().stopAdBreakLogic();
  EXPECT_TRUE(Has("Quillora: AdBreak Coroutine is Null so there is nothing to Stop."));
  int first = 0, second = 0;
  Sdk().setAdBreakCallBack([&first] { ++first; }, false);
  Run(5);
  Sdk().setAdBreakCallBack([&second] { ++second; }, false);
  Run(31);
  EXPECT_EQ(first, 0) << "the first timer was stopped";
  EXPECT_EQ(second, 3);
  EXPECT_TRUE(Has("Quillora: AdBreak Timer Restarted."));
  Sdk().stopAdBreakLogic();
  Run(20);
  EXPECT_EQ(second, 3);
  EXPECT_TRUE(Has("Quillora: AdBreak Coroutine Stopped."));
}

}  // namespace
}  // namespace quillora::testing
