/*
 * Acts as the store for the app: it offers products, sells them through a purchase sheet and
 * records purchases in a ledger that outlives the run when it has a file. Initialise fills
 * offered_ and delivers what the ledger still holds. Purchase opens the sheet, Answered writes a
 * bought or deferred entry, and Deliver hands a paid one to the listener through Ask. Settle
 * closes an entry, either on a Complete answer or later through ConfirmPendingPurchase. Delayed
 * work goes through Schedule so that the destructor can cancel it.
 */
#include "platform/BillingService.h"

#include <cmath>
#include <exception>
#include <utility>

#include "engine/json/Json.h"
#include "engine/log/Log.h"
#include "platform/Platform.h"

namespace platform {

// The switch has no default, so a compiler can warn when a new reason lacks a name; the last
// return serves values outside the enum.
std::string_view InitFailureName(InitFailure reason) {
  switch (reason) {
    case InitFailure::PurchasingUnavailable: return "PurchasingUnavailable";
    case InitFailure::NoProductsAvailable: return "NoProductsAvailable";
    case InitFailure::AppNotKnown: return "AppNotKnown";
  }
  return "PurchasingUnavailable";
}

std::string_view PurchaseFailureName(PurchaseFailure reason) {
  switch (reason) {
    case PurchaseFailure::PurchasingUnavailable: return "PurchasingUnavailable";
    case PurchaseFailure::ExistingPurchasePending: return "ExistingPurchasePending";
    case PurchaseFailure::ProductUnavailable: return "ProductUnavailable";
    case PurchaseFailure::UserCancelled: return "UserCancelled";
    case PurchaseFailure::PaymentDeclined: return "PaymentDeclined";
    case PurchaseFailure::DuplicateTransaction: return "DuplicateTransaction";
    case PurchaseFailure::Unknown: return "Unknown";
  }
  return "Unknown";
}

namespace {

// Turns the configured text into a reason. Text that matches neither name, including a misspelt
// one, counts as PurchasingUnavailable.
InitFailure InitFailureNamed(const std::string& name) {
  if (name == "NoProductsAvailable") return InitFailure::NoProductsAvailable;
  if (name == "AppNotKnown") return InitFailure::AppNotKnown;
  return InitFailure::PurchasingUnavailable;
}

std::string_view TypeName(ProductType type) { return type == ProductType::Consumable ? "consumable" : "nonConsumable"; }

}  // namespace

BillingService::BillingService(Platform& platform, PlatformConfig::Store config,
                               std::optional<std::filesystem::path> ledgerFile)
    : platform_(&platform), config_(std::move(config)), ledger_(std::move(ledgerFile)), sheet_(platform) {}

// Pending callbacks hold this, so they are cancelled before the members go away.
BillingService::~BillingService() {
  // Nothing more is answered: whatever is open stays in the ledger for the next launch.
  for (const auto& [key, id] : timers_) platform_->scheduler().Cancel(id);
  timers_.clear();
}

void BillingService::Schedule(double seconds, std::function<void()> fn) {
  // The callback needs a key to remove its own map entry, and the scheduler's id is not known
  // until After has returned. A counter of our own is known beforehand.
  const uint64_t key = nextTimer_++;
  timers_[key] = platform_->scheduler().After(seconds, [this, key, fn = std::move(fn)] {
    // Removed before fn runs, so the map holds just the timers still pending, even when fn
    // schedules another.
    timers_.erase(key);
    fn();
  });
}

void BillingService::Observe(std::string_view action, std::string_view product, std::string_view transaction,
                             std::string_view reason) const {
  platform_->observer().OnStore(action, product, transaction, reason);
}

// --- Initialising --------------------------------------------------------------------------------

void BillingService::Initialise(std::vector<ProductRegistration> products, BillingListener listener) {
  // Both flags are false again after a failed initialise, so the app may retry, with a new
  // listener if it likes.
  if (initialised_ || initialising_) {
    engine::LogWarning(initialised_ ? "store: already initialised; the second initialise is ignored"
                                    : "store: initialise is already under way; the second one is ignored");
    return;
  }
  initialising_ = true;
  listener_ = std::move(listener);
  // initialising_ stays true here, so later calls are ignored and purchases keep failing as not
  // initialised.
  if (!config_.initLatency) return;  // a store that never answers
  Schedule(*config_.initLatency, [this, products = std::move(products)] {
    // Cleared before the listener hears the result, so it can call Initialise again from within
    // initializeFailed.
    initialising_ = false;
    if (config_.init == "fail") {
      const InitFailure reason = InitFailureNamed(config_.initFailure);
      Observe("initFailed", {}, {}, InitFailureName(reason));
      if (listener_.initializeFailed) listener_.initializeFailed(reason, config_.initMessage);
      return;
    }
    offered_.clear();
    for (const ProductRegistration& r : products) {
      // A product is offered when it is both registered and listed. With a and b registered and b
      // and c listed, b alone is offered, and a is left out without a warning.
      for (const StoreProductConfig& listed : config_.products) {
        if (listed.id != r.id) continue;
        StoreProduct p;
        p.id = listed.id;
        p.type = listed.consumable ? ProductType::Consumable : ProductType::NonConsumable;
        p.priceText = listed.priceText;
        p.price = listed.price;
        p.currency = listed.currency;
        p.title = listed.title;
        p.availableToPurchase = listed.available;
        // The store's listing decides how a purchase is settled; an app that thinks otherwise
        // would wait for a consumable to come back that the store keeps as owned, or the reverse.
        if (p.type != r.type) {
          engine::LogWarning("store: \"" + r.id + "\" is registered as " + std::string(TypeName(r.type)) +
                             " but the store lists it as " + std::string(TypeName(p.type)) + "; the store's type applies");
        }
        offered_[p.id] = p;
      }
    }
    // Set before the callback, so the app can already buy from inside initialized.
    initialised_ = true;
    Observe("initialised");
    if (listener_.initialized) listener_.initialized();
    // Old purchases come after initialized, so the app hears that the store is ready before it is
    // handed one.
    RedeliverAtStart();
  });
}

// Runs through the ledger once after a successful initialise. Deferred entries are completed or
// announced again; unconfirmed and owned ones are delivered, so an owned product is restored at
// each successful start.
void BillingService::RedeliverAtStart() {
  // A copy of the ids: delivering may settle (remove) entries.
  std::vector<std::string> transactions;
  for (const StoreLedger::Entry& e : ledger_.Entries()) transactions.push_back(e.transaction);
  for (const std::string& t : transactions) {
    // Looked up afresh for each id, since the listener may have confirmed this entry while an
    // earlier one was delivered.
    const StoreLedger::Entry* e = ledger_.Find(t);
    // Kept for a launch that registers the product again.
    if (!e || !offered_.count(e->product)) continue;
    if (e->state == StoreLedger::State::Deferred) {
      if (config_.completeDeferredAtStart) {
        // This path delivers the purchase as newly paid, with the redelivered flag false.
        CompleteDeferred(t);
      } else {
        // Still awaiting payment: the app hears of it again, so it can keep blocking a second
        // purchase of the product after a relaunch.
        StorePurchase p{e->product, e->transaction, e->receipt, true, true, false};
        Observe("delivered", p.product, p.transaction);
        // The answer is ignored: a Complete must not settle a purchase that has not been paid.
        Ask(p);
      }
      continue;
    }
    Observe("delivered", e->product, e->transaction);
    Deliver(t, true);
  }
}

// --- Lookups -------------------------------------------------------------------------------------

std::optional<StoreProduct> BillingService::Product(std::string_view id) const {
  // offered_ is empty until an initialise succeeds, so an early lookup finds nothing, like one for
  // an unknown id.
  const auto it = offered_.find(id);
  if (it == offered_.end()) return std::nullopt;
  return it->second;
}

std::vector<StoreProduct> BillingService::Products() const {
  std::vector<StoreProduct> out;
  for (const auto& [id, p] : offered_) out.push_back(p);
  return out;
}

std::string BillingService::LocalizedPrice(std::string_view id) const {
  const auto it = offered_.find(id);
  // An id that is not offered gives an empty text, not an error.
  return it == offered_.end() ? std::string() : it->second.priceText;
}

bool BillingService::AvailableToPurchase(std::string_view id) const {
  const auto it = offered_.find(id);
  return it != offered_.end() && it->second.availableToPurchase;
}

// --- Buying --------------------------------------------------------------------------------------

void BillingService::Purchase(const std::string& productId) {
  // The checks run from the store's state to the product's, and the first that fails decides the
  // reason. They report through FailSoon, so the app's failure callback does not run inside its
  // own call.
  if (!initialised_) {
    FailSoon(productId, PurchaseFailure::PurchasingUnavailable, "the store is not initialised");
    return;
  }
  const auto it = offered_.find(productId);
  // An unknown id and a listed but unavailable product get the same reason.
  if (it == offered_.end() || !it->second.availableToPurchase) {
    FailSoon(productId, PurchaseFailure::ProductUnavailable, "the product is not available for purchase");
    return;
  }
  // Applies to consumables too: one still open has to be closed before the same product can be
  // bought again.
  if (ledger_.OpenFor(productId)) {
    FailSoon(productId, PurchaseFailure::ExistingPurchasePending, "a purchase of the product is still open");
    return;
  }
  // Consumables pass, since Settle removes them from the ledger instead of marking them owned.
  if (it->second.type == ProductType::NonConsumable && ledger_.Owns(productId)) {
    // Selling it again would charge the player twice for what they have.
    FailSoon(productId, PurchaseFailure::DuplicateTransaction, "the product is already owned");
    return;
  }
  // There is one sheet for the whole service, so a different product is refused as well.
  if (sheet_.Showing()) {
    FailSoon(productId, PurchaseFailure::ExistingPurchasePending, "another purchase is on screen");
    return;
  }
  PurchaseSheet::Answer answer = PurchaseSheet::Answer::Buy;
  // A scripted answer is used up only by a purchase that reaches the sheet; those refused above
  // leave it for the next. With two answers configured, the third sheet gets Buy, as does a name
  // that is not recognised.
  if (nextAnswer_ < config_.purchases.size()) {
    answer = PurchaseSheet::AnswerNamed(config_.purchases[nextAnswer_++]).value_or(PurchaseSheet::Answer::Buy);
  }
  Observe("sheet", productId);
  // The id is captured by copy, because the answer can come after the caller's string is gone.
  sheet_.Open(productId, it->second.priceText, answer, config_.sheetLatency,
              [this, productId](PurchaseSheet::Answer a) { Answered(productId, a); });
}

void BillingService::Answered(const std::string& product, PurchaseSheet::Answer answer) {
  // Looked up again because Purchase does not hand over its iterator; a product no longer offered
  // ends the purchase without a report.
  const auto it = offered_.find(product);
  if (it == offered_.end()) return;
  switch (answer) {
    case PurchaseSheet::Answer::Buy: {
      // In the ledger before the app hears of it: a run that dies inside processPurchase still
      // has the purchase to deliver at the next launch.
      const std::string t = NewTransaction(it->second, StoreLedger::State::Unconfirmed);
      Observe("purchased", product, t);
      Deliver(t, false);
      return;
    }
    case PurchaseSheet::Answer::Defer: {
      // Recorded before the app is told, so a deferred purchase is still known at the next launch
      // if the run ends first.
      const std::string t = NewTransaction(it->second, StoreLedger::State::Deferred);
      const StoreLedger::Entry* e = ledger_.Find(t);
      Observe("deferred", product, t);
      Ask(StorePurchase{product, t, e ? e->receipt : std::string(), true, false, false});
      // Without a configured delay the entry stays deferred in this run, and RedeliverAtStart
      // picks it up later. The timer takes the transaction id, not the entry, and CompleteDeferred
      // looks it up again.
      if (config_.deferredAfter) Schedule(*config_.deferredAfter, [this, t] { CompleteDeferred(t); });
      return;
    }
    case PurchaseSheet::Answer::Cancel:
      Fail(product, PurchaseFailure::UserCancelled, "the player cancelled the purchase");
      return;
    case PurchaseSheet::Answer::Decline:
      Fail(product, PurchaseFailure::PaymentDeclined, "the payment was declined");
      return;
    case PurchaseSheet::Answer::Fail:
      Fail(product, PurchaseFailure::Unknown, "the purchase failed");
      return;
  }
}

// Builds the ledger entry with its receipt, adds it and returns its id. The state decides what
// follows: Unconfirmed can be settled, Deferred has to be paid first.
std::string BillingService::NewTransaction(const StoreProduct& product, StoreLedger::State state) {
  StoreLedger::Entry e;
  e.transaction = ledger_.NextTransactionId();
  e.product = product.id;
  e.consumable = product.type == ProductType::Consumable;
  e.state = state;
  // The purchase time is cut to whole seconds: 12.9 is written as second 12.
  const engine::Json receipt = {{"store", "clearway-local-store"},
                                {"product", product.id},
                                {"transaction", e.transaction},
                                {"price", product.price},
                                {"currency", product.currency},
                                {"purchasedAt", FormatIsoUtc(static_cast<int64_t>(std::floor(platform_->WallSeconds())))}};
  // Invalid UTF-8 in a product's texts is replaced instead of throwing in the middle of a
  // purchase.
  e.receipt = receipt.dump(-1, ' ', false, engine::Json::error_handler_t::replace);
  // Copied before the entry is moved into the ledger, which would leave its own id unspecified.
  const std::string id = e.transaction;
  ledger_.Add(std::move(e));
  return id;
}

void BillingService::CompleteDeferred(const std::string& transaction) {
  const StoreLedger::Entry* e = ledger_.Find(transaction);
  // Makes a repeated or late call harmless: an entry that is gone or already paid is not delivered
  // again from here.
  if (!e || e->state != StoreLedger::State::Deferred) return;
  // The state has to change before Deliver, which settles nothing but an Unconfirmed entry.
  ledger_.SetState(transaction, StoreLedger::State::Unconfirmed);
  Observe("purchased", e->product, transaction);
  Deliver(transaction, false);
}

// Hands a paid or owned entry to the app and settles it if the app answers Complete. With Pending
// it stays in the ledger until ConfirmPendingPurchase or the next start.
void BillingService::Deliver(const std::string& transaction, bool redelivered) {
  const StoreLedger::Entry* e = ledger_.Find(transaction);
  if (!e) return;
  // The first flag is true for a purchase awaiting payment, so it is false here; the second marks
  // a redelivery and the third a product that is already owned.
  StorePurchase p{e->product, e->transaction, e->receipt, false, redelivered, e->state == StoreLedger::State::Owned};
  const PurchaseAnswer answer = Ask(p);
  // An owned product is settled already, whatever the app answers about its restore.
  e = ledger_.Find(transaction);
  // The entry was looked up again because the app may have confirmed it during Ask. It is then
  // gone or owned, and settling it here would report it confirmed twice.
  if (answer == PurchaseAnswer::Complete && e && e->state == StoreLedger::State::Unconfirmed) Settle(transaction);
}

// Calls the app and turns a missing handler or an exception into Pending, so a purchase is not
// settled unless the app says so.
PurchaseAnswer BillingService::Ask(const StorePurchase& purchase) {
  if (!listener_.processPurchase) return PurchaseAnswer::Pending;
  // Copied: the listener may be replaced or cleared while it runs.
  const auto process = listener_.processPurchase;
  try {
    return process(purchase);
  } catch (const std::exception& e) {
    engine::LogError("store: processPurchase threw (" + std::string(e.what()) + "); " + purchase.transaction +
                     " stays unconfirmed");
  } catch (...) {
    engine::LogError("store: processPurchase threw; " + purchase.transaction + " stays unconfirmed");
  }
  return PurchaseAnswer::Pending;
}

void BillingService::Settle(const std::string& transaction) {
  const StoreLedger::Entry* e = ledger_.Find(transaction);
  if (!e) return;
  // Copied because the consumable branch removes the entry, and the report below still needs the
  // product.
  const std::string product = e->product;
  // Removing a consumable lets it be bought again. A non-consumable stays as Owned, which blocks a
  // second sale and has it delivered again at the next start.
  if (e->consumable) {
    ledger_.Remove(transaction);
  } else {
    ledger_.SetState(transaction, StoreLedger::State::Owned);
  }
  Observe("confirmed", product, transaction);
}

// Settles a purchase that the app answered with Pending. The text is tried as a transaction id
// first and then as a product id. False means nothing was settled: no such entry, one already
// owned, or one still awaiting payment.
bool BillingService::ConfirmPendingPurchase(const std::string& transactionOrProduct) {
  const StoreLedger::Entry* e = ledger_.Find(transactionOrProduct);
  if (!e) e = ledger_.OpenFor(transactionOrProduct);
  if (!e || e->state == StoreLedger::State::Owned) return false;
  if (e->state == StoreLedger::State::Deferred) {
    engine::LogWarning("store: " + e->transaction + " (" + e->product +
                       ") is awaiting payment and cannot be confirmed yet");
    return false;
  }
  Settle(e->transaction);
  return true;
}

// Product, reason and message are captured by copy, since the caller's strings may be gone when
// the timer runs.
void BillingService::FailSoon(const std::string& product, PurchaseFailure reason, const std::string& message) {
  // A store call never answers from inside itself.
  Schedule(0, [this, product, reason, message] { Fail(product, reason, message); });
}

void BillingService::Fail(const std::string& product, PurchaseFailure reason, const std::string& message) {
  // The observer hears of the failure before the app does, and without a transaction, because a
  // failed purchase gets no ledger entry.
  Observe("failed", product, {}, PurchaseFailureName(reason));
  if (listener_.purchaseFailed) listener_.purchaseFailed(product, reason, message);
}

}  // namespace platform
