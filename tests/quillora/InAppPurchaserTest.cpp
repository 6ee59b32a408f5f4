// The purchase bridge over the store stand-in: a purchase is granted before the store hears it
// is complete, an ungranted one stays open for a later screen, each kept purchase is judged by its
// own grant, a relaunch after a kill between grant and confirm confirms without a second grant,
// deferred purchases block a second sheet, and a restore re-applies only what is safe twice.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/SqlitePrefs.h"
#include "engine/ui/Text.h"
#include "platform/StoreProducts.h"
#include "quillora/InAppPurchaser.h"
#include "tests/engine/prefs/TempDir.h"
#include "tests/platform/PlatformFixture.h"
#include "tests/quillora/SdkTestState.h"

namespace quillora {
namespace {

namespace fs = std::filesystem;
namespace ids = platform::StoreProducts;
using platform::StoreLedger;

const std::string kCoins(ids::kCoins1000);
const std::string kGems(ids::kGemsPack);
const std::string kBuilder(ids::kBuilderPack);
const std::string kNoAds(ids::kNoAds);

// A screen that sells: it writes down what it was asked, and grants all but the refused products.
class FakeShop : public IIAPCallBacks {
 public:
  bool PurchaseSuccessful(const std::string& id) override {
    granted.push_back(id);
    if (onGrant) onGrant(id);
    return !refused.count(id);
  }
  void PurchaseFailed(const std::string& id) override { failed.push_back(id); }
  bool PurchaseRestored(const std::string& id) override {
    restored.push_back(id);
    return true;
  }
  engine::Routine SyncPurchases() override { co_return; }

  std::vector<std::string> granted, failed, restored;
  std::set<std::string> refused;
  std::function<void(const std::string&)> onGrant;
};

// Calls `onStore` for every store action.
class StoreWatcher : public platform::PlatformObserver {
 public:
  void OnStore(std::string_view action, std::string_view product, std::string_view transaction,
               std::string_view) override {
    if (onStore) onStore(std::string(action), std::string(product), std::string(transaction));
  }
  std::function<void(const std::string&, const std::string&, const std::string&)> onStore;
};

// The player's store on disk, which copies its files aside just before the purchase bridge marks a
// transaction granted: the copy is what a kill at that moment would leave.
class SnapshotBeforeMark final : public engine::Prefs {
 public:
  SnapshotBeforeMark(const fs::path& path, fs::path copy) : path_(path), copy_(std::move(copy)), inner_(path) {}
  engine::SqlitePrefs& Inner() { return inner_; }

 protected:
  int32_t DoGetInt(std::string_view key, int32_t d) const override { return inner_.GetInt(key, d); }
  float DoGetFloat(std::string_view key, float d) const override { return inner_.GetFloat(key, d); }
  std::string DoGetString(std::string_view key, std::string_view d) const override { return inner_.GetString(key, d); }
  void DoSetInt(std::string_view key, int32_t value) override { inner_.SetInt(key, value); }
  void DoSetFloat(std::string_view key, float value) override { inner_.SetFloat(key, value); }
  void DoSetString(std::string_view key, std::string_view value) override {
    if (key == InAppPurchaser::kGrantedTransactionsKey && value.find(',') == std::string_view::npos &&
        !value.empty() && !fs::exists(copy_)) {
      fs::copy_file(path_, copy_);
      fs::path wal = path_, walCopy = copy_;
      wal += "-wal";
      walCopy += "-wal";
      if (fs::exists(wal)) fs::copy_file(wal, walCopy);
    }
    inner_.SetString(key, value);
  }
  bool DoHasKey(std::string_view key) const override { return inner_.HasKey(key); }
  void DoDeleteKey(std::string_view key) override { inner_.DeleteKey(key); }
  void DoDeleteAll() override { inner_.DeleteAll(); }
  void DoBeginGroup() override { inner_.BeginGroup(); }
  void DoEndGroup() override { inner_.EndGroup(); }

 private:
  fs::path path_, copy_;
  engine::SqlitePrefs inner_;
};

class InAppPurchaserTest : public platform::test::PlatformFixture {
 protected:
  InAppPurchaserTest() { InAppPurchaser::ResetStatics(); }
  ~InAppPurchaserTest() override {
    Shutdown();
    InAppPurchaser::ResetStatics();
  }

  // A launch: the store (answers as `store` says, initialised at once), the bridge with the
  // game's products and its dialog, initialised.
  // The app goes: the bridge, then the store (what is open stays in its ledger file).
  void Shutdown() {
    if (bridge) {
      world.Destroy(bridge->gameObject());
      Run(0.01);
      bridge = nullptr;
    }
    platform.reset();
  }

  void Launch(const std::string& store = "", bool withData = false) {
    Shutdown();
    Start(std::string(R"({"store": {"initLatency": 0, "sheetLatency": 0.5)") + (store.empty() ? "" : ", " + store) +
              "}}",
          false, withData ? std::optional<fs::path>(data.Path()) : std::nullopt);
    platform->SetObserver(&watcher);
    engine::GameObject& o = world.CreateObject("InAppPurchaser");
    bridge = &o.AddComponent<InAppPurchaser>();
    bridge->SKUS = {{kCoins, "1000 Coins", ProductType::Consumable},
                    {kGems, "Gems Pack", ProductType::Consumable},
                    {kBuilder, "Builder Pack", ProductType::Consumable},
                    {kNoAds, "No Ads", ProductType::NonConsumable}};
    engine::GameObject& dialog = o.AddChild("AckDialog");
    dialog.SetActive(false);
    bridge->AckDialog = &dialog;
    bridge->prodTxt = &dialog.AddChild("Text").AddComponent<engine::Text>();
    bridge->LoadInApps();
    Run(0.1);
    ASSERT_TRUE(InAppPurchaser::IsInitialized());
  }

  void Buy(const std::string& product, IIAPCallBacks* screen) {
    InAppPurchaser::PurchaseItem(12, product, screen);
    Run(1.0);
  }

  const StoreLedger::Entry* OpenEntry(const std::string& product) const {
    return platform->store().ledger().OpenFor(product);
  }
  std::string AckText() const { return bridge->prodTxt->text; }

  testing::SdkTestState sdk;
  engine::test::TempDir data;
  StoreWatcher watcher;
  InAppPurchaser* bridge = nullptr;
  FakeShop shop;
};

TEST_F(InAppPurchaserTest, TheStoreHearsOfAPurchaseOnlyAfterItsGrantIsStored) {
  struct Case {
    std::string product;
    bool consumable;
    const char* name;
  };
  for (const Case& c : {Case{kCoins, true, "1000 Coins"}, Case{kNoAds, false, "No Ads"}}) {
    SCOPED_TRACE(c.product);
    sdk.prefs.DeleteAll();
    Launch();
    std::optional<StoreLedger::State> stateAtGrant;
    shop.onGrant = [&](const std::string& id) {
      const StoreLedger::Entry* e = OpenEntry(id);
      stateAtGrant = e ? std::optional(e->state) : std::nullopt;
    };
    std::vector<std::string> confirmed;
    watcher.onStore = [&](const std::string& action, const std::string&, const std::string& t) {
      // By the time the store settles it, the grant and its transaction id are stored.
      if (action == "confirmed") {
        confirmed.push_back(t);
        EXPECT_TRUE(InAppPurchaser::IsGranted(t));
        EXPECT_EQ(engine::PlayerPrefs::GetInt("OneInappPurchased", 0), 1);
      }
    };
    Buy(c.product, &shop);
    EXPECT_EQ(stateAtGrant, StoreLedger::State::Unconfirmed);
    ASSERT_EQ(confirmed.size(), 1u);
    EXPECT_EQ(OpenEntry(c.product), nullptr);
    EXPECT_EQ(platform->store().ledger().Owns(c.product), !c.consumable);
    // A consumed transaction never comes back: its id leaves the granted set; an owned one stays.
    EXPECT_EQ(InAppPurchaser::IsGranted(confirmed[0]), !c.consumable);
    EXPECT_EQ(AckText(), std::string("Congratulations ! The Product ") + c.name + "  is Successfully Purchased.");
    EXPECT_TRUE(bridge->AckDialog->ActiveSelf());
    EXPECT_EQ(InAppPurchaser::callbackObj, nullptr);
    shop.granted.clear();
  }
}

TEST_F(InAppPurchaserTest, APurchaseNobodyGrantsStaysOpenForTheNextScreen) {
  Launch();
  struct Case {
    const char* what;
    bool listening;
  };
  for (const Case& c : {Case{"a screen that cannot grant it", true}, Case{"no screen at all", false}}) {
    SCOPED_TRACE(c.what);
    sdk.prefs.DeleteAll();
    shop.refused = {kGems};
    Buy(kGems, c.listening ? &shop : nullptr);
    ASSERT_NE(OpenEntry(kGems), nullptr);
    EXPECT_EQ(OpenEntry(kGems)->state, StoreLedger::State::Unconfirmed);
    EXPECT_EQ(InAppPurchaser::getCompletedPurchases().size(), 1u);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("OneInappPurchased", 0), 0);

    FakeShop next;
    InAppPurchaser::SyncCompletedPurchases(next);
    EXPECT_EQ(next.granted, std::vector<std::string>{kGems});
    EXPECT_EQ(OpenEntry(kGems), nullptr) << "confirmed once granted";
    EXPECT_TRUE(InAppPurchaser::getCompletedPurchases().empty());
    EXPECT_EQ(engine::PlayerPrefs::GetInt("OneInappPurchased", 0), 1);
    shop.granted.clear();
  }
  // Written once, never cleared: a later failure leaves it.
  Launch(R"("purchases": ["cancel"])");
  Buy(kCoins, &shop);
  EXPECT_EQ(shop.failed, std::vector<std::string>{kCoins});
  EXPECT_EQ(engine::PlayerPrefs::GetInt("OneInappPurchased", 0), 1);
}

TEST_F(InAppPurchaserTest, EachKeptPurchaseIsJudgedByItsOwnGrant) {
  // Three purchases complete while no screen listens; the next screen cannot grant one of them.
  for (const std::string& refused : {kCoins, kGems, kBuilder}) {
    SCOPED_TRACE("refused " + refused);
    Launch();
    for (const std::string& p : {kCoins, kGems, kBuilder}) Buy(p, nullptr);
    ASSERT_EQ(InAppPurchaser::getCompletedPurchases().size(), 3u);
    FakeShop next;
    next.refused = {refused};
    InAppPurchaser::SyncCompletedPurchases(next);
    EXPECT_EQ(next.granted.size(), 3u);
    for (const std::string& p : {kCoins, kGems, kBuilder}) {
      EXPECT_EQ(OpenEntry(p) != nullptr, p == refused) << p;
    }
    ASSERT_EQ(InAppPurchaser::getCompletedPurchases().size(), 1u);
    EXPECT_EQ(InAppPurchaser::getCompletedPurchases()[0].product, refused);
    const std::map<std::string, std::string> names = {
        {kCoins, "1000 Coins"}, {kGems, "Gems Pack"}, {kBuilder, "Builder Pack"}};
    for (const auto& [p, name] : names) {
      EXPECT_EQ(AckText().find(name) != std::string::npos, p != refused) << AckText();
    }
  }
}

TEST_F(InAppPurchaserTest, AKillBetweenGrantAndConfirmIsMadeUpAtRelaunchWithoutASecondGrant) {
  for (const std::string& product : {kCoins, kNoAds}) {
    SCOPED_TRACE(product);
    sdk.prefs.DeleteAll();
    std::error_code ignored;
    fs::remove(data / "store-ledger.json", ignored);
    Launch("", true);
    // What the disk holds at the kill: the ledger as the grant began (the purchase unconfirmed),
    // the preferences as the store is about to be told (grant and transaction id stored).
    const fs::path atKill = data / "ledger-at-kill.json";
    shop.onGrant = [&](const std::string&) {
      fs::copy_file(data / "store-ledger.json", atKill, fs::copy_options::overwrite_existing);
    };
    std::string grantedAtKill;
    watcher.onStore = [&](const std::string& action, const std::string&, const std::string&) {
      if (action == "confirmed") {
        grantedAtKill = engine::PlayerPrefs::GetString(InAppPurchaser::kGrantedTransactionsKey);
      }
    };
    Buy(product, &shop);
    ASSERT_EQ(shop.granted.size(), 1u);
    shop.onGrant = nullptr;
    watcher.onStore = nullptr;

    Shutdown();
    fs::copy_file(atKill, data / "store-ledger.json", fs::copy_options::overwrite_existing);
    engine::PlayerPrefs::SetString(InAppPurchaser::kGrantedTransactionsKey, grantedAtKill);
    std::vector<std::string> actions;
    watcher.onStore = [&](const std::string& action, const std::string&, const std::string&) {
      actions.push_back(action);
    };
    Launch("", true);
    EXPECT_EQ(shop.granted.size(), 1u) << "granted once, in the killed run";
    EXPECT_EQ(actions, (std::vector<std::string>{"initialised", "delivered", "confirmed"}));
    EXPECT_EQ(OpenEntry(product), nullptr);
    watcher.onStore = nullptr;
    shop.granted.clear();
  }
}

// A kill between a grant and the mark that it was granted would grant it once more when the store
// hands the purchase over again: the two reach the disk together, so a kill just before the mark
// leaves neither.
TEST_F(InAppPurchaserTest, AGrantAndItsMarkReachTheDiskTogether) {
  SnapshotBeforeMark prefs(data / "prefs.db", data / "at-mark.db");
  engine::PlayerPrefs::Use(&prefs);
  Launch();
  shop.onGrant = [](const std::string&) {
    engine::PlayerPrefs::SetInt("coins", engine::PlayerPrefs::GetInt("coins") + 1000);
  };
  Buy(kCoins, &shop);
  shop.onGrant = nullptr;
  ASSERT_EQ(shop.granted.size(), 1u);
  EXPECT_EQ(prefs.GetInt("coins"), 1000);
  ASSERT_TRUE(fs::exists(data / "at-mark.db")) << "the mark was written";
  {
    const engine::SqlitePrefs atMark(data / "at-mark.db");
    EXPECT_EQ(atMark.GetInt("coins", -1), -1) << "the grant is on disk without its mark";
    EXPECT_EQ(atMark.GetString(InAppPurchaser::kGrantedTransactionsKey), "");
  }
  Shutdown();
  engine::PlayerPrefs::Use(&sdk.prefs);
}

TEST_F(InAppPurchaserTest, ADeferredPurchaseBlocksASecondSheetAndIsGrantedOnceWhenPaid) {
  Launch(R"("purchases": ["defer"], "deferredAfter": 3)");
  std::vector<std::string> sheets;
  watcher.onStore = [&](const std::string& action, const std::string& p, const std::string&) {
    if (action == "sheet") sheets.push_back(p);
  };
  Buy(kGems, &shop);
  EXPECT_EQ(InAppPurchaser::m_PendingProducts, std::vector<std::string>{kGems});
  EXPECT_EQ(InAppPurchaser::callbackObj, nullptr);
  Buy(kGems, &shop);  // waits for the payment instead of opening a second sheet
  EXPECT_EQ(sheets.size(), 1u);
  EXPECT_EQ(InAppPurchaser::callbackObj, &shop);
  Run(2.0);
  EXPECT_EQ(shop.granted, std::vector<std::string>{kGems});
  EXPECT_TRUE(InAppPurchaser::m_PendingProducts.empty());
  EXPECT_EQ(OpenEntry(kGems), nullptr);
}

TEST_F(InAppPurchaserTest, ARestoreReappliesOnlyWhatIsSafeTwice) {
  Launch("", true);
  Buy(kNoAds, &shop);
  ASSERT_EQ(shop.granted.size(), 1u);
  // A new install: the preferences are gone, the store still knows the player owns it.
  sdk.prefs.DeleteAll();
  Launch("", true);
  ASSERT_EQ(InAppPurchaser::getCompletedPurchases().size(), 1u);
  EXPECT_TRUE(InAppPurchaser::getCompletedPurchases()[0].restored);
  FakeShop next;
  InAppPurchaser::SyncCompletedPurchases(next);
  EXPECT_TRUE(next.granted.empty());
  EXPECT_EQ(next.restored, std::vector<std::string>{kNoAds});
  EXPECT_TRUE(InAppPurchaser::getCompletedPurchases().empty());
  EXPECT_FALSE(bridge->AckDialog->ActiveSelf()) << "a restore is no new purchase";
}

TEST_F(InAppPurchaserTest, RequestsBeforeTheStoreOrForUnknownProductsBuyNothing) {
  struct Case {
    const char* what;
    bool initialise;
    std::string product;
    const char* line;
  };
  const Case cases[] = {
      {"not initialised", false, kCoins, "Quillora: inApp Purchases: BuyProductID FAIL. Not initialized."},
      {"unknown product", true, "clearway.nothing",
       "Quillora: inApp Purchases: BuyProductID: FAIL. Not purchasing product, either is not found or is not "
       "available for purchase"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.initialise) {
      Launch();
    } else {
      InAppPurchaser::ResetStatics();
    }
    sdk.log.Clear();
    std::vector<std::string> sheets;
    watcher.onStore = [&](const std::string& action, const std::string&, const std::string&) {
      if (action == "sheet") sheets.push_back(action);
    };
    InAppPurchaser::PurchaseItem(12, c.product, &shop);
    Run(1.0);
    EXPECT_TRUE(sdk.Logged(c.line));
    EXPECT_TRUE(sheets.empty());
    EXPECT_TRUE(shop.granted.empty());
  }
}

}  // namespace
}  // namespace quillora
