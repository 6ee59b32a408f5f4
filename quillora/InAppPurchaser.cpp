#include "quillora/InAppPurchaser.h"

#include <algorithm>
#include <sstream>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "platform/Platform.h"
#include "quillora/FirebaseManager.h"
#include "quillora/Quillora.h"
#include "quillora/Quillora_AppsFlyer.h"
#include "quillora/SdkLog.h"

namespace quillora {
namespace {

// The store the bridge initialised, while it is still the one in use: a store that went (its
// platform shut down first) is never touched.
platform::BillingService* LiveStore() {
  platform::Platform* p = platform::Platform::Current();
  if (!p || !InAppPurchaser::m_StoreController) return nullptr;
  return &p->store() == InAppPurchaser::m_StoreController ? InAppPurchaser::m_StoreController : nullptr;
}

std::vector<std::string> GrantedSet() {
  std::vector<std::string> ids;
  std::stringstream in(engine::PlayerPrefs::GetString(InAppPurchaser::kGrantedTransactionsKey, ""));
  for (std::string id; std::getline(in, id, ',');) {
    if (!id.empty()) ids.push_back(id);
  }
  return ids;
}

void StoreGrantedSet(const std::vector<std::string>& ids) {
  std::string text;
  for (const std::string& id : ids) text += (text.empty() ? "" : ",") + id;
  engine::PlayerPrefs::SetString(InAppPurchaser::kGrantedTransactionsKey, text);
  engine::PlayerPrefs::Save();
}

bool Contains(const std::vector<std::string>& list, const std::string& id) {
  return std::find(list.begin(), list.end(), id) != list.end();
}

}  // namespace

void InAppPurchaser::Log(const std::string& message) { SdkLog(std::string(TAG) + ": " + message); }

void InAppPurchaser::ResetStatics() {
  instance = nullptr;
  m_StoreController = nullptr;
  m_StoreExtensionProvider = nullptr;
  m_PendingProducts.clear();
  m_CompletedProducts.clear();
  currentProduct.reset();
  mIsLiveContext = false;
  callbackObj = nullptr;
}

// --- start ---------------------------------------------------------------------------------

void InAppPurchaser::Awake() {
  if (instance && instance != this) {
    world().Destroy(gameObject());
    return;
  }
  instance = this;
  holdsInstance_ = true;
  world().DontDestroyOnLoad(gameObject());
  activeInScene = true;
}

void InAppPurchaser::OnDestroy() {
  if (!holdsInstance_) return;
  // Whatever is still open stays in the store's ledger and comes back at the next launch.
  if (platform::BillingService* store = LiveStore()) store->ClearListener();
  ResetStatics();
}

void InAppPurchaser::LoadInApps() {
  if (SKUS.empty() || m_StoreController || !activeInScene || initialising_) return;
  Log("Initin IAP");
  platform::Platform* p = platform::Platform::Current();
  if (!p) {
    Log("OnInitializeFailed InitializationFailureReason:PurchasingUnavailable");
    return;
  }
  m_PendingProducts.clear();
  m_CompletedProducts.clear();
  callbackObj = nullptr;
  std::vector<platform::ProductRegistration> products;
  for (const SKU& sku : SKUS) {
    if (sku.productType == ProductType::Consumable) {
      products.push_back({sku.ID, platform::ProductType::Consumable});
    } else if (sku.productType == ProductType::NonConsumable) {
      products.push_back({sku.ID, platform::ProductType::NonConsumable});
    }
  }
  platform::BillingListener listener;
  listener.initialized = [this] { OnInitialized(); };
  listener.initializeFailed = [this](platform::InitFailure reason, const std::optional<std::string>& message) {
    OnInitializeFailed(reason, message);
  };
  listener.processPurchase = [this](const platform::StorePurchase& purchase) { return ProcessPurchase(purchase); };
  listener.purchaseFailed = [this](const std::string& product, platform::PurchaseFailure reason, const std::string&) {
    OnPurchaseFailed(product, reason);
  };
  initialising_ = true;
  p->store().Initialise(std::move(products), std::move(listener));
  Log("SKU List Size::" + std::to_string(SKUS.size()));
  Log("Init IAP Done");
}

bool InAppPurchaser::IsInitialized() { return LiveStore() && m_StoreExtensionProvider; }

void InAppPurchaser::OnInitialized() {
  initialising_ = false;
  Log("OnInitialized: PASS");
  platform::Platform* p = platform::Platform::Current();
  if (!p) return;
  m_StoreController = &p->store();
  m_StoreExtensionProvider = &p->store();
}

void InAppPurchaser::OnInitializeFailed(platform::InitFailure reason, const std::optional<std::string>& message) {
  initialising_ = false;
  std::string line = "OnInitializeFailed InitializationFailureReason:" + std::string(platform::InitFailureName(reason));
  if (message) line += " with Message : " + *message;
  Log(line);
}

// --- buying --------------------------------------------------------------------------------

void InAppPurchaser::PurchaseItem(int placeholder, const std::string& sku, IIAPCallBacks* context) {
  if (Quillora* q = Quillora::Instance()) q->Placeholder_inAppPurchase = static_cast<Placeholders>(placeholder);
  Log("purchase item::" + sku);
  callbackObj = context;
  // Paid for later: the store completes it on its own, and it is granted then.
  if (Contains(m_PendingProducts, sku)) return;
  BuyProductID(sku);
}

void InAppPurchaser::BuyProductID(const std::string& productId) {
  if (!IsInitialized()) {
    Log("BuyProductID FAIL. Not initialized.");
    return;
  }
  platform::BillingService* store = LiveStore();
  const std::optional<platform::StoreProduct> product = store->Product(productId);
  if (!product || !product->availableToPurchase) {
    Log("BuyProductID: FAIL. Not purchasing product, either is not found or is not available for purchase");
    return;
  }
  Quillora_AppsFlyer::Instance().startObservingTransactions();
  Log("Purchasing product asychronously: '" + productId + "'");
  // The purchase sheet takes the focus; coming back from it is no reason for an app-open ad.
  if (Quillora* q = Quillora::Instance()) q->pauseOpenAdsTemporarily();
  store->Purchase(productId);
}

void InAppPurchaser::UnRegister(const IIAPCallBacks* callbacks) {
  if (callbackObj == callbacks) callbackObj = nullptr;
}

std::optional<platform::StoreProduct> InAppPurchaser::GetProduct(const std::string& productID) {
  platform::BillingService* store = IsInitialized() ? LiveStore() : nullptr;
  if (!store) return std::nullopt;
  return store->Product(productID);
}

std::string InAppPurchaser::GetLocalizedPrice(const std::string& productID) {
  platform::BillingService* store = IsInitialized() ? LiveStore() : nullptr;
  return store ? store->LocalizedPrice(productID) : std::string();
}

// --- results -------------------------------------------------------------------------------

bool InAppPurchaser::IsGranted(const std::string& transaction) { return Contains(GrantedSet(), transaction); }

void InAppPurchaser::MarkGranted(const std::string& transaction) {
  std::vector<std::string> ids = GrantedSet();
  if (Contains(ids, transaction)) return;
  ids.push_back(transaction);
  StoreGrantedSet(ids);
}

void InAppPurchaser::ForgetGranted(const std::string& transaction) {
  std::vector<std::string> ids = GrantedSet();
  const auto it = std::find(ids.begin(), ids.end(), transaction);
  if (it == ids.end()) return;
  ids.erase(it);
  StoreGrantedSet(ids);
}

bool InAppPurchaser::Grant(IIAPCallBacks& callbacks, const platform::StorePurchase& purchase) {
  // The grant's own writes and the mark that it was granted reach the disk together: a kill between
  // two commits would grant it once more at the next launch, when the store hands it over again.
  engine::PlayerPrefs::Group together;
  if (!callbacks.PurchaseSuccessful(purchase.product)) return false;
  MarkGranted(purchase.transaction);
  NoteFirstPurchase();
  return true;
}

void InAppPurchaser::NoteFirstPurchase() {
  if (engine::PlayerPrefs::GetInt("OneInappPurchased", 0) == 1) return;
  engine::PlayerPrefs::SetInt("OneInappPurchased", 1);
  engine::PlayerPrefs::Save();
}

void InAppPurchaser::Confirm(const platform::StorePurchase& purchase) {
  platform::BillingService* store = LiveStore();
  if (!store) return;
  const std::optional<platform::StoreProduct> product = store->Product(purchase.product);
  const bool consumed = product && product->type == platform::ProductType::Consumable;
  if (store->ConfirmPendingPurchase(purchase.transaction) && consumed) {
    // Consumed: the store never hands this id over again.
    ForgetGranted(purchase.transaction);
  }
}

void InAppPurchaser::KeepCompleted(const platform::StorePurchase& purchase) {
  for (const platform::StorePurchase& kept : m_CompletedProducts) {
    if (kept.transaction == purchase.transaction) return;
  }
  m_CompletedProducts.push_back(purchase);
  Log("Completed products count+++" + std::to_string(m_CompletedProducts.size()));
}

platform::PurchaseAnswer InAppPurchaser::ProcessPurchase(const platform::StorePurchase& purchase) {
  Log("In ProcessPurchase:" + purchase.product + " " + purchase.transaction);
  if (Quillora* q = Quillora::Instance()) q->enableOpenAdsWhichWereTemporarilyPaused();
  currentProduct = purchase;

  if (purchase.deferred) {
    callbackObj = nullptr;
    if (!Contains(m_PendingProducts, purchase.product)) {
      Log("Adding to pending products");
      m_PendingProducts.push_back(purchase.product);
    }
    return platform::PurchaseAnswer::Pending;
  }

  Log("Removing from pending products");
  m_PendingProducts.erase(std::remove(m_PendingProducts.begin(), m_PendingProducts.end(), purchase.product),
                          m_PendingProducts.end());

  if (!purchase.restored && IsGranted(purchase.transaction)) {
    // Granted by an earlier launch that died before telling the store: only the confirmation is
    // missing.
    Log("Already granted, confirming: " + purchase.transaction);
    Confirm(purchase);
    const std::optional<platform::StoreProduct> product = GetProduct(purchase.product);
    if (product && product->type == platform::ProductType::NonConsumable) {
      // What the grant asked for on its last frame (ads removed) may not have been stored: the
      // part that is safe twice is applied again.
      platform::StorePurchase restore = purchase;
      restore.restored = true;
      if (!callbackObj || !callbackObj->PurchaseRestored(purchase.product)) KeepCompleted(restore);
    }
    return platform::PurchaseAnswer::Complete;
  }

  IIAPCallBacks* listening = callbackObj;
  if (purchase.restored) {
    // Owned from an earlier install: the store settled it long ago. Only what is safe twice comes
    // back, and it is no new purchase (no dialog, no revenue).
    if (listening && listening->PurchaseRestored(purchase.product)) {
      Log("Restored product: " + purchase.product);
      MarkGranted(purchase.transaction);
      NoteFirstPurchase();
    } else {
      Log("Call back is null so adding in completed products");
      KeepCompleted(purchase);
    }
    return platform::PurchaseAnswer::Complete;
  }

  if (listening) {
    Log("Call back is not null");
    if (Grant(*listening, purchase)) {
      // The grant is stored; from here on a kill only loses the confirmation, which the store's
      // next hand-over makes up for.
      const std::optional<platform::StoreProduct> granted = GetProduct(purchase.product);
      if (granted) Quillora_AppsFlyer::Instance().logInAppPurchaseEvent(*granted);
      callbackObj = nullptr;
      if (instance) {
        instance->ShowAcknowledgePurchase(true);
      } else {
        ConfirmPendingPurchase();
      }
      if (granted) FirebaseManager::Instance().logPurchaseData(*granted);
      return platform::PurchaseAnswer::Complete;
    }
    Log("No item provided in this scene/store/section");
    callbackObj = nullptr;
    KeepCompleted(purchase);
    return platform::PurchaseAnswer::Pending;
  }

  Log("Call back is null so adding in completed products");
  KeepCompleted(purchase);
  callbackObj = nullptr;
  // Unconfirmed until a screen grants it: a run that ends first gets it back at the next launch.
  return platform::PurchaseAnswer::Pending;
}

void InAppPurchaser::OnPurchaseFailed(const std::string& product, platform::PurchaseFailure reason) {
  if (callbackObj) callbackObj->PurchaseFailed(product);
  // Resumed whoever asked: a pause left on when the shop has gone would end app-open ads for the run.
  if (Quillora* q = Quillora::Instance()) q->enableOpenAdsWhichWereTemporarilyPaused();
  Log("OnPurchaseFailed: FAIL. Product: '" + product +
      "', PurchaseFailureReason: " + std::string(platform::PurchaseFailureName(reason)));
  Quillora_AppsFlyer::Instance().stopObservingTransactions();
}

void InAppPurchaser::OnPurchaseFailed(const std::string& product, const std::string& description) {
  Log("OnPurchaseFailed: FAIL. Product: '" + product + "', PurchaseFailureDescription: " + description);
}

// --- delivery of kept purchases --------------------------------------------------------------

void InAppPurchaser::SyncCompletedPurchases(IIAPCallBacks& callbacks) {
  callbackObj = nullptr;
  Log("+++Completed Purchases list count - " + std::to_string(m_CompletedProducts.size()));
  if (m_CompletedProducts.empty()) return;
  std::vector<platform::StorePurchase> granted;
  std::vector<platform::StorePurchase> kept;
  // A copy: a grant may reach code that buys or delivers again.
  const std::vector<platform::StorePurchase> delivering = m_CompletedProducts;
  for (const platform::StorePurchase& p : delivering) {
    Log("calling callback successfull now");
    if (p.restored) {
      if (callbacks.PurchaseRestored(p.product)) {
        MarkGranted(p.transaction);
        NoteFirstPurchase();
      } else {
        kept.push_back(p);
      }
    } else if (IsGranted(p.transaction)) {
      Confirm(p);
    } else if (Grant(callbacks, p)) {
      granted.push_back(p);
    } else {
      kept.push_back(p);
    }
  }
  // Each purchase is judged by its own grant: the ungranted ones stay for another screen.
  m_CompletedProducts = kept;
  Log("checking flag");
  if (granted.empty()) {
    Log("No item provided in this scene/store/section");
    return;
  }
  Log("items provided now showing acknowledge dialog");
  if (instance) {
    instance->ackBatch_ = granted;
    instance->ShowAcknowledgePurchase(false);
  } else {
    for (const platform::StorePurchase& p : granted) Confirm(p);
  }
  for (const platform::StorePurchase& p : granted) {
    if (const std::optional<platform::StoreProduct> product = GetProduct(p.product)) {
      Quillora_AppsFlyer::Instance().logInAppPurchaseEvent(*product);
      FirebaseManager::Instance().logPurchaseData(*product);
    }
  }
}

// --- acknowledgement -----------------------------------------------------------------------

std::string InAppPurchaser::NameOf(const std::string& productId) const {
  for (const SKU& sku : SKUS) {
    if (sku.ID == productId) return sku.name;
  }
  return {};
}

void InAppPurchaser::ShowAcknowledgePurchase(bool liveContext) {
  Log("In ShowAcknowledgePurchase");
  mIsLiveContext = liveContext;
  std::string names;
  if (liveContext) {
    if (currentProduct) names = NameOf(currentProduct->product);
  } else {
    for (const platform::StorePurchase& p : ackBatch_) names += (names.empty() ? "" : ", ") + NameOf(p.product);
  }
  if (prodTxt) prodTxt->SetText("Congratulations ! The Product " + names + "  is Successfully Purchased.");
  if (AckDialog) AckDialog->SetActive(true);
  if (liveContext) {
    ConfirmPendingPurchase();
  } else {
    for (const platform::StorePurchase& p : ackBatch_) Confirm(p);
    ackBatch_.clear();
  }
  Quillora_AppsFlyer::Instance().stopObservingTransactions();
}

void InAppPurchaser::HideAckDialog() {
  if (AckDialog) AckDialog->SetActive(false);
}

bool InAppPurchaser::ConfirmPendingPurchase() {
  if (!currentProduct || !LiveStore()) return false;
  Confirm(*currentProduct);
  return true;
}

}  // namespace quillora
