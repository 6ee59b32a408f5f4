#pragma once
// The SDK's bridge over the phone's store: it registers the game's products, starts purchases for
// the screen that sells (an IIAPCallBacks), hears their results, keeps deferred and undelivered
// purchases, and shows the acknowledgement dialog. It lives in the start scene and survives every
// scene load; the facade starts it once the main menu is activated (LoadInApps).
//
// A purchase is never charged without being granted:
// - the store is told a purchase is complete only after the screen granted it and the grant is
//   stored; until then the store keeps it unconfirmed in its ledger and hands it over again at the
//   next launch if the app dies;
// - every granted transaction id is stored ("IAPGrantedTransactions"), so a transaction handed
//   over again (a relaunch after a kill between grant and confirm) is confirmed, never granted
//   twice; a restored non-consumable (a reinstall) re-applies only what is safe twice;
// - purchases that completed while no screen listened are kept unconfirmed and delivered to the
//   next shop; each one is confirmed when it is granted, the others stay.
//
// Every log line goes through the SDK log as "inApp Purchases: " + message.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "platform/BillingService.h"
#include "quillora/IIAPCallBacks.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace quillora {

enum class ProductType { Consumable = 0, NonConsumable = 1, Subscription = 2 };

// One store product as the game sells it.
struct SKU {
  std::string ID;    // store product id
  std::string name;  // shown in the acknowledgement
  ProductType productType = ProductType::Consumable;
};

class InAppPurchaser : public engine::Component {
 public:
  static constexpr const char* TAG = "inApp Purchases";
  // The transaction ids granted so far, comma separated. Consumables leave it once the store has
  // consumed them (their ids never come back); owned non-consumables stay.
  static inline const std::string kGrantedTransactionsKey = "IAPGrantedTransactions";

  // --- scene values ---
  std::vector<SKU> SKUS;
  engine::GameObject* AckDialog = nullptr;
  engine::Text* prodTxt = nullptr;
  bool activeInScene = false;

  // --- shared state (one bridge per process) ---
  static inline InAppPurchaser* instance = nullptr;
  // The store once initialised (both handles are the same service here; deferral is reported on
  // the purchase itself, so there is no separate Google Play extension).
  static inline platform::BillingService* m_StoreController = nullptr;
  static inline platform::BillingService* m_StoreExtensionProvider = nullptr;
  static inline std::vector<std::string> m_PendingProducts;
  static inline std::vector<platform::StorePurchase> m_CompletedProducts;
  static inline std::optional<platform::StorePurchase> currentProduct;
  static inline bool mIsLiveContext = false;
  static inline IIAPCallBacks* callbackObj = nullptr;

  // Initialises the store once: only with products, while no store is set and the component is in
  // the scene. A failed initialise may be tried again; one under way is not started twice.
  void LoadInApps();
  static bool IsInitialized();

  // Starts a purchase of `sku` for `context`, reported under `placeholder` (a Placeholders value).
  // A product with a deferred purchase still open is not bought again.
  static void PurchaseItem(int placeholder, const std::string& sku, IIAPCallBacks* context);
  static void BuyProductID(const std::string& productId);
  static void Register(IIAPCallBacks* callbacks) { callbackObj = callbacks; }
  static void UnRegister() { callbackObj = nullptr; }
  // A screen that goes: forgets it if it is the one listening. A later answer is kept instead.
  static void UnRegister(const IIAPCallBacks* callbacks);

  static std::optional<platform::StoreProduct> GetProduct(const std::string& productID);
  // "" when the store is not initialised or does not offer the product.
  static std::string GetLocalizedPrice(const std::string& productID);
  static const std::vector<platform::StorePurchase>& getCompletedPurchases() { return m_CompletedProducts; }
  // Hands every kept purchase to `callbacks`; confirms and forgets each one it granted.
  static void SyncCompletedPurchases(IIAPCallBacks& callbacks);

  void ShowAcknowledgePurchase(bool liveContext);
  void HideAckDialog();
  // Confirms the current purchase with the store.
  static bool ConfirmPendingPurchase();

  // --- the store's answers ---
  void OnInitialized();
  void OnInitializeFailed(platform::InitFailure reason, const std::optional<std::string>& message);
  platform::PurchaseAnswer ProcessPurchase(const platform::StorePurchase& purchase);
  void OnPurchaseFailed(const std::string& product, platform::PurchaseFailure reason);
  void OnPurchaseFailed(const std::string& product, const std::string& description);

  static bool IsGranted(const std::string& transaction);
  // A fresh process's statics (tests; two launches in one process).
  static void ResetStatics();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  static void Log(const std::string& message);
  static void MarkGranted(const std::string& transaction);
  static void ForgetGranted(const std::string& transaction);
  // Confirms one transaction; a consumed one leaves the granted set.
  static void Confirm(const platform::StorePurchase& purchase);
  static void NoteFirstPurchase();
  // Asks `callbacks` to grant a new purchase; if they do, marks it granted in the same group of
  // writes. True when granted.
  static bool Grant(IIAPCallBacks& callbacks, const platform::StorePurchase& purchase);
  static void KeepCompleted(const platform::StorePurchase& purchase);
  std::string NameOf(const std::string& productId) const;

  bool holdsInstance_ = false;
  bool initialising_ = false;
  // The purchases of the completed list granted by the delivery that shows the dialog.
  std::vector<platform::StorePurchase> ackBatch_;
};

}  // namespace quillora
