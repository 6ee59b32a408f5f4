// The shop's side of a purchase: what each product grants (and what a restore gives back), the
// answer the bridge relies on, the registration that goes with the shop, the prices it shows, and
// the offer pop-up's pick.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "game/gameplay/GameConstant.h"
#include "game/gameplay/PowerUps.h"
#include "game/gameplay/UserData.h"
#include "game/shop/PopUpScript.h"
#include "game/shop/Shop.h"
#include "platform/StoreProducts.h"
#include "quillora/InAppPurchaser.h"
#include "quillora/Quillora.h"
#include "tests/game/gameplay/GameFixture.h"
#include "tests/platform/PlatformFixture.h"

namespace game {
namespace {

namespace ids = platform::StoreProducts;
using engine::PlayerPrefs;
using quillora::InAppPurchaser;

// Reads the store and not UserData, so a grant kept only in memory would not pass. A missing key
// counts as zero.
int Stock(const std::string& key) { return PlayerPrefs::GetInt(key, 0); }

// A shop with one remove-ads offer and the SDK facade it sends ad-removal requests to. The facade
// and the purchaser keep static state that outlives a world, hence the resets both before and
// after each test.
class ShopTest : public testing::FreshGame {
 protected:
  ShopTest() {
    quillora::Quillora::ResetStatics();
    InAppPurchaser::ResetStatics();
    // Awake only: the facade registers and takes ad-removal requests.
    sdk = &world.CreateObject("Quillora").AddComponent<quillora::Quillora>();
    sdk->SetEnabled(false);  // no start-up: no scenes to load here
    shop = &world.CreateObject("ShopCanvas").AddComponent<Shop>();
    offer = &world.CreateObject("RemoveAdsOffer");
    // Joins the list that the shop hides when ad removal is bought.
    shop->removeAdsOffers.push_back(offer);
  }
  ~ShopTest() override {
    InAppPurchaser::ResetStatics();
    quillora::Quillora::ResetStatics();
  }

  engine::World world;
  quillora::Quillora* sdk = nullptr;
  Shop* shop = nullptr;
  engine::GameObject* offer = nullptr;
};

// One row for each product. The starter toolkit, for example, gives 500 coins, raises the
// hollow-car stock from 1 to 4 and the other power-up from 0 to 3, asks for ad removal and hides
// the offer.
TEST_F(ShopTest, EachProductGrantsItsRowAndTheGrantIsStoredAtOnce) {
  struct Case {
    std::string_view id;
    int coins;
    int powerUps;
    bool adsRemoved;
  };
  const Case cases[] = {
      {ids::kMegaPack, 5000, 0, true},       {ids::kElitePack, 1000, 0, true},   {ids::kNoAds, 0, 0, true},
      {ids::kCoins1000, 1000, 0, false},     {ids::kCoins3000, 3000, 0, false},  {ids::kCoins6000, 6000, 0, false},
      {ids::kNoAdsPlus, 500, 0, true},       {ids::kStarterToolkit, 500, 3, true}, {ids::kStarterLimited, 500, 3, true},
      {ids::kBuilderPack, 500, 10, false},   {ids::kPowerUpsPack, 0, 5, false},  {ids::kGemsPack, 3000, 0, false},
      {ids::kUltimatePack, 1000, 5, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.id));
    store.DeleteAll();
    // Starting from 1 shows that a grant adds to the stock and does not overwrite it.
    PlayerPrefs::SetInt(PowerUps::kHollowCarPowerCount, 1);
    // The coins also live in memory, where clearing the store does not reach them, so they are set
    // back by hand before each case.
    UserData::coins = 0;
    // The facade and the offer are shared by all the cases, so what an earlier purchase switched
    // has to be switched back.
    sdk->pleaseRemoveAds = false;
    offer->SetActive(true);
    EXPECT_TRUE(shop->PurchaseSuccessful(std::string(c.id)));
    EXPECT_EQ(Stock(UserData::prefs_coins), c.coins);
    EXPECT_EQ(Stock(PowerUps::kHollowCarPowerCount), 1 + c.powerUps);
    EXPECT_EQ(Stock(PowerUps::kPedestrianVanishPowerCount), c.powerUps);
    EXPECT_EQ(sdk->pleaseRemoveAds, c.adsRemoved);
    EXPECT_EQ(offer->ActiveSelf(), !c.adsRemoved) << "the offers go at once";
  }
}

// The false tells the caller that nothing was delivered, for a purchase and a restore alike.
TEST_F(ShopTest, AnUnknownProductGrantsNothingAndSaysSo) {
  EXPECT_FALSE(shop->PurchaseSuccessful("clearway.unknown"));
  EXPECT_FALSE(shop->PurchaseRestored("clearway.unknown"));
  EXPECT_EQ(Stock(UserData::prefs_coins), 0);
  EXPECT_FALSE(sdk->pleaseRemoveAds);
}

// The mega pack grants 5000 coins when bought but none when restored. Otherwise repeated restores
// would hand out coins and power-ups again.
TEST_F(ShopTest, ARestoreGivesBackTheAdRemovalOnly) {
  struct Case {
    std::string_view id;
    bool adsRemoved;
  };
  for (const Case& c : {Case{ids::kMegaPack, true}, Case{ids::kStarterToolkit, true}, Case{ids::kCoins6000, false}}) {
    SCOPED_TRACE(std::string(c.id));
    sdk->pleaseRemoveAds = false;
    // True even for the coin pack, which gives back nothing: the answer says that the product is
    // known, not that something was granted.
    EXPECT_TRUE(shop->PurchaseRestored(std::string(c.id)));
    EXPECT_EQ(sdk->pleaseRemoveAds, c.adsRemoved);
    EXPECT_EQ(Stock(UserData::prefs_coins), 0);
    EXPECT_EQ(Stock(PowerUps::kHollowCarPowerCount), 0);
  }
}

// Both static pointers, Shop::Instance and the purchaser's callback, have to be cleared with the
// shop, or they would point to a destroyed component.
TEST_F(ShopTest, AShopThatGoesTakesItsRegistrationsAlong) {
  InAppPurchaser::Register(shop);
  EXPECT_EQ(Shop::Instance, shop);
  world.Destroy(shop->gameObject());
  // Runs a frame after the Destroy call before the pointers are checked.
  world.Frame(0.005);
  EXPECT_EQ(Shop::Instance, nullptr);
  EXPECT_EQ(InAppPurchaser::callbackObj, nullptr);
  // Another screen's registration is not the shop's to clear.
  Shop& next = world.CreateObject("Next").AddComponent<Shop>();
  // Kept as a pointer to the interface, the type in which the purchaser holds its registration.
  quillora::IIAPCallBacks* other = &next;
  InAppPurchaser::Register(other);
  // Unregistering something other than the current callback must leave that one in place; a null
  // is such a case.
  InAppPurchaser::UnRegister(static_cast<const quillora::IIAPCallBacks*>(nullptr));
  EXPECT_EQ(InAppPurchaser::callbackObj, other);
  EXPECT_EQ(Shop::Instance, &next);
}

// --- the offer pop-up ----------------------------------------------------------------------

TEST_F(ShopTest, ThePopUpPicksAmongThePacksItMayOffer) {
  // `first` and `last` are the bounds PickRange should report, and `pick` says whether there is
  // anything to draw between them.
  struct Case {
    int children;
    bool adsRemoved;
    bool pick;
    int first, last;
  };
  // With ads removed the range starts at 2, otherwise at 0, and it ends at the number of children
  // less one. A draw needs `last` above `first`: 8 packs without ads give 2 to 7, 3 packs give 2
  // to 2 and so none.
  const Case cases[] = {{8, false, true, 0, 7}, {8, true, true, 2, 7}, {3, true, false, 2, 2},
                        {2, true, false, 2, 1}, {1, false, false, 0, 0}, {0, false, false, 0, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.children) + (c.adsRemoved ? " ads removed" : ""));
    // No case expects -9, so the bounds must be written even when the answer is false.
    int first = -9, last = -9;
    EXPECT_EQ(PopUpScript::PickRange(c.children, c.adsRemoved, first, last), c.pick);
    EXPECT_EQ(first, c.first);
    EXPECT_EQ(last, c.last);
  }
}

// Adds an offer pop-up to the shop's world. Switching the object on is what opens the offer and
// picks a pack.
class OfferPopUp : public ShopTest {
 protected:
  // A pop-up with `packs` children, the starter toolkit among them when there are three or more.
  PopUpScript& Build(int packs) {
    engine::GameObject& o = world.CreateObject("OfferPopUp");
    // Switched off before the script is added, so the pick waits until the packs exist and the
    // starter toolkit is set.
    o.SetActive(false);
    PopUpScript& script = o.AddComponent<PopUpScript>();
    for (int i = 0; i < packs; ++i) o.AddChild("Pack" + std::to_string(i)).SetActive(false);
    // Index 2 is also the first pack still on offer once ads are removed.
    script.starterToolKit = packs >= 3 ? &o.Child(2) : nullptr;
    return script;
  }
};

// The upper bound is left out of the draw: for 8 packs the range is 2 to 7, yet the picks stay
// within 2 to 6.
TEST_F(OfferPopUp, AdsRemovedNeverOffersTheFirstTwoAndNoneOffersTheLast) {
  sdk->_areAdsRemoved = true;
  PopUpScript& script = Build(8);
  // The pick is random, so the pop-up is opened 200 times to give a pick outside the bounds a
  // chance to show.
  for (int i = 0; i < 200; ++i) {
    // Asks for a random pack; with false the starter toolkit is shown instead.
    GameConstant::popUpRandom = true;
    script.gameObject().SetActive(true);
    ASSERT_NE(script.currentPack, nullptr);
    EXPECT_GE(script.currentPackInt, 2);
    EXPECT_LE(script.currentPackInt, 6);
    EXPECT_TRUE(script.currentPack->ActiveSelf());
    script.gameObject().SetActive(false);
  }
}

// With ads removed, 3, 2 and 0 packs give the ranges 2 to 2, 2 to 1 and 2 to -1, none of which
// allows a draw. Only the first has a starter toolkit to fall back on.
TEST_F(OfferPopUp, ARangeWithNothingInItShowsTheStarterToolkitOrClosesTheOffer) {
  sdk->_areAdsRemoved = true;
  for (int packs : {3, 2, 0}) {
    SCOPED_TRACE(packs);
    GameConstant::popUpRandom = true;
    GameConstant::FUTshowing = true;
    PopUpScript& script = Build(packs);
    script.gameObject().SetActive(true);
    if (packs >= 3) {
      EXPECT_EQ(script.currentPack, script.starterToolKit);
      EXPECT_TRUE(script.gameObject().ActiveSelf());
    } else {
      // Nothing to show: the board is handed back instead of waiting for a pop-up.
      EXPECT_EQ(script.currentPack, nullptr);
      EXPECT_FALSE(script.gameObject().ActiveSelf());
      EXPECT_FALSE(GameConstant::FUTshowing);
    }
    // Removes this round's pop-up before the next one is built under the same name.
    world.Destroy(script.gameObject());
    world.Frame(0.005);
  }
}

// Opening slows the game clock almost to a stop, and closing sets it back to full speed at once,
// while the pop-up itself takes some frames more to go.
TEST_F(OfferPopUp, TheBoardFreezesUnderTheOfferAndGoesOnWhenItCloses) {
  PopUpScript& script = Build(8);
  GameConstant::popUpRandom = false;  // as the VIP button asks
  GameConstant::FUTshowing = true;
  script.gameObject().SetActive(true);
  EXPECT_EQ(script.currentPack, script.starterToolKit);
  // 120 frames of 0.005 are 0.6 seconds, time for the slowdown to take hold.
  for (int i = 0; i < 120; ++i) world.Frame(0.005);
  // A tiny scale and not zero, so game time still creeps forward under the offer.
  EXPECT_FLOAT_EQ(world.clock().TimeScale(), 1e-6f);
  script.ClosePack();
  EXPECT_FLOAT_EQ(world.clock().TimeScale(), 1.0f);
  for (int i = 0; i < 120; ++i) world.Frame(0.005);
  EXPECT_FALSE(script.gameObject().ActiveSelf());
  EXPECT_FALSE(GameConstant::FUTshowing);
  // The request for the toolkit holds for one opening; after closing, the next offer is random
  // again.
  EXPECT_TRUE(GameConstant::popUpRandom);
}

// --- prices --------------------------------------------------------------------------------

class ShopPrices : public platform::test::PlatformFixture {
 protected:
  // Sets up the purchaser on the simulated platform, because prices come from its store and not
  // from the shop. The three products are the ones whose prices the labels show, and each label
  // starts as "BUY" so that a change can be seen.
  ShopPrices() {
    engine::PlayerPrefs::Use(&store);
    InAppPurchaser::ResetStatics();
    // No start-up delay, so the store can answer within the short run that the test allows.
    Start(R"({"store": {"initLatency": 0}})");
    engine::GameObject& o = world.CreateObject("InAppPurchaser");
    bridge = &o.AddComponent<InAppPurchaser>();
    bridge->SKUS = {{std::string(ids::kNoAds), "No Ads", quillora::ProductType::NonConsumable},
                    {std::string(ids::kStarterToolkit), "Starter Toolkit", quillora::ProductType::NonConsumable},
                    {std::string(ids::kStarterLimited), "Limited", quillora::ProductType::NonConsumable}};
    shop = &world.CreateObject("ShopCanvas").AddComponent<Shop>();
    for (engine::Text** label : {&shop->NoAdsPrice, &shop->LimitedPackFullPrice, &shop->LimitedPackPrice}) {
      *label = &world.CreateObject("Label").AddComponent<engine::Text>();
      (*label)->text = "BUY";
    }
  }
  // The order matters: the bridge is destroyed and given a moment to go while the platform is
  // still there, then the platform goes, and last the static state and the link to `store`, which
  // is about to be destroyed with the fixture.
  ~ShopPrices() override {
    world.Destroy(bridge->gameObject());
    Run(0.01);
    platform.reset();
    InAppPurchaser::ResetStatics();
    engine::PlayerPrefs::Use(nullptr);
  }

  engine::MemoryPrefs store;
  engine::LogCapture log;
  InAppPurchaser* bridge = nullptr;
  Shop* shop = nullptr;
};

// SetInAppPrices can be called at any time: before the store has answered it leaves the labels
// alone, and a later call fills them in.
TEST_F(ShopPrices, PricesComeFromTheStoreOnceItAnswers) {
  shop->SetInAppPrices();
  EXPECT_EQ(shop->NoAdsPrice->text, "BUY") << "before the store answers, nothing changes";
  bridge->LoadInApps();
  Run(0.1);
  shop->SetInAppPrices();
  EXPECT_EQ(shop->NoAdsPrice->text, "$2.99");
  EXPECT_EQ(shop->LimitedPackFullPrice->text, "$4.99");
  EXPECT_EQ(shop->LimitedPackPrice->text, "$1.99");
  // The log text is matched letter for letter, "iss" included, so a change of wording in the shop
  // has to be made here too.
  EXPECT_EQ(log.Count("Your limited pack full price text iss not assigned in the shop script."), 0u);

  // Labels left unassigned must be skipped with one log line each.
  shop->LimitedPackFullPrice = nullptr;
  shop->LimitedPackPrice = nullptr;
  shop->SetInAppPrices();
  EXPECT_EQ(log.Count("Your limited pack full price text iss not assigned in the shop script."), 1u);
  EXPECT_EQ(log.Count("Your limited pack price text iss not assigned in the shop script."), 1u);
}

}  // namespace
}  // namespace game
