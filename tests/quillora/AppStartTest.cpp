// The start-up of the whole app: session count, consent and its fail-safe, analytics and remote
// configuration with their backup, the ad networks, the launch app-open ad and the switch out of
// the start scene, on a first and a later launch.

#include <algorithm>

#include "engine/math/Random.h"
#include "engine/prefs/PlayerPrefs.h"
#include "quillora/OpenAdsManager.h"
#include "quillora/Quillora.h"
#include "quillora/SdkSettings.h"
#include "tests/quillora/AppStartFixture.h"

namespace quillora::testing {
namespace {

// Launch ads on AdMob from the first session, resume ads too, no gap between interstitials.
const std::string kLaunchAdConfig = AdsConfigWith(
    R"({"Network": 2, "ShowOnLaunch": true, "LaunchOpenAdSessionNumber": 1, "ShowOnResume": true,
        "ResumeOpenAdSessionNumber": 1})",
    R"({"SDK_adTimerInter": 0, "SDKmaxWaitToShowOpenAd": 7})");

// No data directory is passed, so the run begins without saved sessions and the count comes out as
// 1. The first recorded scene and the one left after 12 s are both checked, so the route from
// splash to level is proved and not only its destination. The saved integers are read besides the
// log because the next launch depends on them.
TEST_F(AppStart, FirstLaunchCountsTheSessionAndGoesStraightIntoTheLevel) {
  Launch();
  Run(12);
  EXPECT_EQ(scenes.front(), "Splash");
  EXPECT_EQ(ActiveScene(), "GameScene");
  EXPECT_TRUE(Has("Quillora: User Session No is 1"));
  EXPECT_EQ(engine::PlayerPrefs::GetInt("SDKsessionNumber"), 1);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("FirstTimeGameOpen"), 1);
  // The shipped configuration has no launch ad in the first session: the splash ends 0.1 s after
  // the open-ad network is ready.
  EXPECT_TRUE(Has("Quillora: OpenAdsManager: OpenAds are Disabled because of Session Numbers.") ||
              Has("Quillora: OpenAds are Disabled because of Session Numbers."));
  // The end of this line names the caller that ended the splash. Other tests here expect
  // OnAdFullScreenContentClosed after a launch ad or FailSafeOpenAds when offline, so the name
  // tells which path ran even though the resulting scene is the same.
  EXPECT_TRUE(Has("Quillora: Call sent to Show MainMenu from DelayedLoadMenu"));
  // The level scene initialises the SDK (a first launch never sees the main menu).
  const std::vector<std::string> events = EventNames();
  // The events are counted, not just looked for, because a second initialisation of the SDK would
  // send both of them again.
  EXPECT_EQ(std::count(events.begin(), events.end(), "SDKInfo"), 1);
  EXPECT_EQ(std::count(events.begin(), events.end(), "SDKStartTime"), 1);
  EXPECT_TRUE(Quillora::Instance()->isSDKInitialized());
  // Either spelling of the line is accepted, but the sum must be one, so analytics that became
  // ready twice would fail here.
  EXPECT_EQ(Count("Firebase is ready") + Count("Quillora: Firebase is ready"), 1u);
}

TEST_F(AppStart, LaterLaunchesGoToTheMainMenu) {
  // Both launches get this one directory, which is how the second finds what the first saved. With
  // separate directories each would be a first launch and end in the level.
  engine::test::TempDir data;
  Launch("{}", std::nullopt, data.Path());
  Run(12);
  // The first launch has to get as far as the level before the second begins, otherwise the second
  // scene would say nothing about a later launch.
  ASSERT_EQ(ActiveScene(), "GameScene");
  Launch("{}", std::nullopt, data.Path());
  Run(20);
  EXPECT_EQ(ActiveScene(), "MainMenu");
  EXPECT_TRUE(Has("Quillora: User Session No is 2"));
  EXPECT_EQ(engine::PlayerPrefs::GetInt("SDKsessionNumber"), 2);
}

// The run is split around the life of the ad. After 4 s it is still on screen, and 6 s later its 3
// s are over. The payment arrives while the ad covers the start scene, so it is put in a buffer
// first and taken out after the switch, which the size of 1 shows.
TEST_F(AppStart, LaunchAdShowsBeforeTheSwitchAndItsRevenueWaitsForTheMenu) {
  Launch(R"({"viewer": {"closeAfter": 3}})", kLaunchAdConfig);
  Run(4);
  ASSERT_EQ(ActiveScene(), "Splash") << "the launch ad is up over the start scene";
  EXPECT_TRUE(app->platform().viewer().Showing());
  EXPECT_TRUE(Has("Quillora: Object Added to Buffer"));
  Run(6);
  EXPECT_FALSE(app->platform().viewer().Showing());
  // The close of the ad makes the switch, not a timer. If the splash ended by the maximum wait
  // instead, the level would still appear but this line would not.
  EXPECT_TRUE(Has("Quillora: Call sent to Show MainMenu from OnAdFullScreenContentClosed"));
  EXPECT_TRUE(Has("Quillora: Buffer Data List Size is 1"));
  EXPECT_EQ(ActiveScene(), "GameScene");
  EXPECT_EQ(Quillora::Instance()->Placeholder_OpenAd, Placeholders::Default) << "launch ads report under Default";
}

// MAX answers on a worker thread here, so the same steps as for AdMob have to survive a callback
// that does not arrive on the main thread. The switch has its own caller name on this network,
// HandleAdDidDismissFullScreenContent.
TEST_F(AppStart, ALaunchAdOnMaxReportsItsImpressionAndSwitchesOnClose) {
  Launch(R"({"viewer": {"closeAfter": 2}, "ads": {"max": {"thread": "worker"}}})",
         AdsConfigWith(R"({"Network": 1, "ShowOnLaunch": true, "LaunchOpenAdSessionNumber": 1})"));
  Run(10);
  EXPECT_TRUE(Has("Quillora: OpenAdsManager: Max OpenAd Logic Started."));
  EXPECT_TRUE(Has("Quillora: OpenAdsManager: Displayed app open ad with network: AppLovin"));
  EXPECT_TRUE(Has("Quillora: Call sent to Show MainMenu from HandleAdDidDismissFullScreenContent"));
  EXPECT_TRUE(Has("Quillora: Buffer Entry Max Done"));
  const std::vector<std::string> events = EventNames();
  // The two counts belong together: the launch ad's payment gives one ad_impression, while AdPaid
  // stays at zero because that payment went through the buffer.
  EXPECT_EQ(std::count(events.begin(), events.end(), "ad_impression"), 1);
  EXPECT_EQ(std::count(events.begin(), events.end(), "AdPaid"), 0) << "buffered revenue reaches no analytics event";
  EXPECT_TRUE(app->platform().max().ConsentDeclared());
  EXPECT_TRUE(app->platform().max().HasUserConsent());
  EXPECT_EQ(ActiveScene(), "GameScene");
}

// ConsentDeclared must be true before HasUserConsent means anything: false alone could also mean
// that MAX was never told. Together they show that the refusal was passed on. The launch ad is
// off, so nothing else holds up the start.
TEST_F(AppStart, MaxIsToldWhatTheConsentLibraryAnswered) {
  Launch(R"({"consent": {"formRequired": true, "form": "decline"}})",
         AdsConfigWith(R"({"Network": 1, "ShowOnLaunch": false})"));
  Run(5);
  EXPECT_TRUE(app->platform().max().ConsentDeclared());
  EXPECT_FALSE(app->platform().max().HasUserConsent());
}

TEST_F(AppStart, PlaySeedsTheBoardsPastTheDesignedOnesFromTheClock) {
  // Scripted runs keep their seed; play (no seed) draws a new one each launch.
  auto firstDraw = [](std::optional<uint32_t> seed) {
    game::GameApp::Options options;
    options.seed = seed;
    game::GameApp launch(options);
    // The range is wide, about 1,073,741,824 values, so that two launches with different seeds
    // practically never draw the same number and fail the inequality by chance.
    return engine::Random::Range(0, 1 << 30);
  };
  EXPECT_EQ(firstDraw(5), firstDraw(5));
  EXPECT_NE(firstDraw(std::nullopt), firstDraw(std::nullopt));
}

// The ad needs 8 s to load and kLaunchAdConfig allows 7, so the splash gives up about one second
// before the ad is in. The run goes on to 25 s to leave the late ad ample time to appear if it
// were not dropped.
TEST_F(AppStart, ALaunchAdLaterThanTheMaximumWaitIsDropped) {
  Launch(R"({"ads": {"admob": {"loadLatency": 8}}})", kLaunchAdConfig);
  Run(25);
  const double start = When("Quillora: OpenAdsManager: StartOpenAdLogic Started.");
  const double switched = When("Quillora: OpenAdsManager: Scene Switched after Waiting for Ad. 7S");
  // Both lines must have been logged, at a time of zero or more, before their difference is used.
  // With a start at 1.5 s, for example, the switch must come between 8.48 and 8.52 s.
  ASSERT_GE(start, 0);
  ASSERT_GE(switched, 0);
  EXPECT_NEAR(switched - start, 7.0, 0.02);
  EXPECT_TRUE(Has("Quillora: OpenAdsManager: Timer Over For OpenAd To Show"));
  EXPECT_FALSE(OpenAdsManager::Instance()->TimerOverForOpenAdToShow) << "cleared, so resume ads work later";
  EXPECT_FALSE(app->platform().viewer().Showing());
  EXPECT_EQ(ActiveScene(), "GameScene");
}

// Three seconds are enough because offline the start does not wait for consent or analytics. The
// absent lines matter as much as the present ones: consent never starts, and the open-ad fail-safe
// ends the splash by itself.
TEST_F(AppStart, WithoutNetworkTheSplashEndsAtOnce) {
  Launch(R"({"network": {"online": false}})");
  Run(3);
  EXPECT_FALSE(Has("Quillora: Consent Started."));
  EXPECT_TRUE(Has("Quillora: OpenAdsManager: Fail Safe for OpenAds No Internet."));
  EXPECT_TRUE(Has("Quillora: Call sent to Show MainMenu from FailSafeOpenAds"));
  EXPECT_FALSE(Has("Quillora: Firebase is ready"));
  EXPECT_EQ(ActiveScene(), "GameScene");
}

// One row of the consent table. The texts are string literals, so the pointers stay valid for as
// long as googletest keeps the rows. PrintTo is found through the type's namespace and makes a
// failure print the name instead of raw bytes.
struct ConsentCase {
  const char* name;
  const char* platform;
  // This is compared as the beginning of a line, since some messages go on with text that varies,
  // such as the error.
  const char* expectedLine;
  bool failSafe;
  friend void PrintTo(const ConsentCase& c, std::ostream* os) { *os << c.name; }
};

// TEST_P needs a fixture that is also a parameter source, so this joins the launch helpers of
// AppStart with the consent rows.
class ConsentOutcomes : public AppStart, public ::testing::WithParamInterface<ConsentCase> {};

TEST_P(ConsentOutcomes, EveryOutcomeStartsAnalyticsOnce) {
  Launch(GetParam().platform);
  Run(15);
  EXPECT_NE(Starting(GetParam().expectedLine), "") << GetParam().expectedLine;
  // The comparison works in both directions: a fail-safe that is missing fails the test, and so
  // does one that runs although the answer came in time.
  EXPECT_EQ(Has("Quillora: Consent Fail Safe Applied."), GetParam().failSafe);
  // In the Late row the fail-safe starts analytics at 5 s and the real answer follows at 6 s. The
  // count stays at one only if that answer does not start analytics again.
  EXPECT_EQ(Count("Quillora: Firebase is ready"), 1u);
  EXPECT_EQ(ActiveScene(), "GameScene");
}

// The empty first argument leaves the suite without a prefix, and the lambda names each test after
// its row. Names must therefore stay unique and consist of letters, digits or underscores. Late is
// the only row where the fail-safe and an answer of the library both occur.
INSTANTIATE_TEST_SUITE_P(
    , ConsentOutcomes,
    ::testing::Values(
        ConsentCase{"Ok", R"({})", "Quillora: LoadAndShowConsentFormIfRequired", false},
        ConsentCase{"Error", R"({"consent": {"outcome": "error"}})", "Quillora: Error in OnConsentInfoUpdated ", false},
        ConsentCase{"Never", R"({"consent": {"outcome": "never"}})", "Quillora: Consent Fail Safe Applied.", true},
        ConsentCase{"Late", R"({"consent": {"latency": 6}})", "Quillora: OnConsentInfoUpdated", true},
        ConsentCase{"FormAccepted", R"({"consent": {"formRequired": true, "form": "accept"}})",
                    "Quillora: LoadAndShowConsentFormIfRequired", false},
        ConsentCase{"FormDeclined", R"({"consent": {"formRequired": true, "form": "decline"}})",
                    "Quillora: Consent Not Given. Starting Analytics as the Fail Safe does.", false},
        ConsentCase{"FormError", R"({"consent": {"formRequired": true, "form": "error"}})",
                    "Quillora: LoadAndShowConsentFormIfRequired", false}),
    [](const auto& info) { return std::string(info.param.name); });

// Measured from the start of consent, the fail-safe comes at 5 s and the answer at 6 s. The answer
// is heard, as its log line shows, but no form is loaded any more, because the start has already
// gone on without it.
TEST_F(AppStart, ALateConsentAnswerChangesNothing) {
  Launch(R"({"consent": {"latency": 6}})");
  Run(15);
  const double consent = When("Quillora: Consent Started.");
  EXPECT_NEAR(When("Quillora: Consent Fail Safe Applied.") - consent, 5.0, 0.02);
  EXPECT_GT(When("Quillora: OnConsentInfoUpdated"), When("Quillora: Consent Fail Safe Applied."));
  EXPECT_FALSE(Has("Quillora: LoadAndShowConsentFormIfRequired"));
}

TEST_F(AppStart, ASilentRemoteConfigurationIsBackedUpAfterFiveSeconds) {
  Launch(R"({"remoteConfig": {"outcome": "never"}})");
  Run(15);
  const double ready = When("Quillora: Firebase is ready");
  ASSERT_GE(ready, 0);
  // The margin is 0.2 s, ten times that of the consent test, so a pause of 4.8 to 5.2 s passes.
  EXPECT_NEAR(When("Quillora: Firebase Fail Safe Applied.") - ready, 5.0, 0.2);
  // The caller's name tells the backup from a normal fetch, which reports "Call from Default" in
  // the next test.
  EXPECT_TRUE(Has("Quillora: CanCallStartupScene from Call from Timer Logic"));
  EXPECT_EQ(ActiveScene(), "GameScene");
}

// The run lasts well past the 5 s after which the backup would act, so the absence of its line
// shows that it stood down and not that it was still waiting.
TEST_F(AppStart, RemoteValuesApplyOnceAndTheBackupStandsDown) {
  Launch(R"({"remoteConfig": {"values": {"GoBackAfterLevel": 9}}})");
  Run(15);
  EXPECT_TRUE(Has("Quillora: CanCallStartupScene from Call from Default"));
  EXPECT_FALSE(Has("Quillora: Firebase Fail Safe Applied."));
  EXPECT_NE(Starting("GoBackAfterLevel: 9, "), "");
  EXPECT_NE(Starting("Quillora: FirebaseFetchData RM :Complete: EnableLogs:"), "");
}

// The remote values themselves are well formed and only the text inside AdsConfig cannot be
// parsed. The completion line must still follow, so the bad entry may not end the apply step
// before the startup scene is released.
TEST_F(AppStart, AnInvalidRemoteAdsConfigurationKeepsTheDocumentAndGoesOn) {
  Launch(R"({"remoteConfig": {"values": {"AdsConfig": "{ this is not JSON, and it is longer than fifty characters }"}}})");
  Run(15);
  EXPECT_TRUE(Has("Quillora: CanCallStartupScene from Call from Default")) << "the apply step ran to its end";
  EXPECT_NE(Starting("Quillora: FirebaseFetchData RM :Complete:"), "");
  EXPECT_EQ(ActiveScene(), "GameScene");
}

// Without its dependencies Firebase never becomes ready, so nothing that waits for it may hold the
// splash. The failure goes through the network check instead and releases the startup scene from
// there.
TEST_F(AppStart, MissingAnalyticsDependenciesStillEndTheSplash) {
  Launch(R"({"analytics": {"dependencies": "UnavailableMissing"}})");
  Run(15);
  EXPECT_TRUE(Has("Quillora: Could not resolve all Firebase dependencies: UnavailableMissing"));
  EXPECT_TRUE(Has("Quillora: Network Aavailable.")) << "the failure runs the no-internet check";
  EXPECT_TRUE(Has("Quillora: CanCallStartupScene from Call from Default"));
  EXPECT_FALSE(Has("Quillora: Firebase is ready"));
  EXPECT_EQ(ActiveScene(), "GameScene");
}

// The two launches swap the threads: first analytics answers on the main thread and both ad
// networks on a worker, then the reverse. Each service is thus heard on both sides.
TEST_F(AppStart, AContinuationOnAWorkerThreadRunsLikeOneOnTheMainThread) {
  Launch(R"({"analytics": {"thread": "main"}, "ads": {"max": {"thread": "worker"}, "admob": {"thread": "worker"}}})");
  Run(12);
  // The texts are copied before the next Launch, which begins a new record of lines. Times are
  // left out, so only the wording, number and order of the lines must agree.
  std::vector<std::string> onMain;
  for (const Line& l : lines) onMain.push_back(l.text);
  Launch(R"({"analytics": {"thread": "worker"}, "ads": {"max": {"thread": "main"}, "admob": {"thread": "main"}}})");
  Run(12);
  std::vector<std::string> onWorker;
  for (const Line& l : lines) onWorker.push_back(l.text);
  EXPECT_EQ(onMain, onWorker);
}

TEST_F(AppStart, ShowCallsBeforeInitialisationShowNothingAndNeverQuit) {
  Launch();
  // At 0.05 s the SDK object exists but its initialisation has not run. The assertions below guard
  // that narrow moment, since a later call would test the ordinary path.
  Run(0.05);
  Quillora* q = Quillora::Instance();
  ASSERT_NE(q, nullptr);
  ASSERT_FALSE(q->isSDKInitialized());
  EXPECT_FALSE(q->ShowInterestitial(Placeholders::LevelComplete, "LevelCompleteScreen", nullptr));
  // Both rewarded paths tell their caller there is no ad, as a network without one would.
  int failed = 0, completed = 0;
  q->showRewardedVideoAds(Placeholders::Revive, "ReviveOnAd", [&] { ++completed; }, [&] { ++failed; });
  q->showRVInter(Placeholders::Revive, "ReviveOnAd", [&] { ++completed; }, [&] { ++failed; });
  // No frame runs between the calls and this check, so both failure callbacks have to be called
  // before their show method returns.
  EXPECT_EQ(failed, 2);
  EXPECT_EQ(completed, 0);
  // One refusal comes from the interstitial and two from the rewarded calls, three in all.
  EXPECT_EQ(Count("Quillora: !!!!SDK is not Initialized. Make sure you have called init funtion.!!!"), 3u);
  // A quit might only be requested in a later frame, so one more second passes before it is ruled
  // out.
  Run(1);
  EXPECT_FALSE(app->world().QuitRequested());
}

TEST_F(AppStart, LogsSwitchedOffPrintOneLine) {
  Launch("{}", AdsConfigWith(R"({"Network": 2})", R"({"SDKEnableLogs": false})"));
  Run(12);
  EXPECT_EQ(Count("Quillora: All Logs are Disabled"), 1u);
  EXPECT_FALSE(Has("Quillora: User Session No is 1"));
}

TEST_F(AppStart, AdRemovalLastsForTheInstall) {
  engine::test::TempDir data;
  Launch("{}", kLaunchAdConfig, data.Path());
  Run(12);
  Quillora::Instance()->removeAds();
  // The second call must change nothing: the saved value stays 1 and is not counted up.
  Quillora::Instance()->removeAds();
  Run(0.1);
  EXPECT_TRUE(Quillora::Instance()->areAdsRemoved());
  EXPECT_EQ(engine::PlayerPrefs::GetInt("RemoveAds"), 1);
  // The configuration would show a launch ad from the first session on, so its absence here can
  // only come from the removal saved in the shared directory.
  Launch("{}", kLaunchAdConfig, data.Path());
  Run(12);
  EXPECT_TRUE(Quillora::Instance()->areAdsRemoved());
  EXPECT_TRUE(Has("Quillora: Call sent to Show MainMenu from DelayedLoadMenu")) << "no launch ad";
  EXPECT_EQ(ActiveScene(), "MainMenu");
}

// Resume ads: the first focus event of a run only counts; after that a return to the app shows an
// app-open ad when more than 30 s passed since the last full-screen ad.
TEST_F(AppStart, ResumeAdsKeepTheirGap) {
  Launch(R"({"viewer": {"closeAfter": 2}})",
         AdsConfigWith(R"({"Network": 2, "ShowOnLaunch": false, "ShowOnResume": true, "ResumeOpenAdSessionNumber": 1})",
                       R"({"SDK_adTimerInter": 0})"));
  Run(5);
  ASSERT_EQ(ActiveScene(), "GameScene");
  platform::AppFocus& focus = app->platform().focus();
  focus.Set(true);  // the first one only counts
  EXPECT_FALSE(Has("Quillora: The App is No Longer in Bckground"));
  focus.Set(false);
  focus.Set(true);  // about 5 s after the last ad time: too soon
  Run(0.1);
  EXPECT_NE(Starting("Quillora: OpenAdsManager: Cannot Show Open Ads on State Changed."), "");
  EXPECT_FALSE(app->platform().viewer().Showing());
  // With the 5.1 s before it this makes 32.1 s, just over the 30 s gap, so the next return may
  // show an ad.
  Run(27);
  focus.Set(false);
  focus.Set(true);
  // One second is long enough for the ad to open and shorter than its 2 s on screen, so it is
  // still up when checked.
  Run(1.0);
  EXPECT_TRUE(app->platform().viewer().Showing());
  // Resume ads report under Revive, whereas launch ads report under Default.
  EXPECT_EQ(Quillora::Instance()->Placeholder_OpenAd, Placeholders::Revive);
  EXPECT_EQ(ActiveScene(), "GameScene");
}

TEST_F(AppStart, APausedResumeAdOnlyRestartsTheRelease) {
  Launch("{}", AdsConfigWith(R"({"Network": 2, "ShowOnResume": true, "ResumeOpenAdSessionNumber": 1})",
                             R"({"SDK_adTimerInter": 0})"));
  // Waiting 40 s puts the 30 s gap behind, so the pause is the only thing left that can stop the
  // resume ad.
  Run(40);
  Quillora* q = Quillora::Instance();
  platform::AppFocus& focus = app->platform().focus();
  focus.Set(true);
  q->pauseOpenAdsTemporarily();
  // This starts the 15 s countdown to the release. The focus gain 10 s later starts it anew, so at
  // 20 s, when the first countdown would be over, the ads are still paused. At 26 s the restarted
  // one has run 16 s and has released them.
  q->enableOpenAdsWhichWereTemporarilyPaused();
  Run(10);
  focus.Set(false);
  focus.Set(true);
  EXPECT_TRUE(Has("Quillora: Cannot Show Open Ads because they are Temporarily Disabled."));
  Run(10);
  EXPECT_TRUE(q->isOpenAdsPaused()) << "the focus gain restarted the 15 s countdown";
  Run(6);
  EXPECT_FALSE(q->isOpenAdsPaused());
  EXPECT_FALSE(app->platform().viewer().Showing());
}

}  // namespace
}  // namespace quillora::testing
