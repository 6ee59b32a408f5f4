/*
 * Turns button presses into purchase requests and reported purchases into coins, power-ups and ad
 * removal. The purchase buttons pass a product id and this shop to the purchase bridge, which
 * answers through PurchaseSuccessful, PurchaseRestored or PurchaseFailed; the first two look the
 * id up in one table. Grants are stored first, and the labels of whichever screens exist are
 * refreshed afterwards. Update watches both the panel and the store, since either may become ready
 * before the other.
 */
#include "game/shop/Shop.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/economy/Currency.h"
#include "game/economy/Wallet.h"
#include "game/flow/UIManager.h"
#include "game/gameplay/LevelController.h"
#include "game/gameplay/PowerUps.h"
#include "game/menus/UI_MainMenu.h"
#include "platform/StoreProducts.h"
#include "quillora/InAppPurchaser.h"
#include "quillora/Quillora.h"

namespace game {

using quillora::InAppPurchaser;

// What one product grants. Matched in this order, the first matching row wins.
struct Shop::Row {
  // A pointer to the member and not the id itself, so the shared table reads the ids of the shop
  // it is asked through, even if a scene has replaced the defaults.
  std::string Shop::*id;
  int coins;
  int powerUps;  // of each kind
  bool removesAds;
};

namespace {

constexpr int kShopPlacement = static_cast<int>(quillora::Placeholders::Shop);

void SetPrice(engine::Text* label, const std::string& id) {
  if (!label) return;
  // A product the store does not offer keeps what the label showed.
  const std::string price = InAppPurchaser::GetLocalizedPrice(id);
  if (!price.empty()) label->SetText(price);
}

void Hide(engine::GameObject* o) {
  if (o) o->SetActive(false);
}

}  // namespace

Shop::Shop()
    : MegaPackId(platform::StoreProducts::kMegaPack),
      ElitePackId(platform::StoreProducts::kElitePack),
      Coins1000Id(platform::StoreProducts::kCoins1000),
      Coins3000Id(platform::StoreProducts::kCoins3000),
      Coins6000Id(platform::StoreProducts::kCoins6000),
      NoAdsId(platform::StoreProducts::kNoAds),
      NoAdsPlusId(platform::StoreProducts::kNoAdsPlus),
      StarterToolkitId(platform::StoreProducts::kStarterToolkit),
      BuilderPackId(platform::StoreProducts::kBuilderPack),
      PowerUpsPacksId(platform::StoreProducts::kPowerUpsPack),
      GemsPackId(platform::StoreProducts::kGemsPack),
      UltimatePackId(platform::StoreProducts::kUltimatePack),
      StarterLimitedTime(platform::StoreProducts::kStarterLimited) {}

void Shop::Awake() {
  ClaimInstance();
  // The level controller is made after the level's screens and looks for its pop-up as it wakes.
  if (offerPopUp) {
    LevelController* controller = world().FindObjectOfType<LevelController>(true);
    if (controller && !controller->popUpScript) controller->popUpScript = offerPopUp;
  }
}

void Shop::Update() {
  // However the panel was opened (the flow's OpenShop shows it directly), it shows fresh prices.
  const bool open = IsOpen();
  // The store answers a moment after the first scene opens: an offer already on screen then
  // gets its prices.
  const bool storeReady = InAppPurchaser::IsInitialized();
  // Both tests look for a change, not a state: the panel turning visible or the store turning
  // ready. While both stay true nothing is refilled, which also keeps the player's scroll
  // position, since SetInAppPrices jumps back to the top.
  if ((open && !panelWasOpen_) || (storeReady && !pricedByStore_)) SetInAppPrices();
  panelWasOpen_ = open;
  pricedByStore_ = storeReady;
}

void Shop::Start() {
  const quillora::Quillora* sdk = quillora::Quillora::Instance();
  if (sdk && sdk->areAdsRemoved()) HideRemoveAdsOffers();
  StartRoutine(SyncPurchases());
}

void Shop::OnDestroy() {
  // The bridge never calls into a shop that is gone: a later answer is kept for the next one.
  InAppPurchaser::UnRegister(this);
  ReleaseInstance();
}

// --- the panel -------------------------------------------------------------------------------

void Shop::OpenShop() {
  SetInAppPrices();
  if (shopPanel) shopPanel->SetActive(true);
  // Noted here so that the next Update doesn't take this for a new opening and fill the prices
  // again. Under an inactive parent IsOpen is still false, and Update refreshes once the panel
  // really shows.
  panelWasOpen_ = IsOpen();
}

void Shop::CloseShop() {
  if (shopPanel) shopPanel->SetActive(false);
}

bool Shop::IsOpen() const { return shopPanel && shopPanel->ActiveInHierarchy(); }

void Shop::ScrollRectPositionSet() {
  if (shopScrollRect) shopScrollRect->SetVerticalNormalizedPosition(1.0f);
}

void Shop::SetInAppPrices() {
  ScrollRectPositionSet();
  // Before the store answers, the labels keep what they show.
  if (!InAppPurchaser::IsInitialized()) return;
  const std::pair<engine::Text*, const std::string*> shopLabels[] = {
      {NoAdsPrice, &NoAdsId},
      {NoAdsPlusPrice, &NoAdsPlusId},
      {StarterToolkitPrice, &StarterToolkitId},
      {BuilderPackPrice, &BuilderPackId},
      {PowerUpsPacksPrice, &PowerUpsPacksId},
      {GemsPackPrice, &GemsPackId},
      {UltimatePackPrice, &UltimatePackId},
      // The coin packs and the two big packs show the store's price too: a price written into the
      // screen would not be what the player is charged.
      {Coins1000Price, &Coins1000Id}, {Coins3000Price, &Coins3000Id}, {Coins6000Price, &Coins6000Id},
      {MegaPackPrice, &MegaPackId},   {ElitePackPrice, &ElitePackId}};
  for (const auto& [label, id] : shopLabels) SetPrice(label, *id);
  // This one label tells whether the screen has the pop-up set. When it is assigned, that set is
  // filled and the method returns, so the limited-pack labels below are served only on a screen
  // without it.
  if (PopUp_NoAdsPrice) {
    const std::pair<engine::Text*, const std::string*> popUpLabels[] = {
        {PopUp_NoAdsPrice, &NoAdsId},
        {PopUp_NoAdsPlusPrice, &NoAdsPlusId},
        {PopUp_StarterToolkitPrice, &StarterToolkitId},
        {PopUp_BuilderPackPrice, &BuilderPackId},
        {PopUp_PowerUpsPacksPrice, &PowerUpsPacksId},
        {PopUp_GemsPackPrice, &GemsPackId},
        {PopUp_UltimatePackPrice, &UltimatePackId},
        {Cross_Popup_NoAdsPrice, &NoAdsId}};
    for (const auto& [label, id] : popUpLabels) SetPrice(label, *id);
    return;
  }
  if (LimitedPackFullPrice) {
    // The full price is the regular toolkit's, the other one the limited product's own. Both
    // products grant the same: 500 coins, 3 of each power-up and ad removal.
    SetPrice(LimitedPackFullPrice, StarterToolkitId);
  } else {
    engine::LogInfo("Your limited pack full price text iss not assigned in the shop script.");
  }
  if (LimitedPackPrice) {
    SetPrice(LimitedPackPrice, StarterLimitedTime);
  } else {
    engine::LogInfo("Your limited pack price text iss not assigned in the shop script.");
  }
}

// --- buttons -------------------------------------------------------------------------------

void Shop::Buy(const std::string& id) const {
  // Buy is const, so the cast is needed to pass this shop as the listener for the answer.
  // Purchases made through here report the shop placement; the mega and elite buttons take theirs
  // from the caller.
  InAppPurchaser::PurchaseItem(kShopPlacement, id, const_cast<Shop*>(this));
}

void Shop::MegaPackButton(int placeHolder) { InAppPurchaser::PurchaseItem(placeHolder, MegaPackId, this); }
void Shop::ElitePackButton(int placeHolder) { InAppPurchaser::PurchaseItem(placeHolder, ElitePackId, this); }
void Shop::NoAdsButton() { Buy(NoAdsId); }
void Shop::NoAdsPlusButton() { Buy(NoAdsPlusId); }
void Shop::Coins1000Button() { Buy(Coins1000Id); }
void Shop::Coins3000Button() { Buy(Coins3000Id); }
void Shop::Coins6000Button() { Buy(Coins6000Id); }
void Shop::StarterToolkitButton() { Buy(StarterToolkitId); }
void Shop::LimitedStarterToolkitButton() { Buy(StarterLimitedTime); }
void Shop::BuilderPackButton() { Buy(BuilderPackId); }
void Shop::PowerUpsPacksButton() { Buy(PowerUpsPacksId); }
void Shop::GemsPackButton() { Buy(GemsPackId); }
void Shop::UltimatePackButton() { Buy(UltimatePackId); }

void Shop::free50CoinsOnAd() {
  quillora::Quillora* sdk = quillora::Quillora::Instance();
  if (!sdk) return;
  // The reward may come after this shop is gone: it touches nothing of it.
  sdk->showRewardedVideoAds(quillora::Placeholders::Reward, "FreeCoins", [] { GrantCoins(kFreeCoins); }, nullptr);
}

// --- grants --------------------------------------------------------------------------------

const Shop::Row* Shop::RowFor(const std::string& id) const {
  // Columns are id, coins, power-ups of each kind and ad removal, so the builder pack's 10 means
  // 20 power-ups in all. The table is static, which keeps a returned row pointer valid.
  static const Row kRows[] = {
      {&Shop::MegaPackId, 5000, 0, true},        {&Shop::ElitePackId, 1000, 0, true},
      {&Shop::NoAdsId, 0, 0, true},              {&Shop::Coins1000Id, 1000, 0, false},
      {&Shop::Coins3000Id, 3000, 0, false},      {&Shop::Coins6000Id, 6000, 0, false},
      {&Shop::NoAdsPlusId, 500, 0, true},        {&Shop::StarterToolkitId, 500, 3, true},
      {&Shop::StarterLimitedTime, 500, 3, true}, {&Shop::BuilderPackId, 500, 10, false},
      {&Shop::PowerUpsPacksId, 0, 5, false},     {&Shop::GemsPackId, 3000, 0, false},
      {&Shop::UltimatePackId, 1000, 5, true},
  };
  for (const Row& row : kRows) {
    if (this->*(row.id) == id) return &row;
  }
  // An unknown id yields null, which makes both callers return false without granting anything.
  return nullptr;
}

void Shop::GrantCoins(int amount) {
  if (amount <= 0) return;
  // Stored and flushed at once; the menu counts its labels up to the new total.
  if (Currency* menu = Currency::Instance; menu && !menu->IsDestroyed()) {
    // Credited before the menu is told, so the stored total already holds the amount while the
    // labels count up. With no live menu, the other branch credits without asking for that
    // display.
    Wallet::CreditShownLater(amount);
    menu->ShowCredited(amount);
    if (UIManager::Instance) UIManager::Instance->UpdateCashText();
  } else {
    Wallet::Credit(amount);
  }
}

// Works with or without a screen: both counts are read, raised and saved, and only then are the
// level's and the menu's labels updated, if those exist. A missing count reads as 0, so a first
// grant of 3 stores 3.
void Shop::AddPowerUps(int hollowCarInt, int pedestrianVanishInt) {
  using engine::PlayerPrefs;
  PlayerPrefs::SetInt(PowerUps::kHollowCarPowerCount,
                      PlayerPrefs::GetInt(PowerUps::kHollowCarPowerCount, 0) + hollowCarInt);
  PlayerPrefs::SetInt(PowerUps::kPedestrianVanishPowerCount,
                      PlayerPrefs::GetInt(PowerUps::kPedestrianVanishPowerCount, 0) + pedestrianVanishInt);
  PlayerPrefs::Save();
  if (PowerUps* p = PowerUps::instance) {
    p->GettingPowerUpsCount();
    p->UpdatePowerUpsAdImage();
  }
  if (UI_MainMenu* menu = UI_MainMenu::instance) {
    if (menu->hollowCarCountText) {
      menu->hollowCarCountText->SetText(std::to_string(PlayerPrefs::GetInt(PowerUps::kHollowCarPowerCount, 0)));
    }
    if (menu->pedestrianPowerCountText) {
      menu->pedestrianPowerCountText->SetText(
          std::to_string(PlayerPrefs::GetInt(PowerUps::kPedestrianVanishPowerCount, 0)));
    }
  }
}

void Shop::HideRemoveAdsOffers() const {
  for (engine::GameObject* o : removeAdsOffers) Hide(o);
  if (UI_MainMenu* menu = UI_MainMenu::instance) Hide(menu->removeAdsButton);
  if (UIManager* level = UIManager::Instance) Hide(level->removeAdsPanel);
}

// For the starter toolkit this credits 500 coins, adds 3 of each power-up, then removes ads and
// hides the offers. The result tells the bridge whether the id was known.
bool Shop::PurchaseSuccessful(const std::string& id) {
  engine::LogInfo("InApp: PurchaseSuccessful was called");
  const Row* row = RowFor(id);
  if (!row) return false;
  GrantCoins(row->coins);
  if (row->powerUps > 0) AddPowerUps(row->powerUps, row->powerUps);
  if (row->removesAds) {
    if (quillora::Quillora* sdk = quillora::Quillora::Instance()) sdk->removeAds();
    HideRemoveAdsOffers();
  }
  return true;
}

// A restore brings back ad removal only, so restoring the ultimate pack adds none of its 1000
// coins or its power-ups. A known product without ad removal changes nothing and still returns
// true.
bool Shop::PurchaseRestored(const std::string& id) {
  const Row* row = RowFor(id);
  if (!row) return false;
  engine::LogInfo("InApp: PurchaseRestored was called");
  if (row->removesAds) {
    if (quillora::Quillora* sdk = quillora::Quillora::Instance()) sdk->removeAds();
    HideRemoveAdsOffers();
  }
  return true;
}

// Nothing is granted when a purchase is requested, so a failure leaves nothing to undo.
void Shop::PurchaseFailed(const std::string& id) { engine::LogInfo("InApp: PurchaseFailed was called for " + id); }

engine::Routine Shop::SyncPurchases() {
  // Real time: a paused board (an open offer) does not hold a delivery back.
  while (true) {
    // The wait comes first, so the first delivery is tried ten seconds after the shop starts. If
    // the store isn't ready by then, the next try is ten seconds later.
    co_await engine::WaitSecondsRealtime{10.0};
    if (InAppPurchaser::IsInitialized()) {
      InAppPurchaser::SyncCompletedPurchases(*this);
      co_await engine::NextFrame{};
    }
  }
}

}  // namespace game
