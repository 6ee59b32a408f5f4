// The simulated ad networks: initialisation, loads that fill by script then by a seeded rate, the
// threads callbacks arrive on, and a shown ad from open to close in the viewer.

#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "tests/platform/PlatformFixture.h"

namespace platform::test {
namespace {

// Time moves only when a test steps it, through Run() or world.Frame(), so each test makes its
// calls, runs some seconds and then looks at what arrived.
class PlatformAdNetworkTest : public PlatformFixture {
 protected:
  // Loads `unit` on `network` and steps until it answered; true when it filled.
  bool LoadNow(AdNetwork& network, const std::string& unit, AdFormat format = AdFormat::AppOpen) {
    // The outer optional says whether an answer came, the inner one holds the error. A fill is
    // therefore an outer value with nothing inside.
    std::optional<std::optional<AdError>> answer;
    network.Load(format, unit, [&](std::optional<AdError> e) { answer = e; });
    // The frame limit turns a load that never answers into a failed check instead of an endless
    // loop.
    for (int i = 0; i < 2000 && !answer; ++i) world.Frame(kStep);
    EXPECT_TRUE(answer) << unit << " never answered";
    return answer && !*answer;
  }

  // A listener that writes down each event it hears.
  ShowListener Recorder() {
    ShowListener l;
    l.opened = [this] { heard.push_back("opened"); };
    l.impression = [this] { heard.push_back("impression"); };
    // to_string writes six decimals, and the first six characters are kept: 0.0015 becomes
    // "0.001500" and then "0.0015".
    l.paid = [this](double revenue) { heard.push_back("paid " + std::to_string(revenue).substr(0, 6)); };
    l.clicked = [this] { heard.push_back("clicked"); };
    l.rewarded = [this] { heard.push_back("rewarded"); };
    l.closed = [this](bool watched) { heard.push_back(watched ? "closed watched" : "closed early"); };
    l.failedToShow = [this](const AdError& e) { heard.push_back("failedToShow " + std::to_string(e.code)); };
    return l;
  }

  // Filled by the listeners from Recorder(), which hold this fixture's address. It is not emptied
  // between shows, so a test with several clears it itself.
  std::vector<std::string> heard;
};

TEST_F(PlatformAdNetworkTest, InitialisesAfterItsLatencyOrNever) {
  // A latency of null means the network never comes up, which the 30 s at the end check for MAX.
  Start(R"({"ads": {"admob": {"initLatency": 0.3}, "max": {"initLatency": null}}})");
  int admobDone = 0, maxDone = 0;
  platform->admob().Initialize([&](AdmobInitializationStatus) { ++admobDone; });
  platform->max().OnSdkInitializedEvent = [&](const MaxSdkConfiguration&) { ++maxDone; };
  platform->max().InitializeSdk();
  // 0.25 s and then 0.1 s more fall on either side of the 0.3 s latency.
  Run(0.25);
  EXPECT_EQ(admobDone, 0);
  EXPECT_FALSE(platform->admob().Initialized());
  Run(0.1);
  EXPECT_EQ(admobDone, 1);
  EXPECT_TRUE(platform->admob().Initialized());
  // A call after the network is up is answered too.
  platform->admob().Initialize([&](AdmobInitializationStatus) { ++admobDone; });
  Run(0.01);
  EXPECT_EQ(admobDone, 2);
  Run(30);
  EXPECT_EQ(maxDone, 0);
  EXPECT_FALSE(platform->max().IsInitialized());
}

TEST_F(PlatformAdNetworkTest, ALoadAnswersAfterItsLatencyAndLoadsAgainOnlyOnceUsed) {
  Start(R"({"ads": {"max": {"loadLatency": 0.5, "units": {"u": ["fill", "fail"]}}}})");
  AdNetwork& max = platform->maxNetwork();
  int answers = 0;
  // Fills count 1 and failures 100, so the sum tells them apart: 2 is two fills, 101 would be one
  // of each.
  max.Load(AdFormat::Interstitial, "u", [&](std::optional<AdError> e) { answers += e ? 100 : 1; });
  max.Load(AdFormat::Interstitial, "u", [&](std::optional<AdError> e) { answers += e ? 100 : 1; });
  Run(0.45);
  EXPECT_EQ(answers, 0);
  EXPECT_FALSE(max.IsReady("u"));
  Run(0.1);
  EXPECT_EQ(answers, 2) << "the load in flight answers both calls";
  EXPECT_TRUE(max.IsReady("u"));
  // While ready, a load answers "loaded" again and does not use up the script's "fail".
  EXPECT_TRUE(LoadNow(max, "u", AdFormat::Interstitial));
  // Takes the ready ad away, so the next load needs a new answer and gets the script's second one,
  // "fail".
  max.Discard("u");
  EXPECT_FALSE(LoadNow(max, "u", AdFormat::Interstitial));
}

TEST_F(PlatformAdNetworkTest, ScriptedAnswersComeFirstThenTheSeededRateReplaysExactly) {
  // The argument is spliced into the middle of the JSON: it sets "fill" inside the admob block,
  // closes that block and "ads", and adds "seed" at the top level. Each call starts the platform
  // again, so the script and the random sequence begin anew.
  auto answers = [this](const std::string& seedAndFill) {
    Start(R"({"ads": {"admob": {"loadLatency": 0.1, "units": {"u": ["fail", "fill", "fail"]}, )" + seedAndFill + "}");
    std::string out;
    // 24 loads: the first three are answered by the script, the other 21 by the seeded rate.
    for (int i = 0; i < 24; ++i) {
      const bool filled = LoadNow(platform->admobNetwork(), "u");
      out += filled ? '1' : '0';
      // Without this the unit would stay ready after a fill, and the next load would answer
      // "loaded" without drawing a new result.
      platform->admobNetwork().Discard("u");
    }
    return out;
  };
  const std::string a = answers(R"("fill": 0.5}}, "seed": 7)");
  EXPECT_EQ(a.substr(0, 3), "010");
  EXPECT_EQ(answers(R"("fill": 0.5}}, "seed": 7)"), a);
  // The scripted start is the same for both seeds, so the difference has to come from the 21 drawn
  // answers.
  EXPECT_NE(answers(R"("fill": 0.5}}, "seed": 8)"), a);
  // Rates of 0 and 1 leave nothing to chance, so the full string can be written down: the script's
  // "010" and then 21 equal digits.
  EXPECT_EQ(answers(R"("fill": 0}}, "seed": 7)"), "010" + std::string(21, '0'));
  EXPECT_EQ(answers(R"("fill": 1}}, "seed": 7)"), "010" + std::string(21, '1'));
}

TEST_F(PlatformAdNetworkTest, CallbacksArriveOnTheThreadTheFileNames) {
  Start(R"({"ads": {"admob": {"thread": "worker"}, "max": {"thread": "worker"}}})");
  const std::thread::id main = std::this_thread::get_id();
  // Empty until the event arrives, so the ASSERTs can tell an event that never came from one on
  // the wrong thread.
  std::optional<std::thread::id> maxLoaded, maxPaid, admobLoaded, admobPaid;
  MaxFormatEvents& events = platform->max().Events(AdFormat::AppOpen);
  events.OnAdLoadedEvent = [&](const std::string&, const MaxAdInfo&) { maxLoaded = std::this_thread::get_id(); };
  events.OnAdRevenuePaidEvent = [&](const std::string&, const MaxAdInfo&) { maxPaid = std::this_thread::get_id(); };
  platform->max().LoadAd(AdFormat::AppOpen, "max-open");
  Run(1);
  platform->max().ShowAd(AdFormat::AppOpen, "max-open");
  // Long enough for the MAX ad to close by its timer. The AdMob ad shown below needs the viewer
  // free, as only one full-screen ad is up at a time across both networks.
  Run(6);
  ASSERT_TRUE(maxLoaded && maxPaid);
  EXPECT_NE(*maxLoaded, main);
  EXPECT_NE(*maxPaid, main);

  // The AdMob client's switch brings its events to the main thread whatever the network does.
  platform->admob().SetRaiseAdEventsOnMainThread(true);
  std::shared_ptr<AdmobAppOpenAd> ad;
  AdmobAppOpenAd::Load(platform->admob(), "admob-open", {}, [&](std::shared_ptr<AdmobAppOpenAd> a, std::optional<AdError>) {
    admobLoaded = std::this_thread::get_id();
    ad = a;
  });
  Run(1);
  ASSERT_TRUE(ad);
  ad->OnAdPaid = [&](const AdValue&) { admobPaid = std::this_thread::get_id(); };
  ad->Show();
  Run(1);
  ASSERT_TRUE(admobLoaded && admobPaid);
  EXPECT_EQ(*admobLoaded, main);
  EXPECT_EQ(*admobPaid, main);
}

TEST_F(PlatformAdNetworkTest, AShownAppOpenAdReportsEachStepInOrder) {
  Start(R"({"ads": {"admob": {"revenue": 0.0125, "currency": "EUR"}}, "viewer": {"closeAfter": 5}})");
  std::shared_ptr<AdmobAppOpenAd> ad;
  AdmobAppOpenAd::Load(platform->admob(), "clearway-admob-app-open", {},
                       [&](std::shared_ptr<AdmobAppOpenAd> a, std::optional<AdError>) { ad = a; });
  Run(1);
  ASSERT_TRUE(ad);
  EXPECT_TRUE(ad->CanShowAd());
  EXPECT_EQ(ad->ResponseDescription(), "Test ad from AdMob (unit clearway-admob-app-open)");
  ad->OnAdFullScreenContentOpened = [&] { heard.push_back("opened"); };
  ad->OnAdImpressionRecorded = [&] { heard.push_back("impression"); };
  // The client reports revenue in millionths: 0.0125 arrives as 12500.
  ad->OnAdPaid = [&](const AdValue& v) {
    heard.push_back("paid " + std::to_string(v.valueMicros) + " " + v.currencyCode);
  };
  ad->OnAdFullScreenContentClosed = [&] { heard.push_back("closed"); };
  // Drops the lines written by the load, so that only those of the show are compared.
  observer.lines.clear();
  ad->Show();
  // The app lets go of the ad while it is on screen; its events still come.
  std::weak_ptr<AdmobAppOpenAd> weak = ad;
  ad.reset();
  EXPECT_TRUE(heard.empty()) << "a show never answers from inside the call";
  // 4.9 s and then 0.2 s more fall on either side of the 5 s close.
  Run(4.9);
  EXPECT_EQ(heard, (std::vector<std::string>{"opened", "impression", "paid 12500 EUR"}));
  Run(0.2);
  EXPECT_EQ(heard, (std::vector<std::string>{"opened", "impression", "paid 12500 EUR", "closed"}));
  const std::string u = "AdMob AppOpen clearway-admob-app-open ";
  // The observer's list begins with the call itself, as "show", and has no line for the
  // impression.
  EXPECT_EQ(observer.lines, (std::vector<std::string>{u + "show", u + "shown", u + "paid", u + "closed"}));
  EXPECT_TRUE(weak.expired()) << "the ad is released after its last event";
}

TEST_F(PlatformAdNetworkTest, TheViewerClosesByTimerByCloseOrByItsButton) {
  struct Case {
    const char* how;
    bool interactive;
    double before;  // seconds shown before the close
    // Null when the test does nothing and the viewer is left to itself. A plain function pointer,
    // so the lambdas given here cannot capture.
    void (*close)(Platform&, engine::World&);
    std::vector<std::string> heard;
  };
  const std::vector<std::string> open = {"opened", "impression", "paid 0.0015"};
  auto with = [&](std::vector<std::string> tail) {
    std::vector<std::string> all = open;
    all.insert(all.end(), tail.begin(), tail.end());
    return all;
  };
  // Takes both parameters to fit Case::close, though it uses only the world. It returns void,
  // which ASSERT_NE needs.
  auto clickClose = [](Platform&, engine::World& w) {
    engine::GameObject* button = w.Find("TestAd/Close");
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->GetComponent<engine::Button>()->Click());
  };
  // The ad is 5 s long, so 1 s is early and 6 s is past its end. Headless, the timer closes it; in
  // the window it waits for the person, even for 60 s. The reward depends on the length having
  // passed, not on which way the ad was closed.
  const Case cases[] = {
      {"headless timer", false, 6.0, nullptr, with({"rewarded", "closed watched"})},
      {"Close() early", false, 1.0, [](Platform& p, engine::World&) { p.viewer().Close(); }, with({"closed early"})},
      {"button early", false, 1.0, clickClose, with({"closed early"})},
      {"window, button early", true, 1.0, clickClose, with({"closed early"})},
      {"window, button after the ad's length", true, 6.0, clickClose, with({"rewarded", "closed watched"})},
      {"window, never closed", true, 60.0, nullptr, open},
  };
  for (const Case& c : cases) {
    heard.clear();
    Start(R"({"viewer": {"closeAfter": 5}})", c.interactive);
    ASSERT_TRUE(LoadNow(platform->maxNetwork(), "rv", AdFormat::Rewarded));
    platform->maxNetwork().Show(AdFormat::Rewarded, "rv", Recorder());
    Run(0.01);
    ASSERT_TRUE(platform->viewer().Showing()) << c.how;
    engine::GameObject* title = world.Find("TestAd/Title");
    ASSERT_NE(title, nullptr) << c.how;
    EXPECT_EQ(title->GetComponent<engine::Text>()->text, "Test ad");
    EXPECT_EQ(world.Find("TestAd/Network")->GetComponent<engine::Text>()->text, "MAX");
    EXPECT_EQ(world.Find("TestAd/Format")->GetComponent<engine::Text>()->text, "Rewarded");
    Run(c.before);
    if (c.close) c.close(*platform, world);
    Run(0.01);
    EXPECT_EQ(heard, c.heard) << c.how;
    // An ad that stays open is heard three times, so a longer list means that it closed. The
    // viewer and the TestAd object must agree with that.
    const bool closed = c.heard.size() > open.size();
    EXPECT_EQ(platform->viewer().Showing(), !closed) << c.how;
    EXPECT_EQ(world.Find("TestAd") == nullptr, closed) << c.how;
  }
}

TEST_F(PlatformAdNetworkTest, AShowThatCannotHappenFailsOnTheNextPump) {
  Start();
  AdNetwork& admob = platform->admobNetwork();
  admob.Show(AdFormat::Interstitial, "not-loaded", Recorder());
  EXPECT_TRUE(heard.empty());
  Run(0.01);
  // Code 1 is a unit with no ad ready; code 2, further down, is a show while another ad is up.
  EXPECT_EQ(heard, std::vector<std::string>{"failedToShow 1"});

  // One full-screen ad at a time, across both networks.
  ASSERT_TRUE(LoadNow(admob, "a"));
  ASSERT_TRUE(LoadNow(platform->maxNetwork(), "b"));
  heard.clear();
  observer.lines.clear();
  // Shown with an empty listener, so heard holds only the events of "b".
  admob.Show(AdFormat::AppOpen, "a", {});
  platform->maxNetwork().Show(AdFormat::AppOpen, "b", Recorder());
  Run(0.01);
  EXPECT_EQ(heard, std::vector<std::string>{"failedToShow 2"});
  EXPECT_TRUE(platform->maxNetwork().IsReady("b")) << "a failed show does not use the ad up";
  // Both "show" lines come first because the calls only queue their outcome. The next pump then
  // handles them in call order.
  EXPECT_EQ(observer.lines, (std::vector<std::string>{"AdMob AppOpen a show", "MAX AppOpen b show",
                                                      "AdMob AppOpen a shown", "AdMob AppOpen a paid",
                                                      "MAX AppOpen b failedToShow"}));
}

TEST_F(PlatformAdNetworkTest, AnAdObjectShowsOnceAndNotAfterDestroy) {
  Start();
  std::vector<std::shared_ptr<AdmobAppOpenAd>> ads;
  // The callback adds to ads during Run(), so the time has to pass before ads.back() is read.
  auto load = [&] {
    AdmobAppOpenAd::Load(platform->admob(), "u", {},
                         [&](std::shared_ptr<AdmobAppOpenAd> a, std::optional<AdError>) { ads.push_back(a); });
    Run(1);
    return ads.back();
  };
  std::shared_ptr<AdmobAppOpenAd> first = load();
  first->Destroy();
  EXPECT_FALSE(first->CanShowAd());
  EXPECT_FALSE(platform->admobNetwork().IsReady("u")) << "a destroyed ad gives its fill back";
  std::optional<int> failed;
  first->OnAdFullScreenContentFailed = [&](const AdError& e) { failed = e.code; };
  first->Show();
  Run(0.01);
  EXPECT_EQ(failed, 4);

  // Loads the same unit again, which works because Destroy() gave the first fill back.
  std::shared_ptr<AdmobAppOpenAd> second = load();
  second->Show();
  EXPECT_FALSE(second->CanShowAd());
  // Lets the second ad close by its timer, so that the repeated show finds the viewer free and
  // fails with 4, for the used-up object, and not with 2.
  Run(6);
  failed.reset();
  second->OnAdFullScreenContentFailed = [&](const AdError& e) { failed = e.code; };
  second->Show();
  Run(0.01);
  EXPECT_EQ(failed, 4);
}

TEST_F(PlatformAdNetworkTest, MaxReportsItsOwnAdInfoAndClicks) {
  Start(R"({"ads": {"max": {"revenue": 0.004}}})");
  std::vector<MaxAdInfo> infos;
  MaxFormatEvents& events = platform->max().Events(AdFormat::AppOpen);
  events.OnAdRevenuePaidEvent = [&](const std::string&, const MaxAdInfo& i) { infos.push_back(i); };
  events.OnAdClickedEvent = [&](const std::string&, const MaxAdInfo& i) { infos.push_back(i); };
  platform->max().LoadAd(AdFormat::AppOpen, "m");
  Run(1);
  EXPECT_TRUE(platform->max().IsAdReady(AdFormat::AppOpen, "m"));
  platform->max().ShowAd(AdFormat::AppOpen, "m", "Launch");
  // Brings the paid event, which becomes infos[0]; the click below adds infos[1].
  Run(0.01);
  observer.lines.clear();
  // No time is run after the click, so its event and the observer's line must arrive within the
  // call.
  EXPECT_TRUE(platform->viewer().Click());
  ASSERT_EQ(infos.size(), 2u);
  EXPECT_EQ(infos[0].revenue, 0.004);
  for (const MaxAdInfo& i : infos) {
    EXPECT_EQ(i.adUnitIdentifier, "m");
    EXPECT_EQ(i.adFormat, "APPOPEN");
    EXPECT_EQ(i.networkName, "AppLovin");
    EXPECT_EQ(i.placement, "Launch");
  }
  EXPECT_EQ(observer.lines, std::vector<std::string>{"MAX AppOpen m clicked"});
  // Rewarded interstitials share the text of rewarded ads, so this text alone does not tell the
  // two formats apart.
  EXPECT_EQ(MaxClient::FormatText(AdFormat::RewardedInterstitial), "REWARDED");
  EXPECT_EQ(MaxClient::FormatText(AdFormat::MediumRectangle), "MREC");
}

}  // namespace
}  // namespace platform::test
