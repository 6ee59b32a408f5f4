// The device's app services through the SDK in the whole app: the rating prompt's gates, the
// bypass answering the review sheet's real result, the sheet's check before the app-open pause,
// the single-use review information, the no-internet dialog's time scale and retry, a failed
// update start, and the daily reminder replaced at each launch.

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "platform/Platform.h"
#include "quillora/DailyNotification.h"
#include "quillora/GooglePlayReviewManager.h"
#include "quillora/NoInternetDialog.h"
#include "quillora/Quillora.h"
#include "quillora/SdkSettings.h"
#include "tests/quillora/AppStartFixture.h"

namespace quillora::testing {
namespace {

// Runs the complete app on a simulated device and checks how the SDK reacts to what the device's
// services answer. Start() launches with a platform description, lets the level load, then sets
// the review settings the tests rely on. Tests act through the SDK's live instances, advance time
// with Run(), and judge by return values, recorded events and captured console lines. Those lines
// belong to the latest launch only, so a test that launches again starts with an empty record.
// Settings a test needs have to be changed after Start(), because the launch applies its own.
class AppServices : public AppStart {
 protected:
  // A first launch, run until the level is up and the review information has come.
  void Start(const std::string& platformJson = "{}") {
    // A static flag outlives the app object, so it must be cleared before each launch or the new
    // run would look as if its reminder step were already done.
    quillora::DailyNotification::isOnceDone = false;
    Launch(platformJson);
    Run(4);
    // A failed ASSERT leaves only this helper; the calling test carries on, so its later failures
    // may just follow from this one.
    ASSERT_EQ(ActiveScene(), "GameScene");
    // The shipped configuration's values, applied by the remote step, would move the level.
    SdkSettings::Current().EnableInAppReview = true;
    SdkSettings::Current().UserReviewLevelNo = 3;
    // Gives the pause checks a known starting point, whatever the launch did to the flag.
    Sdk().pauseOpenAds = false;
  }
  void GoOffline() { app->platform().reachability().SetOnline(false); }
  Quillora& Sdk() { return *Quillora::Instance(); }
  GooglePlayReviewManager& Review() { return *GooglePlayReviewManager::Instance(); }
  engine::Clock& Clock() { return app->world().clock(); }
};

// Level 4 is refused against the configured 3, and the log shows the pair as 4/3. With the bypass
// off, level 3 opens the SDK's own dialog instead of the system sheet.
TEST_F(AppServices, ThePromptIsDueOnceAtItsLevelAndOpensTheOwnDialog) {
  Start();
  SdkSettings::Current().byPassCutomRateUsDialog = false;
  EXPECT_FALSE(Sdk().ShowRateUsDialog(4));
  EXPECT_TRUE(Has("Quillora: Level Not Matched.Rating Dialog will not be shown.4/3"));
  EXPECT_TRUE(Sdk().ShowRateUsDialog(3));
  EXPECT_TRUE(Sdk().RateUsDialog->ActiveSelf());
  Sdk().setUserReviewValue(1);
  EXPECT_FALSE(Sdk().ShowRateUsDialog(3));
  EXPECT_TRUE(Has("Quillora: Cannot Show Review, Already done by User."));
  // The recorded rating would refuse as well, but the line for the disabled system must still
  // appear, so that gate is not hidden behind the rating.
  SdkSettings::Current().EnableInAppReview = false;
  EXPECT_FALSE(Sdk().ShowRateUsDialog(3));
  EXPECT_TRUE(Has("Quillora: Review System is Disabled."));
}

// The returned value tells the caller whether a sheet was launched, so it may differ between two
// calls with the same level.
TEST_F(AppServices, TheBypassAnswersTheSheetsResultAndTheInformationIsSingleUse) {
  Start();
  SdkSettings::Current().byPassCutomRateUsDialog = true;
  EXPECT_TRUE(Sdk().ShowRateUsDialog(3)) << "the preloaded information launches a sheet";
  Run(3);
  EXPECT_TRUE(Has("Quillora: inAppReviewDialog Showing"));
  // Since the value stays 0, the "already done" gate cannot be what refuses the second prompt
  // below; only the spent information can.
  EXPECT_EQ(Sdk().getUserReviewValue(), 0) << "the bypass never records a rating";
  // A second prompt in the run: the information is spent, no sheet, so the level flow must keep
  // its interstitial.
  EXPECT_FALSE(Sdk().ShowRateUsDialog(3));
  EXPECT_TRUE(Has(
      "Quillora: inAppReviewDialog: Review Manager is Null or _playReviewInfo is Null because it has Failed or "
      "Shown once."));
}

TEST_F(AppServices, ARefusedSheetTakesNoAppOpenPause) {
  Start(R"({"review": {"request": "fail", "requestError": "PlayStoreNotFound"}})");
  EXPECT_TRUE(Has("Quillora: inAppReviewDialog Error While Loading.: PlayStoreNotFound"));
  ASSERT_FALSE(Sdk().getIfOpenAdsArePaused());
  // Called on the review manager directly, so the level and rating gates of the facade play no
  // part.
  EXPECT_FALSE(Review().ShowRateUsDialog());
  EXPECT_FALSE(Sdk().getIfOpenAdsArePaused()) << "nothing launched, so resume ads stay on";
}

// Loading works here and only the launch fails. The call therefore returns true first, and the
// error arrives during the following second: true means started, not shown.
TEST_F(AppServices, ALaunchErrorIsLoggedAndReported) {
  Start(R"({"review": {"launches": ["error"], "launchError": "ReviewFlowFailed"}})");
  ASSERT_TRUE(Review().ShowRateUsDialog());
  Run(1);
  EXPECT_TRUE(Has("Quillora: inAppReviewDialog Error While Showing..: ReviewFlowFailed"));
  const auto names = EventNames();
  EXPECT_NE(std::find(names.begin(), names.end(), "inAppReviewDialogFailed"), names.end());
}

// Each row launches anew, goes offline, is refused twice, then retries once offline and once
// online. The expected end is the scale from before the refusal, unless the scale was changed in
// between.
TEST_F(AppServices, TheNoInternetDialogSlowsWithoutUnpausingAndRestoresOnlyItsOwnScale) {
  struct Case {
    const char* name;
    float before;         // the scale when the gate refuses
    bool changedMeanwhile; // something else sets 1 while the dialog is up
    float afterRetry;
  };
  const Case cases[] = {
      {"running level", 1.0f, false, 1.0f},
      {"paused level stays paused", engine::Clock::kPausedTimeScale, false, engine::Clock::kPausedTimeScale},
      {"a scale set meanwhile is kept", 1.0f, true, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start();
    GoOffline();
    SdkSettings::Current().EnableNoInternetCheck = true;
    Clock().SetTimeScale(c.before);
    EXPECT_FALSE(Sdk().checkForNoInternetDialog());
    // A running level drops from 1 to 0.1, while a scale already below 0.1 is left alone, so the
    // dialog cannot speed up a paused level.
    EXPECT_FLOAT_EQ(Clock().TimeScale(), std::min(c.before, 0.1f));
    // If the second refusal saved the current scale again, it would save 0.1, and the retry would
    // leave the level slow instead of returning to 1.
    EXPECT_FALSE(Sdk().checkForNoInternetDialog()) << "a second refusal keeps the first scale";
    // 0.5 is neither the dialog's 0.1 nor the saved 1, so finding it after the retry shows that
    // the dialog did not touch it.
    if (c.changedMeanwhile) Clock().SetTimeScale(0.5f);
    NoInternetDialog* dialog = Sdk().NoInternetDialog->GetComponent<NoInternetDialog>();
    dialog->retry();
    EXPECT_TRUE(Sdk().NoInternetDialog->ActiveSelf()) << "still offline";
    EXPECT_EQ(app->platform().toast().LastText(), "Please Check Your Internet Connection Before Retrying.");
    app->platform().reachability().SetOnline(true);
    dialog->retry();
    EXPECT_FALSE(Sdk().NoInternetDialog->ActiveSelf());
    EXPECT_FLOAT_EQ(Clock().TimeScale(), c.afterRetry);
    const auto names = EventNames();
    // Two refusals and two retries give one event of each kind.
    EXPECT_EQ(std::count(names.begin(), names.end(), "NoInternetConnection"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "RetryInternetCheck"), 1);
  }
}

// The check is on and the device offline, so the stored purchase alone makes the gate answer true.
TEST_F(AppServices, APurchaserIsNeverHeldOffline) {
  Start();
  GoOffline();
  SdkSettings::Current().EnableNoInternetCheck = true;
  engine::PlayerPrefs::SetInt("OneInappPurchased", 1);
  EXPECT_TRUE(Sdk().checkForNoInternetDialog());
  EXPECT_FALSE(Sdk().NoInternetDialog->ActiveSelf());
  EXPECT_TRUE(Has("Quillora: Internet Dilaog is Disabled, or  user has done an inapp purchase."));
}

// "Finished" follows a successful start, not a successful update: the third row starts, logs it,
// and still ends with an error. The other rows fail at the check or at the start.
TEST_F(AppServices, TheUpdateReportsFinishedOnlyWhenItsStartSucceeded) {
  struct Case {
    const char* platform;
    bool finished;
    const char* last;
  };
  const Case cases[] = {
      {R"({})", false, "Quillora: App Update Failed to Start with Error: UpdateUnavailable"},
      {R"({"appUpdate": {"available": true, "start": "error", "errorCode": "UserDeclined"}})", false,
       "Quillora: App Update Failed to Start with Error: UserDeclined"},
      {R"({"appUpdate": {"available": true, "stalenessDays": 4, "priority": 3, "errorCode": "DownloadNotPresent"}})",
       true, "Quillora: Update Failed with Error: DownloadNotPresent"},
      {R"({"appUpdate": {"info": "error", "errorCode": "ApiNotAvailable"}})", false,
       "Quillora: App Update Check Failed with Error: ApiNotAvailable"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.platform);
    Start(c.platform);
    Run(2);
    EXPECT_EQ(Has("Quillora: App Update Finished."), c.finished);
    EXPECT_TRUE(Has(c.last));
    if (!c.finished) {
      EXPECT_FALSE(Sdk().getIfOpenAdsArePaused()) << "nothing was on screen, so resume ads are not held back";
    }
  }
}

// Both launches share one data folder, so the first reminder is still stored when the second
// launch runs. One pending entry shows it was replaced, and its time is 24 hours after the second
// launch's clock.
TEST_F(AppServices, EachLaunchLeavesOneReminderDueHoursAfterIt) {
  engine::test::TempDir data;
  quillora::DailyNotification::isOnceDone = false;
  Launch("{}", std::nullopt, data.Path());
  Run(1);
  quillora::DailyNotification::isOnceDone = false;  // a new process
  Launch(R"({"clock": {"start": "2026-12-25T10:00:00Z"}})", std::nullopt, data.Path());
  Run(1);
  const auto& pending = app->platform().notifications().Pending();
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_EQ(pending[0].id, 1234);
  EXPECT_EQ(pending[0].title, "Clearway");
  EXPECT_EQ(pending[0].fireTime, *platform::ParseIsoUtc("2026-12-26T10:00:00Z"));
  EXPECT_EQ(pending[0].repeatSeconds, 24 * 3600);
  EXPECT_TRUE(Has("Notification: Scheduled Success."));
}

// A failed cancel does not stop the scheduling that follows it. The second Start() clears the
// lines, so the send failure is looked for in its own launch.
TEST_F(AppServices, NotificationFailuresAreLoggedAndTheRunGoesOn) {
  Start(R"({"notifications": {"fail": "cancel"}})");
  EXPECT_TRUE(Has("Notification: Exception in Scheduling...the system refused to cancel the notifications"));
  EXPECT_TRUE(Has("Notification: Scheduled Success."));
  Start(R"({"notifications": {"fail": "send"}})");
  EXPECT_TRUE(Has("Notification: Exception in Creating...the system refused the notification"));
}

}  // namespace
}  // namespace quillora::testing
