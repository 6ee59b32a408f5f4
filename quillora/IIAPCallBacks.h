#pragma once
// What a screen that sells hears from the purchase bridge (InAppPurchaser). The bridge confirms a
// purchase with the store only after the screen has granted it, so a grant must be stored (and
// flushed) by the time PurchaseSuccessful returns.

#include <string>

#include "engine/routine/Routine.h"

namespace quillora {

class IIAPCallBacks {
 public:
  virtual ~IIAPCallBacks() = default;

  // Grants the contents of product `id`. True only when the screen knows the product and granted
  // it; false leaves the purchase unconfirmed, kept for a screen that can grant it.
  virtual bool PurchaseSuccessful(const std::string& id) = 0;
  // The store turned the purchase of `id` down (cancelled, declined, failed).
  virtual void PurchaseFailed(const std::string& id) = 0;
  // The store handed back a non-consumable the player owns from an earlier install: re-apply only
  // what can safely be applied twice (ads removed), never the coins or power-ups again. True when
  // the screen knows the product.
  virtual bool PurchaseRestored(const std::string& id) = 0;
  // Delivers the purchases that completed while no screen was listening, now and then.
  virtual engine::Routine SyncPurchases() = 0;

 protected:
  IIAPCallBacks() = default;
  IIAPCallBacks(const IIAPCallBacks&) = default;
  IIAPCallBacks& operator=(const IIAPCallBacks&) = default;
};

}  // namespace quillora
