// Purchases as a player meets them, through `clearway run`: the platform file answers each
// purchase sheet, data-folder relaunches carry the store's ledger and the preferences over, and
// the JSON lines are read back. Buying ad removal is the usual purchase here: the level's "No Ads"
// button (first launches) and the menu's (second launches) buy it directly.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/prefs/SqlitePrefs.h"
#include "tests/app/CommandRun.h"
#include "tests/engine/prefs/TempDir.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

const std::string kBridge = "Quillora: inApp Purchases: ";
const std::string kLevelNoAds = "ShopHud/RemoveAdsButton";
const std::string kMenuNoAds = "MenuCanvas/TopBar/RemoveAdsButton";
const std::string kMenuCoins = "MenuCanvas/TopBar/Coins";
const std::string kAckOk = "InAppPurchaser/AckDialog/Card/OkButton";
std::string Row(const std::string& name) { return "ShopCanvas/ShopPanel/Card/Viewport/Content/" + name + "/BuyButton"; }

Json Click(double at, const std::string& path) { return {{"at", at}, {"do", "click"}, {"path", path}}; }
Json ClickText(double at, const std::string& text) { return {{"at", at}, {"do", "click"}, {"text", text}}; }
Json Tap(double at, const std::string& vehicle) { return {{"at", at}, {"do", "tap"}, {"vehicle", vehicle}}; }
Json Focus(double at, bool gained) { return {{"at", at}, {"do", "focus"}, {"gained", gained}}; }

// The lines of one run.
struct Events {
  std::vector<Json> lines;

  // The bridge's own log lines, without their prefix.
  std::vector<std::string> Bridge() const {
    std::vector<std::string> out;
    for (const Json& e : lines) {
      if (e["event"] != "log") continue;
      const std::string text = e["text"];
      if (text.rfind(kBridge, 0) == 0) out.push_back(text.substr(kBridge.size()));
    }
    return out;
  }
  bool Logged(const std::string& text) const {
    for (const Json& e : lines) {
      if (e["event"] == "log" && e["text"] == text) return true;
    }
    return false;
  }
  // "sheet clearway.noads", "failed clearway.noads UserCancelled", "initialised".
  std::vector<std::string> Store() const {
    std::vector<std::string> out;
    for (const Json& e : lines) {
      if (e["event"] != "store") continue;
      std::string s = e["action"];
      for (const char* field : {"product", "reason"}) {
        if (e.contains(field)) s += " " + e[field].get<std::string>();
      }
      out.push_back(s);
    }
    return out;
  }
  int Writes(const std::string& key) const {
    int n = 0;
    for (const Json& e : lines) n += e["event"] == "prefs" && e["key"] == key;
    return n;
  }
  // Ad actions of `format` from time `after` on.
  int Ads(const std::string& format, const std::string& action, double after = 0) const {
    int n = 0;
    for (const Json& e : lines) {
      n += e["event"] == "ad" && e["format"] == format && e["action"] == action && e["t"].get<double>() >= after;
    }
    return n;
  }
  // The parameters of the first analytics event `name` (null when none was sent).
  Json Params(const std::string& name) const {
    for (const Json& e : lines) {
      if (e["event"] == "analytics" && e["service"] == "firebase" && e["name"] == name) return e["params"];
    }
    return nullptr;
  }
  int Analytics(const std::string& name) const {
    int n = 0;
    for (const Json& e : lines) n += e["event"] == "analytics" && e["service"] == "firebase" && e["name"] == name;
    return n;
  }
};

class ShopRun : public ::testing::Test {
 protected:
  // One launch. `dataDir` false: no data folder (a first launch that keeps nothing).
  Events Run(const Json& script, double seconds, const std::string& platformJson = "{}", bool dataDir = true) {
    const fs::path scriptFile = dir / ("script-" + std::to_string(runs) + ".json");
    const fs::path platformFile = dir / ("platform-" + std::to_string(runs) + ".json");
    ++runs;
    std::ofstream(scriptFile) << script.dump();
    std::ofstream(platformFile) << platformJson;
    std::string args = "run --seconds " + std::to_string(seconds) + " --script '" + scriptFile.string() +
                       "' --platform '" + platformFile.string() + "'";
    if (dataDir) args += " --data-dir '" + data.string() + "'";
    const clearway_test::CommandRun r = clearway_test::RunClearway(args);
    EXPECT_EQ(r.status, 0) << r.err;
    Events events;
    events.lines = clearway_test::EventsOf(r.out);
    return events;
  }
  // A short first launch, so that the next one is a second launch (the main menu).
  void FirstLaunch() { Run(Json::array(), 2); }

  std::unique_ptr<engine::SqlitePrefs> Prefs() { return engine::SqlitePrefs::Open(data / "prefs.db"); }
  int Stored(const std::string& key, int absent = -1) {
    std::unique_ptr<engine::SqlitePrefs> prefs = Prefs();
    return prefs ? prefs->GetInt(key, absent) : absent;
  }
  // The ledger's entries of `product` set to `state`.
  void SetLedgerState(const std::string& product, const std::string& state) {
    Json ledger = Json::parse(std::ifstream(data / "store-ledger.json"));
    for (Json& t : ledger["transactions"]) {
      if (t["product"] == product) t["state"] = state;
    }
    std::ofstream(data / "store-ledger.json") << ledger.dump();
  }

  engine::test::TempDir dir;
  fs::path data = dir / "data";
  int runs = 0;

  void SetUp() override { fs::create_directories(data); }
};

// The level's "No Ads" at 3 s: the sheet opens then and answers a second later.
TEST_F(ShopRun, EachStoreAnswerIsLoggedAndOnlyABuyGrants) {
  const std::vector<std::string> start = {"Initin IAP", "SKU List Size::13", "Init IAP Done"};
  const std::vector<std::string> buying = {"purchase item::clearway.noads",
                                           "Purchasing product asychronously: 'clearway.noads'"};
  struct Case {
    const char* name;
    std::string platform;
    std::vector<std::string> bridge;  // after the start lines
    std::vector<std::string> store;
    bool granted;
  };
  auto join = [](std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  const std::string failed = "OnPurchaseFailed: FAIL. Product: 'clearway.noads', PurchaseFailureReason: ";
  const Case cases[] = {
      {"buy", R"({"store": {"purchases": ["buy"]}})",
       join(join({"OnInitialized: PASS"}, buying),
            {"In ProcessPurchase:clearway.noads txn-1", "Removing from pending products", "Call back is not null",
             "In ShowAcknowledgePurchase"}),
       {"initialised", "sheet clearway.noads", "purchased clearway.noads", "confirmed clearway.noads"}, true},
      {"cancel", R"({"store": {"purchases": ["cancel"]}})",
       join(join({"OnInitialized: PASS"}, buying), {failed + "UserCancelled"}),
       {"initialised", "sheet clearway.noads", "failed clearway.noads UserCancelled"}, false},
      {"decline", R"({"store": {"purchases": ["decline"]}})",
       join(join({"OnInitialized: PASS"}, buying), {failed + "PaymentDeclined"}),
       {"initialised", "sheet clearway.noads", "failed clearway.noads PaymentDeclined"}, false},
      {"a product the store does not sell",
       R"({"store": {"products": [{"id": "clearway.coins1000", "type": "consumable", "price": "0.99"}]}})",
       {"OnInitialized: PASS", "purchase item::clearway.noads",
        "BuyProductID: FAIL. Not purchasing product, either is not found or is not available for purchase"},
       {"initialised"}, false},
      {"a store that never answers", R"({"store": {"initLatency": null}})",
       {"purchase item::clearway.noads", "BuyProductID FAIL. Not initialized."}, {}, false},
      {"a store that fails", R"({"store": {"init": "fail", "initFailure": "AppNotKnown", "initMessage": "no app"}})",
       {"OnInitializeFailed InitializationFailureReason:AppNotKnown with Message : no app",
        "purchase item::clearway.noads", "BuyProductID FAIL. Not initialized."},
       {"initFailed AppNotKnown"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Events run = Run(Json::array({Click(3, kLevelNoAds)}), 6, c.platform, false);
    EXPECT_EQ(run.Bridge(), join(start, c.bridge));
    EXPECT_EQ(run.Store(), c.store);
    EXPECT_EQ(run.Writes("RemoveAds"), c.granted ? 1 : 0);
    EXPECT_EQ(run.Writes("OneInappPurchased"), c.granted ? 1 : 0);
    EXPECT_EQ(run.Analytics("InAppPurchased"), c.granted ? 1 : 0);
    if (c.granted) {
      // The store's localised title and price, under the shop's placement.
      const Json p = run.Params("InAppPurchased");
      EXPECT_EQ(p["Title"], "No Ads");
      EXPECT_EQ(p["Price"], 2.99);
      EXPECT_EQ(p["Currency"], "USD");
      EXPECT_EQ(p["Placeholder"], "Shop");
    }
    EXPECT_EQ(run.Logged("InApp: PurchaseFailed was called for clearway.noads"),
              c.store.size() == 3 && !c.granted);
  }
}

TEST_F(ShopRun, ADeferredPurchaseIsGrantedOnceWhenItIsPaid) {
  // Paid 3 s later in the same run. The second press waits for the payment (no second sheet) and
  // listens for it, so the payment is granted at once.
  const Events later = Run(Json::array({Click(3, kLevelNoAds), Click(5, kLevelNoAds)}), 10,
                           R"({"store": {"purchases": ["defer"], "deferredAfter": 3}})");
  EXPECT_EQ(later.Store(), (std::vector<std::string>{"initialised", "sheet clearway.noads", "deferred clearway.noads",
                                                     "purchased clearway.noads", "confirmed clearway.noads"}));
  const std::vector<std::string> bridge = later.Bridge();
  for (const char* line : {"Adding to pending products", "Call back is not null"}) {
    EXPECT_NE(std::find(bridge.begin(), bridge.end(), line), bridge.end()) << line;
  }
  EXPECT_EQ(later.Writes("RemoveAds"), 1);

  // Left open for the run and paid by the next launch's start, when no screen listens: the menu's
  // shop delivers it at its first round, 10 s after it opened.
  fs::remove_all(data);
  fs::create_directories(data);
  const Events deferred =
      Run(Json::array({Click(3, kLevelNoAds)}), 6, R"({"store": {"purchases": ["defer"], "deferredAfter": null}})");
  EXPECT_EQ(deferred.Writes("RemoveAds"), 0);
  const Events next = Run(Json::array(), 20);
  EXPECT_EQ(next.Store(),
            (std::vector<std::string>{"initialised", "purchased clearway.noads", "confirmed clearway.noads"}));
  const std::vector<std::string> delivered = next.Bridge();
  for (const char* line :
       {"Call back is null so adding in completed products", "items provided now showing acknowledge dialog"}) {
    EXPECT_NE(std::find(delivered.begin(), delivered.end(), line), delivered.end()) << line;
  }
  EXPECT_EQ(next.Writes("RemoveAds"), 1);
  EXPECT_EQ(Stored("OneInappPurchased"), 1);
}

TEST_F(ShopRun, BoughtAdRemovalEndsInterstitialsAndBannersButNotRewardedAds) {
  for (bool bought : {false, true}) {
    SCOPED_TRACE(bought ? "bought" : "not bought");
    fs::remove_all(data);
    fs::create_directories(data);
    FirstLaunch();
    // The menu at 6.4 s: ad removal bought (or the sheet cancelled), then level 1 played and won.
    const Json script = Json::array({Click(8, kMenuNoAds), Click(9.5, kAckOk), ClickText(10, "PLAY"),
                                     Tap(12, "car_2"), Tap(14, "car_3"), Tap(16, "car_1")});
    const Events run = Run(script, 24, bought ? "{}" : R"({"store": {"purchases": ["cancel"]}})");
    EXPECT_EQ(run.Writes("RemoveAds"), bought ? 1 : 0);
    EXPECT_EQ(run.Ads("Interstitial", "show", 9) > 0, !bought);
    EXPECT_EQ(run.Ads("Banner", "shown", 9) > 0, !bought);
    if (!bought) continue;
    // A later launch: still no banner, and the free coins' rewarded video plays and pays.
    const Events later = Run(Json::array({Click(8, kMenuCoins), Click(8.5, Row("FreeCoins"))}), 16);
    EXPECT_EQ(later.Ads("Rewarded", "show"), 1);
    EXPECT_EQ(later.Ads("Banner", "shown"), 0);
    EXPECT_EQ(later.Ads("AppOpen", "show"), 0);
    EXPECT_EQ(Stored("coins"), 50);
  }
}

TEST_F(ShopRun, ARestoreOnAFreshInstallGivesBackTheAdRemovalOnlyAndNothingTwice) {
  FirstLaunch();
  const Events bought = Run(Json::array({Click(8, kMenuCoins), Click(8.5, Row("NoAdsPlus"))}), 12);
  ASSERT_EQ(Stored("coins"), 500);
  ASSERT_EQ(Stored("RemoveAds"), 1);
  // A new install on the same store account: the preferences are gone, the store's ledger is not.
  fs::remove(data / "prefs.db");
  fs::remove(data / "prefs.db-wal");
  fs::remove(data / "prefs.db-shm");
  for (int launch = 0; launch < 2; ++launch) {
    SCOPED_TRACE(launch == 0 ? "the fresh install" : "its next launch");
    const Events run = Run(Json::array(), 14);
    EXPECT_EQ(run.Store(), (std::vector<std::string>{"initialised", "delivered clearway.noadsplus"}));
    EXPECT_EQ(Stored("RemoveAds"), 1);
    EXPECT_EQ(Stored("coins", 0), 0) << "the coins were granted once, before the reinstall";
    EXPECT_EQ(run.Analytics("InAppPurchased"), 0);
  }
}

TEST_F(ShopRun, AKillBetweenGrantAndConfirmIsConfirmedAtRelaunchWithoutASecondGrant) {
  FirstLaunch();
  Run(Json::array({Click(8, kMenuCoins), Click(8.5, Row("NoAdsPlus"))}), 12);
  ASSERT_EQ(Stored("coins"), 500);
  // What a kill right after the grant leaves: the coins and the transaction id stored, the store
  // never told (the purchase unconfirmed), and the ad removal, stored a frame later, missing.
  SetLedgerState("clearway.noadsplus", "unconfirmed");
  Prefs()->DeleteKey("RemoveAds");
  const Events relaunch = Run(Json::array(), 20);
  EXPECT_EQ(relaunch.Store(), (std::vector<std::string>{"initialised", "delivered clearway.noadsplus",
                                                        "confirmed clearway.noadsplus"}));
  EXPECT_TRUE(relaunch.Logged(kBridge + "Already granted, confirming: txn-1"));
  EXPECT_EQ(relaunch.Writes("coins"), 0);
  EXPECT_EQ(Stored("coins"), 500);
  EXPECT_EQ(Stored("RemoveAds"), 1) << "the part that is safe twice comes back";
}

TEST_F(ShopRun, NoAppOpenAdWhenTheFocusComesBackFromThePurchaseSheet) {
  struct Case {
    const char* name;
    Json script;
    bool appOpen;
  };
  // 40 s in, well past the launch ad: leaving the app and coming back shows the resume ad.
  const Case cases[] = {{"the purchase sheet", Json::array({Click(39, kMenuNoAds)}), false},
                        {"the player leaving the app", Json::array({Focus(39, false), Focus(40, true)}), true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(data);
    fs::create_directories(data);
    FirstLaunch();
    const Events run = Run(c.script, 45, R"({"store": {"purchases": ["cancel"]}})");
    EXPECT_EQ(run.Ads("AppOpen", "show", 39) > 0, c.appOpen);
    EXPECT_EQ(run.Logged("Quillora: Cannot Show Open Ads because they are Temporarily Disabled."), !c.appOpen);
  }
}

}  // namespace
