// Rewarded videos in the whole app: the completed callback only for a show watched to its end,
// once, after the close; nothing for a show closed early, nor for a reward left over from an
// earlier show; the failed callback and the toast when there is nothing to show; ad removal
// leaving rewarded videos alone; a failed show releasing the app-open pause; failing loads that
// back off without multiplying.

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "platform/Platform.h"
#include "quillora/Quillora.h"
#include "quillora/AdmobRVInter.h"
#include "quillora/RVManager.h"
#include "quillora/SdkSettings.h"
#include "tests/quillora/AppStartFixture.h"

namespace quillora::testing {
namespace {

// "Reward" served by this network (1 MAX, 2 AdMob); no launch ad.
std::string RewardConfig(int network) {
  // Only the network of the "Reward" rewarded video varies; "Default" stays on 1. The number is
  // spliced between two raw strings, so the pieces have to join into valid JSON.
  return R"({"Default": {"Inter": {"Enabled": true, "Network": 1}, "RV": {"Enabled": true, "Network": 1}},
             "Reward": {"Inter": {"Enabled": true, "Network": 1}, "RV": {"Enabled": true, "Network": )" +
         std::to_string(network) + R"(}},
             "OpenAds": {"OpenAd": {"Network": 1, "ShowOnLaunch": false, "ShowOnResume": false}},
             "Configs": {"Config": {"SDK_adTimerInter": 30}}})";
}

// Both callbacks only bump counters held here, so a test can tell paid, failed, neither or twice
// apart. A test that launches more than once has to zero the counters itself, since the fixture
// object outlives each launch.
class Rewarded : public AppStart {
 protected:
  // The default viewer closes an ad by itself after 2 s, and the waits in the tests are measured
  // against that. The 4 s run lets the game reach its main scene and gives the first ad loads time
  // to finish. A failed ASSERT here returns from this helper only, not from the calling test.
  void Start(int network, const std::string& platformJson = R"({"viewer": {"closeAfter": 2}})") {
    Launch(platformJson, RewardConfig(network));
    Run(4);
    ASSERT_EQ(ActiveScene(), "GameScene");
  }
  void Show() {
    Quillora::Instance()->showRewardedVideoAds(Placeholders::Reward, "FreeCoins", [this] { ++completed; },
                                               [this] { ++failed; });
  }
  // Compares the latest toast alone and exactly, letter case included.
  bool Toasted(const std::string& text) const { return app->platform().toast().LastText() == text; }
  int completed = 0;
  int failed = 0;
};

TEST_F(Rewarded, WatchedToTheEndPaysOnceAfterTheCloseOnEitherNetwork) {
  for (int network : {1, 2}) {
    SCOPED_TRACE(network == 1 ? "MAX" : "AdMob");
    completed = failed = 0;
    Start(network);
    Show();
    // The show closes at 2 s: 1.9 s is just short of it, and the further 0.2 s below steps just
    // past it.
    Run(1.9);
    EXPECT_EQ(completed, 0) << "not before the ad has closed";
    EXPECT_TRUE(Quillora::Instance()->getIfOpenAdsArePaused());
    Run(0.2);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(failed, 0);
    EXPECT_TRUE(Has("Quillora: Call sent to Enable Temporary OpenAds Paused")) << "the pause is released";
    // Five more seconds would expose a second payment arriving late.
    Run(5);
    EXPECT_EQ(completed, 1) << "once";
    EXPECT_TRUE(Has("Quillora: HandleRewardedVideoAdClosed event received"));
  }
}

TEST_F(Rewarded, ClosedEarlyOrWithAStrayRewardPaysNothing) {
  for (int network : {1, 2}) {
    SCOPED_TRACE(network == 1 ? "MAX" : "AdMob");
    completed = failed = 0;
    Start(network);
    // A reward left over from an earlier show that stored no callback.
    RVManager::Instance()->rewardedVideoAdisCompleted = true;
    Show();
    Run(1.0);
    // Closes by hand at 1 s, half way to the viewer's own close, so no reward is earned.
    app->platform().viewer().Close();
    Run(1.0);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(failed, 0);
    // The stale flag has to be cleared along the way; left set, it would make this early close, or
    // a later one, look like a watched show.
    EXPECT_FALSE(RVManager::Instance()->rewardedVideoAdisCompleted);
    Run(1.0);
    // The next show, watched to the end, pays its own reward once.
    Show();
    // Half a second beyond the 2 s close. The count goes from 0 to exactly 1, so the stale reward
    // adds nothing.
    Run(2.5);
    EXPECT_EQ(completed, 1);
  }
}

TEST_F(Rewarded, NothingToShowRunsTheFailedCallbackWithTheToast) {
  // Scripts the unit's first three loads to fail, which leaves no ad held when the show is asked
  // for.
  Start(1, R"({"ads": {"max": {"units": {"clearway-max-rewarded": ["fail", "fail", "fail"]}}}})");
  Show();
  // No Run comes between the call and this check: with nothing to show, the failed callback runs
  // inside the call itself.
  EXPECT_EQ(failed, 1);
  EXPECT_EQ(completed, 0);
  EXPECT_TRUE(Toasted("Rewarded Videos are Not Available. Check your internet connection."));
  const std::vector<std::string> events = EventNames();
  EXPECT_NE(std::find(events.begin(), events.end(), "AdFailedToShow"), events.end());
}

TEST_F(Rewarded, RemovedAdsLeaveRewardedVideosAlone) {
  Start(1);
  Quillora::Instance()->removeAds();
  Run(0.1);
  Show();
  Run(2.5);
  EXPECT_EQ(completed, 1);
}

TEST_F(Rewarded, AFailedShowReleasesTheAppOpenPause) {
  Start(2);
  // Another full-screen ad is up: the rewarded show fails on the network's side.
  ASSERT_TRUE(app->platform().viewer().Open("AdMob", "AppOpen", "other", [](bool) {}));
  Show();
  Run(0.1);
  EXPECT_FALSE(Starting("Quillora: HandleRewardedAdFailedToShow event received with message: ").empty());
  EXPECT_TRUE(Has("Quillora: Call sent to Enable Temporary OpenAds Paused")) << "the pause is released";
  app->platform().viewer().Close();
  // Gives the replacement ad time to load, and shows that closing the other ad does not pay the
  // rewarded callback.
  Run(1);
  EXPECT_EQ(completed, 0);
  Show();
  Run(2.5);
  EXPECT_EQ(completed, 1) << "a new ad was loaded after the failed one";
}

TEST_F(Rewarded, OfflineTheDialogSwitchDecidesBetweenTheDialogAndAFailedShow) {
  for (bool dialogOn : {false, true}) {
    SCOPED_TRACE(dialogOn ? "dialog on" : "dialog off");
    completed = failed = 0;
    Start(1, R"({"viewer": {"closeAfter": 2}, "ads": {"max": {"fill": 0}}})");
    // Created after Start because the object belongs to the world of the app just launched.
    engine::GameObject& dialog = app->world().CreateObject("NoInternetDialog");
    dialog.SetActive(false);
    Quillora::Instance()->NoInternetDialog = &dialog;
    SdkSettings::Current().EnableNoInternetCheck = dialogOn;
    app->platform().reachability().SetOnline(false);
    Show();
    Run(0.1);
    EXPECT_EQ(dialog.ActiveSelf(), dialogOn);
    // With the dialog up the game runs at a tenth of its speed; without it the clock is untouched
    // and the failed callback runs instead. The two outcomes exclude each other.
    EXPECT_FLOAT_EQ(app->world().clock().TimeScale(), dialogOn ? 0.1f : 1.0f);
    EXPECT_EQ(failed, dialogOn ? 0 : 1);
    EXPECT_EQ(completed, 0);
    // The two texts differ only in the capitals of "Internet Connection", which is how the test
    // tells which path raised the toast.
    EXPECT_TRUE(Toasted(dialogOn ? "Rewarded Videos are Not Available. Check your Internet Connection."
                                 : "Rewarded Videos are Not Available. Check your internet connection."));
    EXPECT_EQ(Has("Quillora: Internet Dilaog is Disabled, or  user has done an inapp purchase."), !dialogOn);
    const std::vector<std::string> events = EventNames();
    EXPECT_EQ(std::count(events.begin(), events.end(), "NoInternetConnection"), 1);
    Show();
    const std::vector<std::string> later = EventNames();
    EXPECT_EQ(std::count(later.begin(), later.end(), "NoInternetConnection"), 1) << "once a run";
    // The SDK holds a plain pointer to this launch's object, so it is dropped before another
    // launch or the teardown.
    Quillora::Instance()->NoInternetDialog = nullptr;
    app->world().clock().SetTimeScale(1);
  }
}

TEST_F(Rewarded, FailingLoadsBackOffWithOneLoadInFlight) {
  Start(1, R"({"ads": {"max": {"fill": 0}}})");
  // The first five failures span 2.5 + 4.5 + 8.5 + 16.5 = 32 s, so 70 s leaves ample room for
  // them.
  Run(70);
  std::vector<double> loads;
  for (const Line& l : lines) {
    if (l.text == "Quillora: HandleRewardedAdFailedToLoad event received") loads.push_back(l.t);
  }
  // The loop below reads up to loads[4]; fewer entries would be read out of bounds.
  ASSERT_GE(loads.size(), 5u);
  const double expected[] = {2, 4, 8, 16};
  // Gaps run from failure to failure, so each holds the doubling wait plus about 0.5 s for the
  // load itself: 2.5, 4.5, 8.5 and 16.5 s.
  for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(loads[i + 1] - loads[i], expected[i] + 0.5, 0.02) << "retry " << i + 1;
  // Asked again and again while a load is on its way, the network gets one request.
  const size_t before = Count("Quillora: Loading Rewarded Ads.");
  RVManager::Instance()->loadRewardedVideoAds();
  Run(0.1);
  RVManager::Instance()->loadRewardedVideoAds();
  RVManager::Instance()->loadRewardedVideoAds();
  // Each call writes its log line even when it starts no load, so this line counts requests, while
  // the failures below count real loads.
  EXPECT_EQ(Count("Quillora: Loading Rewarded Ads."), before + 3);
  Run(1);
  size_t failures = 0;
  for (const Line& l : lines) failures += l.text == "Quillora: HandleRewardedAdFailedToLoad event received";
  EXPECT_EQ(failures, loads.size() + 1) << "three requests, one load";
}

}  // namespace
}  // namespace quillora::testing

namespace quillora::testing {
namespace {

// Rewarded interstitials served by `network` (2 AdMob, 1 MAX); "Reward" rewarded videos on MAX.
std::string RVInterConfig(int network) {
  return R"({"Default": {"Inter": {"Enabled": true, "Network": 1}, "RV": {"Enabled": true, "Network": 1}},
             "Reward": {"Inter": {"Enabled": true, "Network": 1}, "RV": {"Enabled": true, "Network": 1}},
             "OpenAds": {"OpenAd": {"Network": 2, "ShowOnLaunch": false, "ShowOnResume": false}},
             "RVInters": {"RVInter": {"Enabled": true, "Network": )" +
         std::to_string(network) + R"(}},
             "Configs": {"Config": {"SDK_adTimerInter": 30}}})";
}

// Keeps the counters and toast check of the base, but tests launch through StartWith, because the
// base's Start uses a configuration without an "RVInters" section.
class RewardedInterstitials : public Rewarded {
 protected:
  void StartWith(int network, const std::string& platformJson = R"({"viewer": {"closeAfter": 2}})") {
    Launch(platformJson, RVInterConfig(network));
    Run(4);
    ASSERT_EQ(ActiveScene(), "GameScene");
  }
  void ShowInter() {
    Quillora::Instance()->showRVInter(Placeholders::Reward, "RewardBar", [this] { ++completed; },
                                      [this] { ++failed; });
  }
};

TEST_F(RewardedInterstitials, OnAdmobTheOutcomeRunsOnTheNextFrameAndPaysInWholeUnits) {
  // The revenue has a fraction on purpose: 2.5 has to be logged as 2 USD.
  StartWith(2, R"({"viewer": {"closeAfter": 2}, "ads": {"admob": {"revenue": 2.5}}})");
  ASSERT_TRUE(Quillora::Instance()->isRewardedInterestitialAvailble());
  // Asked to load again while one is held: nothing happens.
  const size_t requests = Count("Quillora: Rewarded interstitial ad loaded with response : Test ad from AdMob (unit "
                                "clearway-admob-rewarded-interstitial)");
  AdmobRVInter::Instance()->loadAdmobRVInter();
  Run(1);
  EXPECT_EQ(Count("Quillora: Rewarded interstitial ad loaded with response : Test ad from AdMob (unit "
                  "clearway-admob-rewarded-interstitial)"),
            requests);
  ShowInter();
  Run(2.1);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(failed, 0);
  EXPECT_TRUE(Has("Quillora: Rewarded interstitial ad paid 2 USD."));
  // Closed early: the failed callback, nothing earned.
  Run(3);
  ASSERT_TRUE(Quillora::Instance()->isRewardedInterestitialAvailble()) << "reloaded after the back-off";
  ShowInter();
  Run(1);
  app->platform().viewer().Close();
  // The outcome is delivered a frame after the close, so the clock has to move before the counters
  // are read.
  Run(0.1);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(failed, 1);
}

TEST_F(RewardedInterstitials, NothingHeldFailsOnTheNextFrameAndReloadsAfterTheBackOff) {
  // The first load fails and the second fills, so the show finds nothing and the reload succeeds.
  StartWith(2, R"({"ads": {"admob": {"units": {"clearway-admob-rewarded-interstitial": ["fail", "fill"]}}}})");
  ShowInter();
  EXPECT_EQ(failed, 0) << "on the next frame";
  EXPECT_EQ(app->platform().toast().LastText(), "Rewarded Videos are Not Available. Check your Internet Connection.");
  Run(0.01);
  EXPECT_EQ(failed, 1);
  // Now 1.91 s after the show, still inside the 2 s wait; the next 0.7 s reaches 2.61 s, enough
  // for the wait and the load.
  Run(1.9);
  EXPECT_FALSE(Quillora::Instance()->isRewardedInterestitialAvailble());
  Run(0.7);
  EXPECT_TRUE(Quillora::Instance()->isRewardedInterestitialAvailble()) << "reloaded 2 s later";
}

TEST_F(RewardedInterstitials, ServedByMaxTheyPlayAsRewardedVideos) {
  StartWith(1);
  ShowInter();
  // The second argument of the call is carried over to the rewarded video path.
  EXPECT_EQ(Quillora::Instance()->RV_subPlaceholder, "RewardBar");
  Run(2.5);
  EXPECT_EQ(completed, 1);
  EXPECT_TRUE(Has("Quillora: HandleRewardedVideoAdClosed event received"));
}

}  // namespace
}  // namespace quillora::testing
