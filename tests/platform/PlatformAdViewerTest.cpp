// The viewer as the platform file scripts it: what the person does with each show (per format,
// by the shows list, in that order of precedence), the rewarded countdown, and the placement.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "tests/platform/PlatformFixture.h"

namespace platform::test {
namespace {

constexpr AdFormat kFullScreenFormats[] = {AdFormat::AppOpen, AdFormat::Interstitial, AdFormat::Rewarded,
                                           AdFormat::RewardedInterstitial};

// The formats that have a countdown and can earn a reward; an ad of another format closes as
// watched without one.
bool IsRewarded(AdFormat format) { return format == AdFormat::Rewarded || format == AdFormat::RewardedInterstitial; }

class PlatformAdViewerTest : public PlatformFixture {
 protected:
  // Makes `unit` ready on `network` at once (the loads answer after 0 s) and clears what was heard.
  void Ready(AdNetwork& network, const std::string& unit, AdFormat format) {
    bool answered = false;
    network.Load(format, unit, [&](std::optional<AdError>) { answered = true; });
    for (int i = 0; i < 10 && !answered; ++i) world.Frame(kStep);
    // An ASSERT in a helper leaves only the helper: the calling test goes on after a unit that is
    // not ready.
    ASSERT_TRUE(network.IsReady(unit)) << unit;
    heard.clear();
  }

  // Leaves out impressions, payments and clicks, so the expected lists here are shorter than a
  // full show's events. A failure carries its message as well as its code.
  ShowListener Recorder() {
    ShowListener l;
    l.opened = [this] { heard.push_back("opened"); };
    l.rewarded = [this] { heard.push_back("rewarded"); };
    l.closed = [this](bool watched) { heard.push_back(watched ? "closed watched" : "closed early"); };
    l.failedToShow = [this](const AdError& e) { heard.push_back("failedToShow " + std::to_string(e.code) + " " + e.message); };
    return l;
  }

  // The text at `path`, or "(none)" when there is no such object.
  std::string TextAt(const std::string& path) {
    engine::GameObject* o = world.Find(path);
    // A missing object and an object without a Text give different answers, so a check for
    // "(none)" passes only if the object is absent.
    if (!o) return "(none)";
    engine::Text* t = o->GetComponent<engine::Text>();
    return t ? t->text : "(no text)";
  }

  std::vector<std::string> heard;
};

// A member of the config object without the outer braces: each test adds those, and a comma if
// other members come before it. With no load latency, Ready() needs only a few frames.
const char* kFastLoads = R"("ads": {"admob": {"loadLatency": 0}, "max": {"loadLatency": 0}})";

TEST_F(PlatformAdViewerTest, EachFormatFollowsItsOwnOutcomeAndLength) {
  struct Case {
    const char* outcome;
    double closedBy;  // seconds after the show; 0: never opens
    bool watched;
  };
  // Each format lasts 3 s instead of the viewer's 8; an early close comes after 0.5 s.
  const Case cases[] = {
      {"watch", 3.0, true},
      {"closeEarly", 0.5, false},
      {"failToDisplay", 0, false},
  };
  for (AdFormat format : kFullScreenFormats) {
    for (const Case& c : cases) {
      const std::string name(AdFormatName(format));
      const std::string label = name + " " + c.outcome;
      Start(std::string(R"({"viewer": {"closeAfter": 8, "formats": {")") + name + R"(": {"closeAfter": 3, "outcome": ")" +
            c.outcome + R"(", "closeEarlyAfter": 0.5}}}, )" + kFastLoads + "}");
      AdNetwork& network = platform->maxNetwork();
      Ready(network, "u", format);
      network.Show(format, "u", Recorder());
      // The viewer is checked before any frame runs: a display that fails never puts the ad up,
      // yet the listener hears of it only once time moves.
      if (c.closedBy == 0) {
        EXPECT_FALSE(platform->viewer().Showing()) << label;
        EXPECT_EQ(world.Find("TestAd"), nullptr) << label << ": nothing opens";
        Run(0.02);
        EXPECT_EQ(heard, std::vector<std::string>{"failedToShow 3 failed to display"}) << label;
        EXPECT_FALSE(network.IsReady("u")) << label << ": the ad that failed to display is spent";
        continue;
      }
      // Stops 0.05 s before the close, and the next run ends 0.05 s after it: 2.95 s and 3.05 s
      // for a watched ad of 3 s.
      Run(c.closedBy - 0.05);
      EXPECT_EQ(heard, std::vector<std::string>{"opened"}) << label << ": still up just before its close";
      Run(0.1);
      std::vector<std::string> expected{"opened"};
      // The reward comes before the close, and only for an ad watched to its end.
      if (c.watched && IsRewarded(format)) expected.push_back("rewarded");
      expected.push_back(c.watched ? "closed watched" : "closed early");
      EXPECT_EQ(heard, expected) << label;
      EXPECT_FALSE(platform->viewer().Showing()) << label;
    }
  }
}

TEST_F(PlatformAdViewerTest, TheShowsListComesFirstThenTheFormatThenWatching) {
  struct Step {
    AdFormat format;
    bool loaded;  // a show of a unit that is not ready fails before the viewer and uses no entry
    std::vector<std::string> heard;  // by 2 s after the show
  };
  const std::vector<std::string> early = {"opened", "closed early"};
  const std::vector<std::string> watched = {"opened", "closed watched"};
  const std::vector<std::string> rewarded = {"opened", "rewarded", "closed watched"};
  const std::vector<std::string> failed = {"failedToShow 3 failed to display"};
  // The first step is not loaded and takes no entry, so step i uses shows[i - 1] for steps 1 to 3.
  // After that the formats' own outcomes apply.
  const Step steps[] = {
      {AdFormat::Rewarded, false, {"failedToShow 1 not ready"}},
      {AdFormat::AppOpen, true, early},           // shows[0]
      {AdFormat::Rewarded, true, failed},         // shows[1], on the other network
      {AdFormat::Interstitial, true, watched},    // shows[2] overrides the format's closeEarly
      {AdFormat::Interstitial, true, early},      // the list is used up: the format's own outcome
      {AdFormat::Rewarded, true, rewarded},       // no outcome of its own: watched
      {AdFormat::RewardedInterstitial, true, failed},
  };
  // Ads last 1.5 s; an early close comes after the default 1 s.
  Start(std::string(R"({"viewer": {"closeAfter": 1.5, "shows": ["closeEarly", "failToDisplay", "watch"],)") +
        R"( "formats": {"Interstitial": {"outcome": "closeEarly"}, "RewardedInterstitial": {"outcome": "failToDisplay"}}}, )" +
        kFastLoads + "}");
  for (size_t i = 0; i < std::size(steps); ++i) {
    const Step& s = steps[i];
    // One step goes through the other network and still takes the next entry: both networks draw
    // on the same list.
    AdNetwork& network = i == 2 ? platform->admobNetwork() : platform->maxNetwork();
    const std::string unit = "u" + std::to_string(i);
    if (s.loaded) Ready(network, unit, s.format);
    // Needed for the step that skips Ready(), which would otherwise do the clearing.
    heard.clear();
    network.Show(s.format, unit, Recorder());
    // Longer than the 1.5 s ads and the 1 s early close, so each ad is gone before the next step
    // shows its own.
    Run(2);
    EXPECT_EQ(heard, s.heard) << "show " << i << " (" << AdFormatName(s.format) << ")";
  }
}

TEST_F(PlatformAdViewerTest, BothClientsHearAFailedDisplayWithItsReason) {
  // One entry for each client's show.
  Start(std::string(R"({"viewer": {"shows": ["failToDisplay", "failToDisplay"]}, )") + kFastLoads + "}");
  std::optional<AdError> admobError;
  std::shared_ptr<AdmobRewardedAd> ad;
  AdmobRewardedAd::Load(platform->admob(), "admob-rv", {},
                        [&](std::shared_ptr<AdmobRewardedAd> a, std::optional<AdError>) { ad = a; });
  Run(0.02);
  ASSERT_TRUE(ad);
  // Both clients' handlers set the same opened flag, so it stays false only if neither ad came up.
  bool earned = false, opened = false;
  ad->OnAdFullScreenContentFailed = [&](const AdError& e) { admobError = e; };
  ad->OnAdFullScreenContentOpened = [&] { opened = true; };
  ad->Show([&] { earned = true; });

  std::optional<MaxErrorInfo> maxError;
  MaxFormatEvents& events = platform->max().Events(AdFormat::Interstitial);
  events.OnAdDisplayFailedEvent = [&](const std::string&, const MaxErrorInfo& e, const MaxAdInfo&) { maxError = e; };
  events.OnAdDisplayedEvent = [&](const std::string&, const MaxAdInfo&) { opened = true; };
  platform->max().LoadAd(AdFormat::Interstitial, "max-inter");
  Run(0.02);
  platform->max().ShowAd(AdFormat::Interstitial, "max-inter", "Level");
  // Gives an opening or a reward that came late the time to be heard.
  Run(10);

  ASSERT_TRUE(admobError && maxError);
  EXPECT_EQ(admobError->code, 3);
  EXPECT_EQ(admobError->message, "failed to display");
  EXPECT_EQ(maxError->code, 3);
  EXPECT_EQ(maxError->message, "failed to display");
  EXPECT_FALSE(opened);
  EXPECT_FALSE(earned);
  EXPECT_FALSE(ad->CanShowAd());
  EXPECT_FALSE(platform->max().IsAdReady(AdFormat::Interstitial, "max-inter"));
}

TEST_F(PlatformAdViewerTest, ARewardedAdCountsDownToItsReward) {
  // 2.5 s long: "3" until 0.5 s, "2" until 1.5 s, "1" until 2.5 s, then earned.
  struct Moment {
    double at;  // seconds after the show
    const char* text;
  };
  // The text rounds the time left up to whole seconds: at 0.4 s there are 2.1 s left and it reads
  // 3, at 0.6 s there are 1.9 s left and it reads 2. The times must rise, since the loop runs only
  // the difference from one to the next.
  const Moment moments[] = {
      {0.0, "Reward in 3 s"}, {0.4, "Reward in 3 s"}, {0.6, "Reward in 2 s"},
      {1.6, "Reward in 1 s"}, {2.45, "Reward in 1 s"}, {2.6, "Reward earned"}, {30, "Reward earned"},
  };
  for (AdFormat format : {AdFormat::Rewarded, AdFormat::RewardedInterstitial}) {
    // In the window the ad stays up until the person closes it.
    Start(std::string(R"({"viewer": {"closeAfter": 2.5}, )") + kFastLoads + "}", /*interactive=*/true);
    Ready(platform->maxNetwork(), "rv", format);
    platform->maxNetwork().Show(format, "rv", Recorder());
    double now = 0;
    for (const Moment& m : moments) {
      Run(m.at - now);
      now = m.at;
      EXPECT_EQ(TextAt("TestAd/Reward"), m.text) << AdFormatName(format) << " at " << m.at;
    }
    EXPECT_NE(world.Find("TestAd/Close"), nullptr) << "the close button stays";
    platform->viewer().Close();
    // No frame runs after Close(), so the close has to be heard within that call.
    EXPECT_EQ(heard, (std::vector<std::string>{"opened", "rewarded", "closed watched"})) << AdFormatName(format);
  }
}

TEST_F(PlatformAdViewerTest, ClosingBeforeTheCountdownEndsGrantsNothing) {
  struct Case {
    const char* how;
    bool interactive;
    const char* outcome;
    double closeAt;  // seconds after the show that the test closes it; 0: the viewer does
    const char* lastText;
  };
  // The ad is 3.5 s long. Closed at 1.2 s it has 2.3 s left and reads 3; at 2.8 s it has 0.7 s
  // left and reads 1. The early close from the file comes at 1.7 s.
  const Case cases[] = {
      {"person closes in the window", true, "watch", 1.2, "Reward in 3 s"},
      {"person closes headless", false, "watch", 2.8, "Reward in 1 s"},
      {"the file closes it early", false, "closeEarly", 0, "Reward in 2 s"},
  };
  for (const Case& c : cases) {
    Start(std::string(R"({"viewer": {"closeAfter": 3.5, "formats": {"Rewarded": {"outcome": ")") + c.outcome +
              R"(", "closeEarlyAfter": 1.7}}}, )" + kFastLoads + "}",
          c.interactive);
    Ready(platform->admobNetwork(), "rv", AdFormat::Rewarded);
    platform->admobNetwork().Show(AdFormat::Rewarded, "rv", Recorder());
    // For the file's own close, stops 0.05 s before it, while the text is still there to read:
    // 1.85 s are left, shown as 2.
    Run(c.closeAt > 0 ? c.closeAt : 1.65);
    EXPECT_EQ(TextAt("TestAd/Reward"), c.lastText) << c.how;
    if (c.closeAt > 0) platform->viewer().Close();
    Run(0.1);
    EXPECT_EQ(heard, (std::vector<std::string>{"opened", "closed early"})) << c.how;
    EXPECT_EQ(world.Find("TestAd"), nullptr) << c.how;
    // Goes past the full 3.5 s, so a reward still waiting on the countdown would show up here.
    Run(5);
    EXPECT_EQ(heard.size(), 2u) << c.how << ": nothing comes after the close";
  }
}

TEST_F(PlatformAdViewerTest, TheAdShowsItsPlacementAndOnlyRewardedOnesCountDown) {
  struct Case {
    AdFormat format;
    const char* placement;
    const char* placementText;
    const char* rewardText;
  };
  // No length is set in this test, so the countdown starts from the viewer's default. The app open
  // ad is shown without a placement and then has no Placement object at all, not an empty text.
  const Case cases[] = {
      {AdFormat::Rewarded, "Reward", "Reward", "Reward in 5 s"},
      {AdFormat::Interstitial, "LevelComplete", "LevelComplete", "(none)"},
      {AdFormat::AppOpen, "", "(none)", "(none)"},
  };
  for (const Case& c : cases) {
    Start(std::string("{") + kFastLoads + "}");
    Ready(platform->maxNetwork(), "u", c.format);
    platform->maxNetwork().Show(c.format, "u", Recorder(), false, c.placement);
    Run(0.02);
    EXPECT_EQ(TextAt("TestAd/Placement"), c.placementText) << AdFormatName(c.format);
    EXPECT_EQ(TextAt("TestAd/Reward"), c.rewardText) << AdFormatName(c.format);
    EXPECT_EQ(platform->viewer().ShowingPlacement(), c.placement);
  }
}

}  // namespace
}  // namespace platform::test
