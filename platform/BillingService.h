#pragma once
// The phone's billing service, as a local stand-in. The app registers the products it sells and
// a listener, and the service answers after a latency: initialised, or failed with a reason (and
// a message when the platform file gives one). Of the registered products, those the store lists
// are offered; the others are simply not (their lookups answer none).
//
// A purchase opens the purchase sheet (PurchaseSheet), which the platform file's list of answers
// (or a person, in the window) answers: bought, cancelled, declined, deferred (awaiting payment;
// completed later with the same transaction id) or failed. A bought transaction gets an id and a
// receipt and goes to the listener's processPurchase, which answers Complete (a consumable is
// consumed, a non-consumable owned) or Pending (kept unconfirmed until ConfirmPendingPurchase).
// The ledger (StoreLedger) keeps what is open and owned across launches: at the next initialise
// every unconfirmed purchase and every owned non-consumable (a restore) is delivered again, and
// a deferred one from an earlier launch completes (or is delivered again, still deferred).
//
// Every answer arrives on the main thread, from the platform's pump or from a press on the sheet.
// The observer hears each store action ("store" events of `clearway run`) as it happens.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/PlatformConfig.h"
#include "platform/PurchaseSheet.h"
#include "platform/StoreLedger.h"

namespace platform {

class Platform;

enum class ProductType { Consumable, NonConsumable };
enum class InitFailure { PurchasingUnavailable, NoProductsAvailable, AppNotKnown };
// DuplicateTransaction: a non-consumable the player already owns is not sold again.
enum class PurchaseFailure {
  PurchasingUnavailable,
  ExistingPurchasePending,
  ProductUnavailable,
  UserCancelled,
  PaymentDeclined,
  DuplicateTransaction,
  Unknown
};
enum class PurchaseAnswer { Complete, Pending };

std::string_view InitFailureName(InitFailure reason);        // "PurchasingUnavailable", ...
std::string_view PurchaseFailureName(PurchaseFailure reason);  // "UserCancelled", ...

// A product as the store offers it.
struct StoreProduct {
  std::string id;
  ProductType type = ProductType::Consumable;
  std::string priceText;  // localised: "$4.99", "4,99 €"
  std::string price;      // decimal text: "4.99"
  std::string currency;   // ISO 4217: "USD"
  std::string title;      // localised name, as the store shows it: "No Ads"
  bool availableToPurchase = true;
};

struct ProductRegistration {
  std::string id;
  ProductType type = ProductType::Consumable;
};

// One transaction handed to processPurchase.
struct StorePurchase {
  std::string product;
  std::string transaction;
  std::string receipt;
  bool deferred = false;  // awaiting payment: the answer is not used, the store completes it later
  // Handed over again at initialise: an unconfirmed purchase or deferred one from before, or an
  // owned non-consumable (restored). A restored purchase was granted at some earlier launch, as
  // far as the store can tell; `restored` says so, so the app can grant only what is missing.
  bool redelivered = false;
  bool restored = false;
};

// Unset entries are skipped; an unset (or throwing) processPurchase counts as Pending, so the
// purchase stays in the ledger and is delivered again rather than lost.
struct BillingListener {
  std::function<void()> initialized;
  std::function<void(InitFailure reason, const std::optional<std::string>& message)> initializeFailed;
  std::function<PurchaseAnswer(const StorePurchase&)> processPurchase;
  std::function<void(const std::string& product, PurchaseFailure reason, const std::string& message)> purchaseFailed;
};

class BillingService {
 public:
  // `ledgerFile`: null keeps the ledger in memory for this run.
  BillingService(Platform& platform, PlatformConfig::Store config, std::optional<std::filesystem::path> ledgerFile);
  ~BillingService();
  BillingService(const BillingService&) = delete;
  BillingService& operator=(const BillingService&) = delete;

  // Answers after store.initLatency (null: never). Refused with a warning while one is in flight
  // or once initialised; after a failure it may be tried again.
  void Initialise(std::vector<ProductRegistration> products, BillingListener listener);
  bool Initialised() const { return initialised_; }
  // Drops the listener (its owner is going); later answers are heard by nobody.
  void ClearListener() { listener_ = {}; }

  // Offered products only (registered and listed); none before initialise.
  std::optional<StoreProduct> Product(std::string_view id) const;
  std::vector<StoreProduct> Products() const;
  // The localised price text, or "" for a product that is not offered.
  std::string LocalizedPrice(std::string_view id) const;
  bool AvailableToPurchase(std::string_view id) const;

  // Starts a purchase. It fails on the next pump, without a sheet, when the store is not
  // initialised (PurchasingUnavailable), for a product not offered or not available
  // (ProductUnavailable), for one with a deferred or unconfirmed transaction, or while a sheet is
  // up (ExistingPurchasePending), and for an owned non-consumable (DuplicateTransaction).
  void Purchase(const std::string& productId);
  // Confirms the unconfirmed transaction named by its id or by its product. False when there is
  // none (a deferred one cannot be confirmed: it is awaiting payment).
  bool ConfirmPendingPurchase(const std::string& transactionOrProduct);

  PurchaseSheet& sheet() { return sheet_; }
  const StoreLedger& ledger() const { return ledger_; }

 private:
  void Schedule(double seconds, std::function<void()> fn);
  void Answered(const std::string& product, PurchaseSheet::Answer answer);
  void FailSoon(const std::string& product, PurchaseFailure reason, const std::string& message);
  void Fail(const std::string& product, PurchaseFailure reason, const std::string& message);
  std::string NewTransaction(const StoreProduct& product, StoreLedger::State state);
  void CompleteDeferred(const std::string& transaction);
  // Hands the transaction to processPurchase; the answer settles it (Complete) or keeps it open.
  void Deliver(const std::string& transaction, bool redelivered);
  PurchaseAnswer Ask(const StorePurchase& purchase);
  void Settle(const std::string& transaction);
  void RedeliverAtStart();
  void Observe(std::string_view action, std::string_view product = {}, std::string_view transaction = {},
               std::string_view reason = {}) const;

  Platform* platform_;
  PlatformConfig::Store config_;
  StoreLedger ledger_;
  PurchaseSheet sheet_;
  BillingListener listener_;
  bool initialising_ = false;
  bool initialised_ = false;
  std::map<std::string, StoreProduct, std::less<>> offered_;
  size_t nextAnswer_ = 0;  // the next entry of config_.purchases
  // Answers still to come, by our own key, so the service can cancel them when it goes.
  std::map<uint64_t, uint64_t> timers_;
  uint64_t nextTimer_ = 1;
};

}  // namespace platform
