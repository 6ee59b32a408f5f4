// Banners and medium rectangles in the whole app: a banner asked for before the SDK is up, the
// placement's rules (disabled, session threshold), the collapsible extra by
// position, a hide before the load answers, ad removal, the app-open ad taking them down and
// bringing them back (also when it fails to open), what a click and a payment report, and the main
// menu's native-ad slot. The level scene asks for its own bottom banner at the gameplay placement
// when it starts.

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "platform/AdmobBannerView.h"
#include "platform/Platform.h"
#include "quillora/AdmobBanners.h"
#include "quillora/MaxBanners.h"
#include "quillora/OpenAdsManager.h"
#include "quillora/Quillora.h"
#include "tests/quillora/AppStartFixture.h"

namespace quillora::testing {
namespace {

using platform::AdmobAdSize;

// An ads configuration with these banner blocks, banners allowed to collapse, every banner event
// reported, and app-open ads on AdMob only on request.
std::string BannerConfig(const std::string& simpleBanner, const std::string& medRect = R"({"Enabled": true, "Network": 1})",
                         const std::string& settings = R"("LogAdRequests": true, "LogBannerAdData": true)") {
  // The first two arguments are complete JSON objects, but settings is put between existing braces
  // and so must be a bare list of members. Passing settings replaces the default list and does not
  // add to it. Interstitials are disabled, so none covers the banners.
  return R"({"Default": {"Inter": {"Enabled": false, "Network": 2}, "RV": {"Enabled": true, "Network": 2}},
             "BannerAds": {"SimpleBanner": )" +
         simpleBanner + R"(, "MedRect": )" + medRect + R"(},
             "OpenAds": {"OpenAd": {"Network": 2, "ShowOnLaunch": false, "ShowOnResume": false}},
             "Configs": {"Config": {)" +
         settings + R"(},
                         "SimpleBanner": {"Network": 2, "ExpandableBanner": true}}})";
}

// Network 1 is MAX and 2 is AdMob. BannerOn(2), for example, gives an object with Enabled true and
// Network 2, ready to be used as a banner block.
std::string BannerOn(int network) {
  return R"({"Enabled": true, "Network": )" + std::to_string(network) + "}";
}

class Banners : public AppStart {
 protected:
  // A first launch, run until the level is up and its banner has answered.
  void Start(const std::string& adsConfig, const std::string& platformJson = R"({"viewer": {"closeAfter": 2}})") {
    Launch(platformJson, adsConfig);
    Run(5);
    // A failed assertion in a helper leaves only the helper, so the calling test would go on after
    // it.
    ASSERT_EQ(ActiveScene(), "GameScene");
  }
  // The instance is looked up on each call because several tests launch more than once, and a kept
  // reference would belong to the earlier app.
  Quillora& Sdk() { return *Quillora::Instance(); }
  // Both networks put their ad under the same object path, so this check does not depend on which
  // one is configured.
  bool OnScreen(const std::string& format) const { return app->world().Find(format + "/Ad") != nullptr; }
  // A position is passed for each network and the configuration decides which one counts. A test
  // that changes the AdMob position leaves MAX at the bottom centre.
  void ShowBottomBanner(bool collapsible = false, AdmobBannerPosition at = AdmobBannerPosition::Bottom) {
    Sdk().ShowBanner(Placeholders::Menu, "Test", AdmobAdSize::Banner(), at, MaxBannerPosition::BottomCenter, collapsible);
  }
  // Whether analytics got `name` for this ad format at this placement.
  bool Reported(const std::string& name, const std::string& format, const std::string& placement) const {
    // Format and placement must match within one event, so both flags start anew for each. A
    // Banner event at Menu and a MedRect event at GamePlay together do not count as a Banner at
    // GamePlay. The parameters may come in any order, and those that are not text are passed over.
    for (const auto& e : app->platform().analytics().Events()) {
      if (e.name != name) continue;
      bool formatMatches = false, placementMatches = false;
      for (const auto& p : e.params) {
        const std::string* text = std::get_if<std::string>(&p.value);
        if (!text) continue;
        formatMatches |= p.name == "AdFormat" && *text == format;
        placementMatches |= p.name == "Placeholder" && *text == placement;
      }
      if (formatMatches && placementMatches) return true;
    }
    return false;
  }
  // The index of the first line equal to `text` at or after `from`, or -1.
  int IndexOf(const std::string& text, int from = 0) const {
    // A start of -1, the result of an earlier failed search, becomes a huge unsigned number, so
    // the loop does not run and the answer is -1 again.
    for (size_t i = static_cast<size_t>(from); i < lines.size(); ++i) {
      if (lines[i].text == text) return static_cast<int>(i);
    }
    return -1;
  }
};

// The networks differ on purpose. MAX cannot show before the SDK is up, so the request is
// remembered in a flag and repeated by the start-up, while AdMob makes its banner at once and
// leaves the flag alone.
TEST_F(Banners, ABannerAskedForBeforeTheSdkIsUpWaitsForItOnMaxAndShowsAtOnceOnAdmob) {
  struct Case {
    int network;
    bool remembered;
    const char* firstLine;
  };
  for (const Case c : {Case{1, true, "Quillora:  Calling Show Banner SDK is not Initialized. Make sure you have called init funtion."},
                       Case{2, false, "Quillora: Showing Custom Size Banner"}}) {
    SCOPED_TRACE(c.network);
    Launch(R"({"viewer": {"closeAfter": 2}})", BannerConfig(BannerOn(c.network)));
    // Half a second is early enough that the SDK is not up, which the assertion confirms.
    // Otherwise the request would take the normal path on both networks.
    Run(0.5);
    ASSERT_FALSE(Sdk().isSDKInitialized());
    ShowBottomBanner();
    EXPECT_TRUE(Has(c.firstLine));
    EXPECT_EQ(Sdk().getbannerCalledBeforeInit(), c.remembered);
    Run(5);
    ASSERT_EQ(ActiveScene(), "GameScene");
    const int atInit = IndexOf("Quillora: Show Banner Called Before Init.");
    EXPECT_EQ(atInit >= 0, c.remembered);
    if (c.remembered) {
      // The start-up's show is the remembered one: straight to the network, nothing deferred again.
      EXPECT_EQ(IndexOf("Quillora: Showing Banner: Size Banner", atInit), atInit + 1);
    }
    EXPECT_FALSE(Sdk().getbannerCalledBeforeInit());
    EXPECT_TRUE(OnScreen("Banner"));
    EXPECT_TRUE(Sdk().getbannerBeingShown());
  }
}

TEST_F(Banners, ThePlacementRulesRefuseWithTheirReasonAndShowNothing) {
  struct Case {
    const char* name;
    std::string simpleBanner;
    std::string medRect;
    bool big;
    const char* line;
  };
  // Each row breaks one rule for one kind of banner and leaves the other kind enabled. In the
  // second row the banner begins at session 3 and this is session 1, which gives the 3/1 at the
  // end of its line.
  const Case cases[] = {
      {"banner disabled", R"({"Enabled": false, "Network": 2})", BannerOn(1), false, "Quillora: Banners are Disabled from Json"},
      {"banner session", R"({"Enabled": true, "Network": 1, "StartFromSession": 3})", BannerOn(1), false,
       "Quillora: Banners Cannot be Shown Due to Session Number.3/1"},
      {"rectangle disabled", BannerOn(2), R"({"Enabled": false, "Network": 1})", true, "Quillora: MedRect are Disabled from Json"},
      {"rectangle session", BannerOn(2), R"({"Enabled": true, "Network": 2, "StartFromSession": 2})", true,
       "Quillora: MedRect Cannot be Shown Due to Session Number."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start(BannerConfig(c.simpleBanner, c.medRect));
    // Only the rectangle has to be requested here. The level scene has already asked for its own
    // bottom banner during Start, and that request is the one refused in the banner rows.
    if (c.big) Sdk().showBigBanner(Placeholders::Menu, "Rect", AdmobBannerPosition::BottomLeft, MaxBannerPosition::BottomLeft);
    Run(1);
    EXPECT_TRUE(Has(c.line));
    EXPECT_FALSE(OnScreen(c.big ? "MediumRectangle" : "Banner"));
    EXPECT_FALSE(c.big ? Sdk().getBigbannerBeingShown() : Sdk().getbannerBeingShown());
  }
}

TEST_F(Banners, ACollapsibleAdmobBannerAsksToCollapseTowardsItsEdge) {
  struct Case {
    AdmobBannerPosition position;
    bool wished;
    std::optional<std::string> collapsible;
  };
  // The left and right variants count as their edge, so BottomLeft collapses to the bottom and
  // TopRight to the top. Center has no edge and sends no extra even when collapsing is wished, and
  // neither does a banner for which it is not wished.
  const Case cases[] = {
      {AdmobBannerPosition::BottomLeft, true, "bottom"}, {AdmobBannerPosition::Bottom, true, "bottom"},
      {AdmobBannerPosition::TopRight, true, "top"},      {AdmobBannerPosition::Top, true, "top"},
      {AdmobBannerPosition::Center, true, std::nullopt}, {AdmobBannerPosition::Bottom, false, std::nullopt},
  };
  Start(BannerConfig(BannerOn(2)));
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.position));
    ShowBottomBanner(c.wished, c.position);
    // The view is fetched after each show, because all six rows run in one launch and each request
    // has to be read from the banner it produced.
    const platform::AdmobBannerView& view = *AdmobBanners::Instance()->SimplebannerView;
    // The cast compares the positions by number, so the two enumerations must keep the same order.
    EXPECT_EQ(view.Position(), static_cast<platform::AdmobAdPosition>(c.position));
    const auto& extras = view.Request().extras;
    const auto it = extras.find("collapsible");
    // A missing extra becomes an empty optional, so one comparison covers the absent and the
    // present case.
    EXPECT_EQ(it == extras.end() ? std::nullopt : std::optional<std::string>(it->second), c.collapsible);
    // The size shows that nothing else is sent along, neither a second extra nor an empty entry
    // for a banner that does not collapse.
    EXPECT_EQ(extras.size(), c.collapsible ? 1u : 0u);
  }
  EXPECT_TRUE(Has("Quillora: Banners are Collapseable"));
}

TEST_F(Banners, AHideBeforeTheLoadAnswersLeavesNothingOnScreen) {
  // Within a launch the steps build on each other: the hide flag left by one must be gone before
  // the next show, or that banner would be taken down as well.
  for (const int network : {1, 2}) {
    SCOPED_TRACE(network);
    Start(BannerConfig(BannerOn(network)));
    ASSERT_TRUE(OnScreen("Banner"));
    // Hidden right after the request.
    ShowBottomBanner();
    // No frame has run since the request, so the hide certainly comes before the load is answered.
    Sdk().hideBanner();
    Run(1);
    EXPECT_FALSE(OnScreen("Banner"));
    EXPECT_FALSE(Sdk().getbannerBeingShown());
    // A hide that reached only the flag (its load's answer was already on its way): the late
    // load is taken down as soon as it is heard.
    ShowBottomBanner();
    // Only the flag is set and hideBanner is not called, so the banner still exists when its load
    // is answered. The handler has to take it down and clear the flag, which the three checks
    // after the wait confirm.
    Sdk().setbannerHideCallSent(true);
    Run(1);
    EXPECT_FALSE(OnScreen("Banner"));
    EXPECT_FALSE(Sdk().getbannerBeingShown());
    EXPECT_FALSE(Sdk().getbannerHideCallSent());
    // The next show is not held back by it.
    ShowBottomBanner();
    Run(1);
    EXPECT_TRUE(OnScreen("Banner"));
    EXPECT_TRUE(Sdk().getbannerBeingShown());
  }
}

TEST_F(Banners, RemovingAdsTakesBothDownAndNoneIsMadeAfterwards) {
  for (const int network : {1, 2}) {
    SCOPED_TRACE(network);
    Start(BannerConfig(BannerOn(network), BannerOn(network)));
    Sdk().showBigBanner(Placeholders::Menu, "Rect", AdmobBannerPosition::BottomLeft, MaxBannerPosition::BottomLeft);
    Run(1);
    ASSERT_TRUE(OnScreen("Banner"));
    ASSERT_TRUE(OnScreen("MediumRectangle"));
    Sdk().removeAds();
    Run(0.1);
    EXPECT_FALSE(OnScreen("Banner"));
    EXPECT_FALSE(OnScreen("MediumRectangle"));
    EXPECT_FALSE(Sdk().getbannerBeingShown());
    EXPECT_FALSE(Sdk().getBigbannerBeingShown());
    // Asking again after the removal shows that ads are refused from then on, not just cleared
    // once. The two refusal lines differ only in capitals, and both must appear.
    ShowBottomBanner();
    Sdk().showBigBanner(Placeholders::Menu, "Rect");
    Run(1);
    EXPECT_TRUE(Has("Quillora: Ads Are Removed."));
    EXPECT_TRUE(Has("Quillora: Ads are removed."));
    EXPECT_FALSE(OnScreen("Banner"));
    EXPECT_FALSE(OnScreen("MediumRectangle"));
    // The screen alone would not reveal a banner that was created but kept hidden, so each network
    // is asked whether one exists. Both are checked in both rounds, as the network that is not
    // configured must have none either.
    EXPECT_EQ(AdmobBanners::Instance()->SimplebannerView, nullptr);
    EXPECT_FALSE(app->platform().maxAdViews().Exists(platform::AdFormat::Banner, Sdk().ApplovinBannerUnitID));
  }
}

TEST_F(Banners, AnAppOpenAdTakesTheBannersDownAndBringsThemBackWhetherItClosesOrFailsToOpen) {
  struct Case {
    const char* name;
    const char* platformJson;
    double adTime;
  };
  // The last number is how long the ad may take, 2.5 s for one that closes after 2 and 0.2 s for
  // one that never opens. Another second is added later for the banners to load again, which makes
  // 3.5 and 1.2 s.
  const Case cases[] = {
      {"closed", R"({"viewer": {"closeAfter": 2}})", 2.5},
      {"failed to open", R"({"viewer": {"formats": {"AppOpen": {"outcome": "failToDisplay"}}}})", 0.2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The banner is on AdMob and the rectangle on MAX, so one run covers taking down and restoring
    // on both networks. The rectangle gets a different corner for each network, so a mix-up of the
    // two would show.
    Start(BannerConfig(BannerOn(2), BannerOn(1)), c.platformJson);
    Sdk().showBigBanner(Placeholders::Menu, "Rect", AdmobBannerPosition::BottomLeft, MaxBannerPosition::TopRight);
    Run(1);
    ASSERT_TRUE(OnScreen("Banner"));
    ASSERT_TRUE(OnScreen("MediumRectangle"));
    // An app-open ad loaded outside the start scene is shown as soon as it is in.
    bool sawThemDown = false;
    OpenAdsManager::Instance()->LoadOpenAds(false);
    // The moment is looked for frame by frame because an ad that fails to open gives the banners
    // back almost at once, and a fixed wait could step over it. The two flags remember what was up
    // before the ad, and 200 frames are the limit if it never comes.
    for (int frame = 0; frame < 200 && !sawThemDown; ++frame) {
      app->loop().RunFrames(1);
      sawThemDown = Sdk().getOpenAdCheck_BannerBeingShown() && Sdk().getOpenAdCheck_BigBannerBeingShown() &&
                    !OnScreen("Banner") && !OnScreen("MediumRectangle");
    }
    EXPECT_TRUE(sawThemDown);
    Run(c.adTime + 1);
    EXPECT_TRUE(OnScreen("Banner"));
    EXPECT_TRUE(OnScreen("MediumRectangle"));
    // The flags must be cleared after the restore, otherwise the next app-open ad would bring back
    // banners from an earlier one.
    EXPECT_FALSE(Sdk().getOpenAdCheck_BannerBeingShown());
    EXPECT_FALSE(Sdk().getOpenAdCheck_BigBannerBeingShown());
    // The same banners as before: the level's placement and the rectangle's MAX corner.
    EXPECT_EQ(Sdk().getPlaceholder_Banner(), Placeholders::GamePlay);
    EXPECT_EQ(Sdk().getPlaceholder_BigBanner(), Placeholders::Menu);
    EXPECT_EQ(MaxBanners::Instance()->CurrentBigBannerPosition, MaxBannerPosition::TopRight);
  }
}

TEST_F(Banners, AClickPausesAppOpenAdsAndClicksAndPaymentsAreReported) {
  struct Case {
    int network;
    const char* format;
    const char* reportedAs;
  };
  for (const Case c : {Case{2, "Banner", "Banner"}, Case{1, "Banner", "Banner"}, Case{2, "MediumRectangle", "MedRect"},
                       Case{1, "MediumRectangle", "MedRect"}}) {
    SCOPED_TRACE(std::string(c.format) + " on " + std::to_string(c.network));
    Start(BannerConfig(BannerOn(c.network), BannerOn(c.network)));
    // The banner is the one the level asked for at GamePlay, while the rectangle is requested
    // below at Menu, so the reports must carry different placements. The text is wrapped in a
    // string because comparing two char pointers would compare addresses.
    const std::string placement = std::string(c.format) == "Banner" ? "GamePlay" : "Menu";
    if (std::string(c.format) != "Banner") {
      Sdk().showBigBanner(Placeholders::Menu, "Rect", AdmobBannerPosition::BottomLeft, MaxBannerPosition::BottomLeft);
      Run(1);
    }
    EXPECT_TRUE(Reported("AdPaid", c.reportedAs, placement));
    // Checked before the click, so that the pause seen afterwards can only come from it.
    EXPECT_FALSE(Sdk().getIfOpenAdsArePaused());
    engine::GameObject* ad = app->world().Find(std::string(c.format) + "/Ad");
    ASSERT_NE(ad, nullptr);
    ASSERT_TRUE(ad->GetComponent<engine::Button>()->Click());
    Run(0.1);
    EXPECT_TRUE(Has("Quillora: BannerAd Clicked"));
    EXPECT_TRUE(Sdk().getIfOpenAdsArePaused());
    EXPECT_TRUE(Sdk().getisBannerClicked());
    EXPECT_TRUE(Reported("AdClick", c.reportedAs, placement));
  }
}

TEST_F(Banners, TheMenusNativeSlotShowsItsCardOnlyWithNativeAdsOnAndAdsNotRemoved) {
  struct Case {
    const char* name;
    bool nativeAds;
    bool removeAds;
  };
  for (const Case c : {Case{"on", true, false}, Case{"switched off", false, false}, Case{"ads removed", true, true}}) {
    SCOPED_TRACE(c.name);
    // The directory belongs to one row. Its two launches share it, so the second is a later
    // session and knows of the removal, while the next row begins without either.
    engine::test::TempDir data;
    // These settings take the place of the default ones, so neither logging switch is in the
    // configuration here, and the native ad's payment must be reported without them.
    const std::string config = BannerConfig(BannerOn(2), BannerOn(1),
                                            std::string(R"("EnableNativeAds": )") + (c.nativeAds ? "true" : "false"));
    Launch(R"({"viewer": {"closeAfter": 2}})", config, data.Path());
    Run(5);
    if (c.removeAds) {
      Sdk().removeAds();
      Run(0.1);
    }
    // The second launch opens the main menu.
    Launch(R"({"viewer": {"closeAfter": 2}})", config, data.Path());
    Run(8);
    ASSERT_EQ(ActiveScene(), "MainMenu");
    const bool on = c.nativeAds && !c.removeAds;
    // Removed ads give the same line as native ads switched off, although the configuration of
    // that row still enables them.
    EXPECT_TRUE(Has(on ? "Quillora: NativeAds are Enabled." : "Quillora: NativeAds are Disabled."));
    engine::GameObject* card = app->world().Find("MenuCanvas/NativeAdPanel/Holder/Card");
    EXPECT_EQ(card != nullptr, on);
    // Without a card there is nothing to click, so the rows where native ads are off end here.
    if (!card) continue;
    EXPECT_TRUE(Has("Quillora: Native Ad Loaded."));
    EXPECT_TRUE(Reported("AdPaid", "NativeAds", "Menu"));
    ASSERT_TRUE(card->GetComponent<engine::Button>()->Click());
    Run(0.1);
    EXPECT_TRUE(Has("Quillora: Native Ad Clicked."));
    EXPECT_TRUE(Sdk().getIfOpenAdsArePaused());
  }
}

}  // namespace
}  // namespace quillora::testing
