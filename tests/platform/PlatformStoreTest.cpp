// The billing service as the purchase bridge meets it: what each sheet answer makes the listener
// hear, the focus the sheet takes and gives back, deferred purchases, and the ledger that carries
// open and owned purchases over a relaunch (a new Platform on the same data folder).

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "platform/StoreProducts.h"
#include "tests/engine/prefs/TempDir.h"
#include "tests/platform/PlatformFixture.h"

namespace platform::test {
namespace {

namespace fs = std::filesystem;

// "store purchased coins txn-1", "store failed coins - UserCancelled" ("-" for an empty field).
class StoreObserver : public PlatformObserver {
 public:
  // Holds a pointer to the caller's list and does not own it, so the list must outlive the
  // observer.
  explicit StoreObserver(std::vector<std::string>& heard) : heard_(&heard) {}
  void OnStore(std::string_view action, std::string_view product, std::string_view transaction,
               std::string_view reason) override {
    std::string line = "store " + std::string(action);
    // An empty field becomes "-" so that later fields keep their place. Three empty fields first
    // give "store initialised - - -", which is trimmed to "store initialised"; initFailed keeps
    // its hyphens because a reason follows them.
    for (std::string_view field : {product, transaction, reason}) {
      line += " " + (field.empty() ? std::string("-") : std::string(field));
    }
    // Trailing empty fields say nothing.
    while (line.size() > 2 && line.compare(line.size() - 2, 2, " -") == 0) line.resize(line.size() - 2);
    heard_->push_back(line);
  }

 private:
  std::vector<std::string>* heard_;
};

// Three products: a consumable, a non-consumable, and one the store lists but does not sell.
const char* kProducts = R"("products": [
    {"id": "coins", "type": "consumable", "price": "0.99", "priceText": "$0.99"},
    {"id": "noads", "type": "nonConsumable", "price": "2.99", "currency": "EUR", "priceText": "2,99 €"},
    {"id": "gone", "type": "consumable", "price": "1.99", "available": false}])";

// Store reports, focus changes and listener calls all go into the one list, heard. Tests compare
// that list whole, so they check the order between the three sources as well as the content.
class PlatformStoreTest : public PlatformFixture {
 protected:
  // A platform whose store answers initialise at once, with `store` keys added to the products.
  Platform& Launch(const std::string& store = "", bool interactive = false, bool withData = false) {
    // The store argument is a run of keys without braces, placed after the fixed ones. The test
    // that passes "initLatency": null relies on the later of two equal keys winning over the 0
    // here.
    const std::string json = std::string(R"({"store": {"initLatency": 0, )") + kProducts +
                             (store.empty() ? "" : ", " + store) + "}}";
    // Only with a data folder can purchases be found again by the next Launch.
    Start(json, interactive, withData ? std::optional<fs::path>(data.Path()) : std::nullopt);
    // Must follow Start, which sets the fixture's own observer on each new platform. The focus
    // listener is likewise added again for each launch.
    platform->SetObserver(&storeObserver);
    platform->focus().AddListener([this](bool focused) { heard.push_back(focused ? "focus on" : "focus off"); });
    return *platform;
  }

  // The callbacks capture the fixture and read answer and throwOnProcess when they are called, so
  // a test can change either one after Initialise.
  BillingListener Listener() {
    BillingListener l;
    l.initialized = [this] { heard.push_back("initialized"); };
    l.initializeFailed = [this](InitFailure reason, const std::optional<std::string>& message) {
      heard.push_back("initializeFailed " + std::string(InitFailureName(reason)) + (message ? " " + *message : ""));
    };
    l.processPurchase = [this](const StorePurchase& p) {
      std::string line = "process " + p.product + " " + p.transaction;
      if (p.deferred) line += " deferred";
      if (p.redelivered) line += " again";
      if (p.restored) line += " restored";
      heard.push_back(line);
      // The line is recorded before the throw, so a purchase whose processing dies is still heard.
      if (throwOnProcess) throw std::runtime_error("the app died here");
      return answer;
    };
    l.purchaseFailed = [this](const std::string& product, PurchaseFailure reason, const std::string&) {
      heard.push_back("purchaseFailed " + product + " " + std::string(PurchaseFailureName(reason)));
    };
    return l;
  }

  // Initialises with every product registered (and one the store does not list), then forgets
  // what was heard up to the initialised answer.
  void Initialise() {
    platform->store().Initialise({{"coins", ProductType::Consumable},
                                  {"noads", ProductType::NonConsumable},
                                  {"gone", ProductType::Consumable},
                                  {"unlisted", ProductType::Consumable}},
                                 Listener());
    // Four steps are enough for an initLatency of 0. Nothing is taken out of heard here: tests
    // that want a clean list call Heard() next, and the relaunch tests read the initialise lines
    // from it.
    Run(0.02);
    ASSERT_TRUE(platform->store().Initialised());
  }

  // Swapping empties heard, so each call returns only what came since the call before.
  std::vector<std::string> Heard() {
    std::vector<std::string> out;
    out.swap(heard);
    return out;
  }

  // Click returns true when the button took the press, so a disabled or wrong button is noticed
  // here and not in a later comparison.
  void Click(const std::string& path) {
    engine::GameObject* o = world.Find(path);
    ASSERT_NE(o, nullptr) << path;
    ASSERT_TRUE(o->GetComponent<engine::Button>()->Click()) << path;
  }

  // A missing object or a missing Text gives "(none)", so the comparison fails with a readable
  // value and no null is followed.
  std::string TextAt(const std::string& path) {
    engine::GameObject* o = world.Find(path);
    return o && o->GetComponent<engine::Text>() ? o->GetComponent<engine::Text>()->text : "(none)";
  }

  // Tests use this path to delete the ledger between rows or to plant a damaged one.
  fs::path LedgerFile() const { return data / "store-ledger.json"; }

  engine::test::TempDir data;
  // Declared before storeObserver, whose initialiser takes a reference to it.
  std::vector<std::string> heard;
  StoreObserver storeObserver{heard};
  // What processPurchase returns: Complete lets the store confirm the purchase at once, Pending
  // leaves it open until ConfirmPendingPurchase.
  PurchaseAnswer answer = PurchaseAnswer::Complete;
  bool throwOnProcess = false;
};

TEST_F(PlatformStoreTest, EachOutcomeReachesTheListenerAsTheSheetAnswers) {
  struct Case {
    const char* name;
    const char* purchases;  // store.purchases
    PurchaseAnswer answer;
    std::vector<std::string> buys;   // product ids, one purchase after another (2 s apart)
    std::vector<std::string> heard;  // sheet answers come after the default 1 s
  };
  // The part common to each coins sheet: focus is lost when it opens and is back before the
  // outcome is reported.
  const std::vector<std::string> sheetForCoins = {"store sheet coins", "focus off", "focus on"};
  // Takes the first list by value, so appending leaves sheetForCoins unchanged for the other rows.
  auto with = [](std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  // Purchases refused before a sheet opens have no sheet or focus lines. A deferred purchase is
  // not confirmed even when the app answers Complete, as the row where a deferral blocks a second
  // purchase shows: no confirmed line follows its process line.
  const Case cases[] = {
      {"buy", "[]", PurchaseAnswer::Complete, {"coins"},
       with(sheetForCoins, {"store purchased coins txn-1", "process coins txn-1", "store confirmed coins txn-1"})},
      {"cancel", R"(["cancel"])", PurchaseAnswer::Complete, {"coins"},
       with(sheetForCoins, {"store failed coins - UserCancelled", "purchaseFailed coins UserCancelled"})},
      {"decline", R"(["decline"])", PurchaseAnswer::Complete, {"coins"},
       with(sheetForCoins, {"store failed coins - PaymentDeclined", "purchaseFailed coins PaymentDeclined"})},
      {"fail", R"(["fail"])", PurchaseAnswer::Complete, {"coins"},
       with(sheetForCoins, {"store failed coins - Unknown", "purchaseFailed coins Unknown"})},
      {"defer", R"(["defer"])", PurchaseAnswer::Pending, {"coins"},
       with(sheetForCoins, {"store deferred coins txn-1", "process coins txn-1 deferred"})},
      {"unknown", "[]", PurchaseAnswer::Complete, {"nothing"},
       {"store failed nothing - ProductUnavailable", "purchaseFailed nothing ProductUnavailable"}},
      {"not registered", "[]", PurchaseAnswer::Complete, {"unlisted"},
       {"store failed unlisted - ProductUnavailable", "purchaseFailed unlisted ProductUnavailable"}},
      {"unavailable", "[]", PurchaseAnswer::Complete, {"gone"},
       {"store failed gone - ProductUnavailable", "purchaseFailed gone ProductUnavailable"}},
      // The list is used up after one answer: the second sheet buys. A failure before any sheet
      // (the blocked second try) uses no entry.
      {"pending blocks a second purchase", R"(["buy"])", PurchaseAnswer::Pending, {"coins", "coins"},
       with(sheetForCoins, {"store purchased coins txn-1", "process coins txn-1",
                            "store failed coins - ExistingPurchasePending",
                            "purchaseFailed coins ExistingPurchasePending"})},
      {"deferred blocks a second purchase", R"(["defer"])", PurchaseAnswer::Complete, {"coins", "coins"},
       with(sheetForCoins, {"store deferred coins txn-1", "process coins txn-1 deferred",
                            "store failed coins - ExistingPurchasePending",
                            "purchaseFailed coins ExistingPurchasePending"})},
      {"a consumable sells again", "[]", PurchaseAnswer::Complete, {"coins", "coins"},
       with(with(sheetForCoins, {"store purchased coins txn-1", "process coins txn-1", "store confirmed coins txn-1"}),
            with(sheetForCoins, {"store purchased coins txn-2", "process coins txn-2", "store confirmed coins txn-2"}))},
      {"an owned non-consumable is not sold twice", "[]", PurchaseAnswer::Complete, {"noads", "noads"},
       {"store sheet noads", "focus off", "focus on", "store purchased noads txn-1", "process noads txn-1",
        "store confirmed noads txn-1", "store failed noads - DuplicateTransaction",
        "purchaseFailed noads DuplicateTransaction"}},
  };
  for (const Case& c : cases) {
    // A null deferredAfter keeps a deferred purchase from completing during the run. No data
    // folder is given, so each row starts again at txn-1.
    Launch(std::string(R"("deferredAfter": null, "purchases": )") + c.purchases);
    answer = c.answer;
    Initialise();
    // Drops the initialise lines, leaving only what the purchases cause.
    Heard();
    for (const std::string& product : c.buys) {
      platform->store().Purchase(product);
      // Two seconds outlast the sheet's default 1 s, so each purchase is settled before the next
      // begins.
      Run(2);
    }
    EXPECT_EQ(Heard(), c.heard) << c.name;
  }
}

TEST_F(PlatformStoreTest, TheSheetShowsTheProductAndAnswersFromItsButtonsAtOnce) {
  // The 30 s latency keeps the automatic answer out of this short test, so the click alone can
  // have closed the sheet.
  Launch(R"("sheetLatency": 30, "deferredAfter": null)");
  Initialise();
  platform->store().Purchase("noads");
  Run(0.5);
  ASSERT_TRUE(platform->store().sheet().Showing());
  EXPECT_FALSE(platform->focus().Focused());
  EXPECT_EQ(TextAt("PurchaseSheet/Product"), "noads");
  EXPECT_EQ(TextAt("PurchaseSheet/Price"), "2,99 €");
  // Discards the lines for initialising, the sheet and the lost focus, leaving just the effects of
  // the click.
  Heard();
  Click("PurchaseSheet/Defer");
  // No step runs between the click and this check: focus, the store's report and processPurchase
  // all happen inside Click, in this order.
  EXPECT_EQ(Heard(), (std::vector<std::string>{"focus on", "store deferred noads txn-1", "process noads txn-1 deferred"}));
  EXPECT_FALSE(platform->store().sheet().Showing());
  // Showing() is false at once, while the sheet's object is checked only after a few more steps.
  Run(0.02);
  EXPECT_EQ(world.Find("PurchaseSheet"), nullptr);
}

TEST_F(PlatformStoreTest, InTheWindowOnlyTheButtonsAnswer) {
  // The file says "cancel" but the test clicks Buy, so a purchase proves that the file's answer
  // was not used.
  Launch(R"("purchases": ["cancel"])", /*interactive=*/true);
  Initialise();
  platform->store().Purchase("coins");
  Run(60);
  EXPECT_TRUE(platform->store().sheet().Showing()) << "a minute later the person has not answered";
  Heard();
  Click("PurchaseSheet/Buy");
  EXPECT_EQ(Heard(), (std::vector<std::string>{"focus on", "store purchased coins txn-1", "process coins txn-1",
                                               "store confirmed coins txn-1"}));
}

TEST_F(PlatformStoreTest, ADeferredPurchaseCompletesLaterWithTheSameTransaction) {
  Launch(R"("purchases": ["defer"], "deferredAfter": 10)");
  Initialise();
  platform->store().Purchase("noads");
  Run(2);
  Heard();
  // The delay counts from the deferral, not from the purchase. The sheet answers at about 1 s and
  // payment follows at about 11 s; this stops at 10.9 s, and the 0.2 s below passes it.
  Run(8.9);
  EXPECT_EQ(Heard(), std::vector<std::string>{}) << "still awaiting payment";
  {
    // The capture is confined to this block, so the message must come from the refused
    // confirmation itself.
    engine::LogCapture log;
    EXPECT_FALSE(platform->store().ConfirmPendingPurchase("txn-1")) << "an unpaid purchase cannot be confirmed";
    EXPECT_TRUE(log.Contains("awaiting payment"));
  }
  Run(0.2);
  // Processing runs a second time once payment arrives, now without "deferred", and only then does
  // the Complete answer confirm it.
  EXPECT_EQ(Heard(), (std::vector<std::string>{"store purchased noads txn-1", "process noads txn-1",
                                               "store confirmed noads txn-1"}));
  EXPECT_TRUE(platform->store().ledger().Owns("noads"));
}

TEST_F(PlatformStoreTest, ADeferredPurchaseLeftOpenIsTakenUpAtTheNextLaunch) {
  struct Case {
    bool completeAtStart;
    std::vector<std::string> heard;  // at the relaunch's initialise
  };
  // With the flag on, the relaunch reports the purchase as paid and confirms it. With it off, the
  // purchase is delivered again still marked deferred, so the Complete answer does not close it.
  const Case cases[] = {
      {true, {"store initialised", "initialized", "store purchased coins txn-1", "process coins txn-1", "store confirmed coins txn-1"}},
      {false, {"store initialised", "initialized", "store delivered coins txn-1", "process coins txn-1 deferred again"}},
  };
  for (const Case& c : cases) {
    // Each row starts without a ledger, so its first purchase is txn-1 and no open purchase from
    // the row before blocks it.
    fs::remove(LedgerFile());
    const std::string flag = c.completeAtStart ? "true" : "false";
    Launch(R"("purchases": ["defer"], "deferredAfter": null, "completeDeferredAtStart": )" + flag, false, true);
    Initialise();
    platform->store().Purchase("coins");
    // A minute with deferredAfter null shows that the purchase does not complete by itself within
    // the launch.
    Run(60);
    EXPECT_TRUE(platform->store().ledger().OpenFor("coins")) << "left open for the run";
    Launch(R"("deferredAfter": null, "completeDeferredAtStart": )" + flag, false, true);
    // Cleared before Initialise and not after, because the lines of the relaunch's initialise are
    // what is compared.
    heard.clear();
    Initialise();
    EXPECT_EQ(Heard(), c.heard) << "completeDeferredAtStart " << flag;
    // A completed consumable leaves the ledger's open purchases; an unpaid one must still be
    // there.
    EXPECT_EQ(platform->store().ledger().OpenFor("coins") != nullptr, !c.completeAtStart);
  }
}

TEST_F(PlatformStoreTest, WhatTheAppHasNotConfirmedIsDeliveredAgainAfterARelaunch) {
  struct Case {
    const char* name;
    const char* product;
    PurchaseAnswer answer;
    bool throws;             // processPurchase dies half-way
    const char* confirmWith;  // "" none, else a transaction id or product id
    std::vector<std::string> relaunch;  // what the relaunch's initialise delivers
  };
  const std::vector<std::string> none = {"store initialised", "initialized"};
  // An unconfirmed purchase comes back as "again" and is then confirmed. A confirmed consumable
  // does not come back. An owned non-consumable comes back on relaunch as "again restored" however
  // it was confirmed, with no new confirmation.
  const Case cases[] = {
      // The process is killed between processPurchase and the app's confirmation.
      {"killed before confirming", "coins", PurchaseAnswer::Pending, false, "",
       {"store initialised", "initialized", "store delivered coins txn-1", "process coins txn-1 again", "store confirmed coins txn-1"}},
      {"processPurchase threw", "coins", PurchaseAnswer::Complete, true, "",
       {"store initialised", "initialized", "store delivered coins txn-1", "process coins txn-1 again", "store confirmed coins txn-1"}},
      {"confirmed by transaction", "coins", PurchaseAnswer::Pending, false, "txn-1", none},
      {"confirmed by product", "coins", PurchaseAnswer::Pending, false, "coins", none},
      {"completed consumable", "coins", PurchaseAnswer::Complete, false, "", none},
      {"owned non-consumable", "noads", PurchaseAnswer::Complete, false, "",
       {"store initialised", "initialized", "store delivered noads txn-1", "process noads txn-1 again restored"}},
      {"confirmed non-consumable", "noads", PurchaseAnswer::Pending, false, "noads",
       {"store initialised", "initialized", "store delivered noads txn-1", "process noads txn-1 again restored"}},
  };
  for (const Case& c : cases) {
    fs::remove(LedgerFile());
    Launch("", false, true);
    answer = c.answer;
    throwOnProcess = c.throws;
    Initialise();
    {
      engine::LogCapture log;
      platform->store().Purchase(c.product);
      Run(2);
      // Compared with c.throws, so the message must appear in the throwing row and be absent from
      // the others.
      EXPECT_EQ(log.Contains("processPurchase threw"), c.throws) << c.name;
    }
    // The relaunch must process normally, or the redelivered purchase would stay open and block
    // the coins purchase further down.
    throwOnProcess = false;
    // An empty string starts with its terminator, so rows with "" skip the confirmation. The call
    // accepts a transaction id or a product id.
    if (*c.confirmWith) {
      EXPECT_TRUE(platform->store().ConfirmPendingPurchase(c.confirmWith)) << c.name;
    }

    Launch("", false, true);  // the previous platform goes unconfirmed, as a killed process would
    // Rows that left the purchase Pending now answer Complete, so the redelivery closes it and
    // coins can be bought again.
    answer = PurchaseAnswer::Complete;
    heard.clear();
    Initialise();
    EXPECT_EQ(Heard(), c.relaunch) << c.name;

    // Transaction ids carry on across launches.
    platform->store().Purchase("coins");
    Run(2);
    // Entries 0 to 2 are the sheet and the two focus lines, so entry 3 is the purchase. It is
    // txn-2 even where txn-1 was already confirmed, so closing a purchase does not free its
    // number.
    EXPECT_EQ(Heard()[3], "store purchased coins txn-2") << c.name;
  }
}

TEST_F(PlatformStoreTest, AnUnreadableLedgerIsKeptAsideAndTheStoreStartsAfresh) {
  // Three ways to be unreadable: JSON cut off in the middle, a version that is not accepted, and a
  // well-formed entry with a state that is not accepted.
  const std::string cases[] = {
      "{\"version\": 1, \"nextTra",
      R"({"version": 9, "nextTransaction": 1, "transactions": []})",
      R"({"version": 1, "nextTransaction": 3, "transactions": [{"transaction": "txn-1", "product": "coins",
          "consumable": true, "state": "lost", "receipt": ""}]})",
  };
  for (const std::string& text : cases) {
    // Empties the whole folder, not just the ledger, so the name ending in corrupt-1 is free again
    // for each row.
    fs::remove_all(data.Path());
    fs::create_directories(data.Path());
    std::ofstream(LedgerFile()) << text;
    // Capturing starts before Launch because the ledger is read while the platform is being built,
    // before Initialise.
    engine::LogCapture log;
    Launch("", false, true);
    EXPECT_TRUE(log.Contains("kept aside as " + (data / "store-ledger.json.corrupt-1").string())) << text;
    std::stringstream aside;
    aside << std::ifstream(data / "store-ledger.json.corrupt-1").rdbuf();
    // Compares the full text, so the damaged ledger must be set aside unaltered.
    EXPECT_EQ(aside.str(), text) << "kept as it was found";
    Initialise();
    EXPECT_EQ(Heard(), (std::vector<std::string>{"store initialised", "initialized"})) << text;
    answer = PurchaseAnswer::Pending;
    // Its id is txn-1 even after the third text, which had nextTransaction 3: nothing is carried
    // over from a refused ledger.
    platform->store().Purchase("coins");
    Run(2);
    // Setting the old file aside must not leave the store without saving; the relaunch below then
    // finds the purchase on disk.
    EXPECT_TRUE(platform->store().ledger().Persistent()) << text;
    Launch("", false, true);
    heard.clear();
    Initialise();
    EXPECT_EQ(Heard(), (std::vector<std::string>{"store initialised", "initialized", "store delivered coins txn-1",
                                                 "process coins txn-1 again"}))
        << "the fresh ledger is written: " << text;
  }
}

TEST_F(PlatformStoreTest, InitialisationFailsOrNeverAnswersAsConfigured) {
  struct Case {
    const char* store;
    std::vector<std::string> heard;  // within a minute
  };
  // Without an initFailure the reason is PurchasingUnavailable. A null latency means that neither
  // initialized nor initializeFailed is ever called.
  const Case cases[] = {
      {R"("init": "fail", "initFailure": "AppNotKnown", "initMessage": "no such app")",
       {"store initFailed - - AppNotKnown", "initializeFailed AppNotKnown no such app"}},
      {R"("init": "fail")", {"store initFailed - - PurchasingUnavailable", "initializeFailed PurchasingUnavailable"}},
      {R"("initLatency": null)", {}},
  };
  for (const Case& c : cases) {
    Launch(c.store);
    platform->store().Initialise({{"coins", ProductType::Consumable}}, Listener());
    // A full minute, so that an empty list means no answer and not a slow one.
    Run(60);
    EXPECT_EQ(Heard(), c.heard) << c.store;
    EXPECT_FALSE(platform->store().Initialised()) << c.store;
    EXPECT_FALSE(platform->store().Product("coins")) << c.store;
    // Buying before the store is initialised opens no sheet. The failure still reaches the
    // listener given to Initialise, even though that call failed or never answered.
    platform->store().Purchase("coins");
    Run(0.02);
    EXPECT_EQ(Heard(), (std::vector<std::string>{"store failed coins - PurchasingUnavailable",
                                                 "purchaseFailed coins PurchasingUnavailable"}))
        << c.store;
  }
}

TEST_F(PlatformStoreTest, LookupsAnswerOnlyForOfferedProducts) {
  Launch();
  Initialise();
  BillingService& store = platform->store();
  // Fatal, because the lines below read through the result.
  ASSERT_TRUE(store.Product("noads"));
  EXPECT_EQ(store.Product("noads")->type, ProductType::NonConsumable);
  EXPECT_EQ(store.Product("noads")->price, "2.99");
  EXPECT_EQ(store.Product("noads")->currency, "EUR");
  EXPECT_EQ(store.LocalizedPrice("coins"), "$0.99");
  EXPECT_TRUE(store.AvailableToPurchase("coins"));
  EXPECT_FALSE(store.AvailableToPurchase("gone"));
  EXPECT_TRUE(store.Product("gone")) << "listed but not for sale";
  EXPECT_FALSE(store.Product("unlisted")) << "registered, but the store does not have it";
  // An unknown product gives an empty price text and no failure, so callers must handle an empty
  // string.
  EXPECT_EQ(store.LocalizedPrice("unlisted"), "");
}

TEST_F(PlatformStoreTest, TheDefaultCatalogueSellsTheWholeGame) {
  namespace ids = StoreProducts;
  // Uses Start and not Launch, so no product list is passed and the built-in catalogue applies.
  Start();
  std::vector<ProductRegistration> all;
  for (std::string_view id : {ids::kMegaPack, ids::kElitePack, ids::kNoAds, ids::kNoAdsPlus, ids::kStarterToolkit,
                              ids::kStarterLimited, ids::kUltimatePack}) {
    all.push_back({std::string(id), ProductType::NonConsumable});
  }
  for (std::string_view id :
       {ids::kCoins1000, ids::kCoins3000, ids::kCoins6000, ids::kBuilderPack, ids::kPowerUpsPack, ids::kGemsPack}) {
    all.push_back({std::string(id), ProductType::Consumable});
  }
  // Created before Initialise so that a warning about differing product types, raised while
  // registering, would be caught.
  engine::LogCapture log;
  // A listener with no callbacks set is enough here, since only the store's own state is checked.
  platform->store().Initialise(all, {});
  Run(1);
  ASSERT_TRUE(platform->store().Initialised());
  EXPECT_FALSE(log.Contains("the store's type applies")) << "the catalogue's types agree with the game's";
  for (const ProductRegistration& r : all) {
    EXPECT_TRUE(platform->store().AvailableToPurchase(r.id)) << r.id;
    EXPECT_EQ(platform->store().LocalizedPrice(r.id).substr(0, 1), "$") << r.id;
  }
}

TEST_F(PlatformStoreTest, ThePlatformFileRefusesABadStoreWithItsKey) {
  struct Case {
    const char* store;
    const char* reason;
  };
  // Prices need a point, so "4,99" is refused, and the lower-case currency "usd" is refused too. A
  // repeated id is blamed on the later entry, hence products[1].
  const Case cases[] = {
      {R"({"sheetLatncy": 1})", R"(unknown key "store.sheetLatncy")"},
      {R"({"init": "maybe"})", R"("store.init" must be "ok" or "fail")"},
      {R"({"initFailure": "Nope"})", R"("store.initFailure" must be)"},
      {R"({"purchases": ["buy", "steal"]})", R"("store.purchases[1]" must be)"},
      {R"({"deferredAfter": -1})", R"("store.deferredAfter" must be)"},
      {R"({"products": [{"id": "a", "type": "consumable"}]})", R"("store.products[0].price" is required)"},
      {R"({"products": [{"id": "a", "type": "consumable", "price": "4,99"}]})", R"("store.products[0].price" must be)"},
      {R"({"products": [{"id": "a", "type": "gift", "price": "1"}]})", R"("store.products[0].type" must be)"},
      {R"({"products": [{"id": "a", "type": "consumable", "price": "1", "currency": "usd"}]})",
       R"("store.products[0].currency" must be)"},
      {R"({"products": [{"id": "a", "type": "consumable", "price": "1"}, {"id": "a", "type": "consumable", "price": "2"}]})",
       R"("store.products[1].id" repeats)"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ParsePlatformConfig(std::string(R"({"store": )") + c.store + "}", &error)) << c.store;
    // Searches for a fragment, so a row need not spell out the list of allowed values that may
    // follow "must be".
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.store << " -> " << error;
  }
}

}  // namespace
}  // namespace platform::test
