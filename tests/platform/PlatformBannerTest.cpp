// The display-ad stand-ins: an AdMob banner view and the MAX banners and medium rectangles are
// drawn where they were asked for only once loaded (and, for MAX, shown), pay once per load, turn
// a tap into the network's click event, and drop a load they no longer wait for. The native-ads
// holder draws its card and reports the same way.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/AdmobBannerView.h"
#include "platform/MaxAdViews.h"
#include "platform/NativeAdHolder.h"
#include "tests/platform/PlatformFixture.h"

namespace platform::test {
namespace {

// Drives display ads from load to tap and checks both what is drawn in the world and what the app
// is told. The helpers wire the callbacks to append short strings to heard, so one comparison
// covers which events came, how many and in what order. The usual path is Start with a script,
// create a view, load or show it, Run past the latency, look the object up by its path, then Tap
// it. The helpers read platform, so Start must come first, and a test that starts several times in
// a loop clears heard itself, because the fixture lives through all the passes.
class PlatformBanners : public PlatformFixture {
 protected:
  // What the app heard, in order.
  std::vector<std::string> heard;

  // The ASSERT returns from this helper only, so the calling test carries on after a missing ad
  // and fails again at its comparison of heard. Click must return true, which means the ad needs a
  // button that accepts the tap.
  void Tap(const std::string& path) {
    engine::GameObject* ad = world.Find(path);
    ASSERT_NE(ad, nullptr) << path;
    EXPECT_TRUE(ad->GetComponent<engine::Button>()->Click());
  }
  // Wires the callbacks before handing the view over, so nothing can be missed between creation
  // and LoadAd. The caller holds the returned pointer, and dropping it is itself a case under
  // test. The unit is fixed to "unit-b", which the scripts and the expected observer lines name.
  std::shared_ptr<AdmobBannerView> AdmobView(AdmobAdSize size, AdmobAdPosition position) {
    auto view = std::make_shared<AdmobBannerView>(*platform, "unit-b", size, position);
    view->OnBannerAdLoaded = [this] { heard.push_back("loaded"); };
    view->OnBannerAdLoadFailed = [this](const AdError& e) { heard.push_back("failed " + e.message); };
    view->OnAdFullScreenContentOpened = [this] { heard.push_back("opened"); };
    view->OnAdFullScreenContentClosed = [this] { heard.push_back("closed"); };
    view->OnAdPaid = [this](const AdValue& v) { heard.push_back("paid " + std::to_string(v.valueMicros) + " " + v.currencyCode); };
    return view;
  }
  // The handlers belong to the format rather than to a view, so one call covers the units of that
  // format, and the unit id goes into the string to tell them apart. They are set on the current
  // platform's client, so this is called after Start.
  void HearMax(AdFormat format) {
    MaxFormatEvents& e = platform->max().Events(format);
    e.OnAdLoadedEvent = [this](const std::string& unit, const MaxAdInfo& i) { heard.push_back("loaded " + unit + " " + i.adFormat); };
    e.OnAdLoadFailedEvent = [this](const std::string& unit, const MaxErrorInfo&) { heard.push_back("failed " + unit); };
    e.OnAdRevenuePaidEvent = [this](const std::string& unit, const MaxAdInfo& i) {
      heard.push_back("paid " + unit + " " + std::to_string(i.revenue));
    };
    e.OnAdClickedEvent = [this](const std::string& unit, const MaxAdInfo&) { heard.push_back("clicked " + unit); };
  }
};

TEST_F(PlatformBanners, AnAdmobViewIsDrawnAtItsAnchorOnceLoadedAndATapOpensTheAdvertiser) {
  struct Case {
    AdmobAdPosition position;
    glm::vec2 anchor;
  };
  // Anchors run from 0 at the left or bottom to 1 at the right or top, so TopRight is (1, 1) and
  // BottomLeft is (0, 0).
  for (const Case c : {Case{AdmobAdPosition::Top, {0.5f, 1.0f}}, Case{AdmobAdPosition::BottomLeft, {0.0f, 0.0f}},
                       Case{AdmobAdPosition::TopRight, {1.0f, 1.0f}}, Case{AdmobAdPosition::Center, {0.5f, 0.5f}}}) {
    SCOPED_TRACE(static_cast<int>(c.position));
    Start(R"({"ads": {"admob": {"loadLatency": 0.5, "revenue": 0.002}}})");
    heard.clear();
    auto view = AdmobView(AdmobAdSize::Banner(), c.position);
    view->LoadAd({});
    // 0.2 is inside the 0.5 load latency; the next run brings the total to 0.7, past it.
    Run(0.2);
    EXPECT_EQ(world.Find("Banner"), nullptr) << "drawn before its load answered";
    Run(0.5);
    engine::GameObject* ad = world.Find("Banner/Ad");
    ASSERT_NE(ad, nullptr);
    const engine::RectTransform& rect = *ad->GetComponent<engine::RectTransform>();
    EXPECT_EQ(rect.anchorMin, c.anchor);
    EXPECT_EQ(rect.sizeDelta, glm::vec2(320.0f, 50.0f));
    EXPECT_EQ(world.Find("Banner/Ad/Text")->GetComponent<engine::Text>()->text, "Test banner · AdMob");
    Tap("Banner/Ad");
    Run(0.1);
    // The paid value is in millionths of the currency: 0.002 becomes 2000. The payment precedes
    // the tap, so it comes from the ad being shown and not from the click.
    EXPECT_EQ(heard, (std::vector<std::string>{"loaded", "paid 2000 USD", "opened", "closed"}));
    view->Destroy();
    // Time is moved on after Destroy before the object is looked up, so removal may take effect on
    // a later step.
    Run(0.1);
    EXPECT_EQ(world.Find("Banner"), nullptr);
  }
  EXPECT_EQ(observer.lines.back(), "AdMob Banner unit-b destroyed");
}

TEST_F(PlatformBanners, AnAdmobViewReportsItsFormatBySizeAndAnAdaptiveOneSpansTheScreen) {
  Start();
  auto rect = AdmobView(AdmobAdSize::MediumRectangle(), AdmobAdPosition::BottomRight);
  // Built directly because the helper fixes both the unit and the callbacks; this view is followed
  // through the observer lines alone.
  auto adaptive = std::make_shared<AdmobBannerView>(
      *platform, "unit-a", AdmobAdSize::CurrentOrientationAnchoredAdaptive(AdmobAdSize::FullWidth), AdmobAdPosition::Bottom);
  rect->LoadAd({});
  adaptive->LoadAd({});
  Run(1);
  EXPECT_EQ(rect->Format(), AdFormat::MediumRectangle);
  ASSERT_NE(world.Find("MediumRectangle/Ad"), nullptr);
  const engine::RectTransform& full = *world.Find("Banner/Ad")->GetComponent<engine::RectTransform>();
  // The x anchors go from 0 to 1, which stretches the ad over the full width, while y stays 0 at
  // both ends and keeps it on the bottom edge.
  EXPECT_EQ(full.anchorMin, glm::vec2(0.0f, 0.0f));
  EXPECT_EQ(full.anchorMax, glm::vec2(1.0f, 0.0f));
  // Both loads are asked for before time moves. Then the first view goes through loaded, shown and
  // paid before the second view's answer starts.
  const std::vector<std::string> expected = {"AdMob MediumRectangle unit-b load", "AdMob Banner unit-a load",
                                             "AdMob MediumRectangle unit-b loaded", "AdMob MediumRectangle unit-b shown",
                                             "AdMob MediumRectangle unit-b paid", "AdMob Banner unit-a loaded",
                                             "AdMob Banner unit-a shown", "AdMob Banner unit-a paid"};
  EXPECT_EQ(observer.lines, expected);
}

TEST_F(PlatformBanners, ALoadNoLongerWaitedForIsDroppedAndItsFillIsNotKeptForTheNextView) {
  // The list scripts the answers to this unit's loads in order: "fill" for the first view, then
  // "fail".
  Start(R"({"ads": {"admob": {"units": {"unit-b": ["fill", "fail"]}}}})");
  auto first = AdmobView(AdmobAdSize::Banner(), AdmobAdPosition::Bottom);
  first->LoadAd({});
  // Destroyed before its answer, the first view reports nothing and draws nothing, although its
  // load was scripted to fill.
  first->Destroy();
  Run(1);
  EXPECT_TRUE(heard.empty());
  EXPECT_EQ(world.Find("Banner"), nullptr);
  // The next view makes a load of its own, which the script answers with its second entry; a
  // view let go before the answer hears nothing.
  auto second = AdmobView(AdmobAdSize::Banner(), AdmobAdPosition::Bottom);
  auto third = AdmobView(AdmobAdSize::Banner(), AdmobAdPosition::Bottom);
  second->LoadAd({});
  third->LoadAd({});
  // Drops the test's only reference while the load is still out. Two loads were asked for but one
  // failure is heard, and it belongs to the third view.
  second.reset();
  Run(1);
  EXPECT_EQ(heard, (std::vector<std::string>{"failed No fill."}));
}

TEST_F(PlatformBanners, AMaxViewIsDrawnWhenBothShownAndLoadedAndPaysOncePerLoad) {
  struct Case {
    const char* name;
    bool showBeforeLoad;
  };
  // The two orders must end alike: whichever of show and load comes second is the one that makes
  // the banner appear.
  for (const Case c : {Case{"shown while loading", true}, Case{"shown after the load", false}}) {
    SCOPED_TRACE(c.name);
    Start(R"({"ads": {"max": {"revenue": 0.5}}})");
    heard.clear();
    HearMax(AdFormat::Banner);
    MaxAdViews& views = platform->maxAdViews();
    views.CreateBanner("max-b", MaxAdViewPosition::TopCenter);
    views.SetBannerExtraParameter("max-b", "adaptive_banner", "true");
    if (c.showBeforeLoad) views.ShowBanner("max-b");
    Run(1);
    // One second is enough for the load, so the banner is there only in the pass that had already
    // shown it.
    EXPECT_EQ(world.Find("Banner") != nullptr, c.showBeforeLoad);
    // In the first pass this shows a banner that is already up. No further payment may follow from
    // it, nor from the hide and show after it.
    views.ShowBanner("max-b");
    views.HideBanner("max-b");
    // Looked up without a Run in between: hiding takes the banner out of the world at once.
    EXPECT_EQ(world.Find("Banner"), nullptr);
    views.ShowBanner("max-b");
    Run(0.1);
    ASSERT_NE(world.Find("Banner/Ad"), nullptr);
    EXPECT_EQ(world.Find("Banner/Ad")->GetComponent<engine::RectTransform>()->anchorMin, glm::vec2(0.5f, 1.0f));
    Tap("Banner/Ad");
    // std::to_string writes six decimals, so 0.5 reads "0.500000". Three shows in one pass still
    // give one payment, because payment goes with the load.
    EXPECT_EQ(heard, (std::vector<std::string>{"loaded max-b BANNER", "paid max-b 0.500000", "clicked max-b"}));
    EXPECT_EQ(views.ExtraParameter("max-b", "adaptive_banner"), "true");
    views.DestroyBanner("max-b");
    Run(0.1);
    EXPECT_EQ(world.Find("Banner"), nullptr);
    EXPECT_FALSE(views.Exists(AdFormat::Banner, "max-b"));
  }
}

TEST_F(PlatformBanners, AMaxViewDestroyedOrReplacedWhileLoadingIsNeverDrawn) {
  // The destroyed view's load uses up "fail" and its replacement gets "fill". The first failure
  // must stay unheard, and the second view must not inherit it.
  Start(R"({"ads": {"max": {"units": {"max-r": ["fail", "fill"]}}}})");
  HearMax(AdFormat::MediumRectangle);
  MaxAdViews& views = platform->maxAdViews();
  views.CreateMRec("max-r", MaxAdViewPosition::BottomLeft);
  views.ShowMRec("max-r");
  views.DestroyMRec("max-r");
  Run(1);
  EXPECT_TRUE(heard.empty());
  views.CreateMRec("max-r", MaxAdViewPosition::BottomLeft);
  views.ShowMRec("max-r");
  Run(1);
  // No revenue is scripted here, so the default 0.0015 is paid, written with six decimals.
  EXPECT_EQ(heard, (std::vector<std::string>{"loaded max-r MREC", "paid max-r 0.001500"}));
  EXPECT_EQ(world.Find("MediumRectangle/Ad/Text")->GetComponent<engine::Text>()->text, "Test medium rectangle · MAX");
}

TEST_F(PlatformBanners, TheNativeHolderDrawsASponsoredCardAndReportsItsClick) {
  Start();
  engine::GameObject& panel = world.ActiveScene().CreateObject("Panel");
  panel.AddComponent<engine::RectTransform>();
  NativeAdHolder& holder = panel.AddComponent<NativeAdHolder>();
  // The handlers go on before time moves, because the holder asks for its ad by itself; no load
  // call is made here.
  holder.OnAdLoaded = [this] { heard.push_back("loaded"); };
  holder.OnAdPaid = [this](const AdValue& v) { heard.push_back("paid " + std::to_string(v.valueMicros)); };
  holder.OnAdClicked = [this] { heard.push_back("clicked"); };
  Run(1);
  ASSERT_NE(world.Find("Panel/Card/Sponsored"), nullptr);
  Tap("Panel/Card");
  // The default revenue of 0.0015 comes to 1500 millionths.
  EXPECT_EQ(heard, (std::vector<std::string>{"loaded", "paid 1500", "clicked"}));
  EXPECT_EQ(observer.lines.back(), "AdMob Native clearway-admob-native clicked");
}

}  // namespace
}  // namespace platform::test
