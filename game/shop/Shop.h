#pragma once
// The shop of a scene (the main menu's, or the level's `Shop_` panel and its offer pop-up): shows
// the store's prices, starts a purchase for each button, and grants a product's contents when the
// purchase bridge reports it bought. Grants are stored and flushed before the call returns, since
// the bridge confirms the purchase with the store right after.
//
// It delivers the purchases that completed while no shop listened (SyncPurchases, every 10 s of
// real time while it lives). The first live one is `Instance`; a shop that goes takes its
// registration with the bridge along, so an answer that comes later is kept for the next shop.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/InstanceRegistry.h"
#include "quillora/IIAPCallBacks.h"

namespace engine {
class GameObject;
class ScrollRect;
class Text;
}  // namespace engine

namespace game {

class Shop : public engine::Component, public engine::InstanceRegistry<Shop>, public quillora::IIAPCallBacks {
 public:
  static constexpr int kFreeCoins = 50;  // what the free-coins ad pays

  // --- scene values ---
  engine::ScrollRect* shopScrollRect = nullptr;
  engine::GameObject* shopPanel = nullptr;  // shown by OpenShop (or by anyone: it refreshes as it opens)
  // The level's offer pop-up: handed to the level controller as it wakes, unless it has one.
  engine::GameObject* offerPopUp = nullptr;
  // Product ids (the store's ids by default).
  std::string MegaPackId, ElitePackId, Coins1000Id, Coins3000Id, Coins6000Id, NoAdsId, NoAdsPlusId,
      StarterToolkitId, BuilderPackId, PowerUpsPacksId, GemsPackId, UltimatePackId, StarterLimitedTime;
  // Price labels (any may be absent).
  engine::Text *MegaPackPrice = nullptr, *ElitePackPrice = nullptr, *Coins1000Price = nullptr,
               *Coins3000Price = nullptr, *Coins6000Price = nullptr, *NoAdsPrice = nullptr,
               *NoAdsPlusPrice = nullptr, *StarterToolkitPrice = nullptr, *BuilderPackPrice = nullptr,
               *PowerUpsPacksPrice = nullptr, *GemsPackPrice = nullptr, *UltimatePackPrice = nullptr,
               *LimitedPackFullPrice = nullptr, *LimitedPackPrice = nullptr;
  engine::Text *PopUp_NoAdsPrice = nullptr, *PopUp_NoAdsPlusPrice = nullptr, *PopUp_StarterToolkitPrice = nullptr,
               *PopUp_BuilderPackPrice = nullptr, *PopUp_PowerUpsPacksPrice = nullptr,
               *PopUp_GemsPackPrice = nullptr, *PopUp_UltimatePackPrice = nullptr,
               *Cross_Popup_NoAdsPrice = nullptr;
  // Offers of ad removal on this screen, hidden once ads are removed.
  std::vector<engine::GameObject*> removeAdsOffers;

  Shop();

  // Refreshes the prices, scrolls to the top and shows the panel.
  void OpenShop();
  void CloseShop();
  bool IsOpen() const;

  void SetInAppPrices();
  void ScrollRectPositionSet();

  // --- buttons ---
  void MegaPackButton(int placeHolder);
  void ElitePackButton(int placeHolder);
  void NoAdsButton();
  void NoAdsPlusButton();
  void Coins1000Button();
  void Coins3000Button();
  void Coins6000Button();
  void StarterToolkitButton();
  void LimitedStarterToolkitButton();
  void BuilderPackButton();
  void PowerUpsPacksButton();
  void GemsPackButton();
  void UltimatePackButton();
  void PowerUpsButton() {}
  // A rewarded ad that pays kFreeCoins when watched to the end.
  void free50CoinsOnAd();

  // --- the bridge's answers ---
  bool PurchaseSuccessful(const std::string& id) override;
  void PurchaseFailed(const std::string& id) override;
  bool PurchaseRestored(const std::string& id) override;
  engine::Routine SyncPurchases() override;

  // Adds to both stored power-up counts (flushed) and refreshes the labels that show them.
  static void AddPowerUps(int hollowCarInt, int pedestrianVanishInt);

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  struct Row;
  const Row* RowFor(const std::string& id) const;
  void Buy(const std::string& id) const;
  // Hides every ad-removal offer there is on screen: this shop's, the menu's, the level's.
  void HideRemoveAdsOffers() const;
  static void GrantCoins(int amount);

  bool panelWasOpen_ = false;
  bool pricedByStore_ = false;  // prices were filled while the store was ready
};

}  // namespace game
