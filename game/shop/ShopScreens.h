#pragma once
// The shop's screens, built in code, and the purchase bridge's object (docs/shop.md lists every
// path):
// - the start scene's "InAppPurchaser": the bridge with the game's products and its
//   acknowledgement dialog (it survives every scene load);
// - the main menu's "ShopCanvas": the shop panel, opened by the coin box of the top bar;
// - the level's "ShopCanvas": the `Shop_` panel, the offer pop-up (`LevelController::popUpScript`)
//   and, on "ShopHud", the remove-ads offer (`removeAdsPanel`) and the VIP button.

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace game {

class Shop;
class UIManager;

// The bridge's object in the start scene.
void AddInAppPurchaser(engine::Scene& scene);
// The main menu's shop; `menuCanvas` is the menu's canvas (its top bar's coin box opens the shop).
Shop& BuildMainMenuShop(engine::Scene& scene, engine::GameObject& menuCanvas);
// The level's shop, pop-up and offers, wired into `ui` (and into the level controller as it wakes).
Shop& BuildLevelShop(engine::Scene& scene, UIManager& ui);

}  // namespace game
