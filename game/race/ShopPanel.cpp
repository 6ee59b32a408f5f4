/*
 * Builds the shop overlay and shows or hides it by switching the shaded parent of its card. The
 * first panel to wake becomes the shared instance, through which other code can reach Open, Close
 * and IsOpen.
 */
#include "game/race/ShopPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "game/ui/Widgets.h"

namespace game {

using namespace game::ui;

ShopPanel& ShopPanel::Build(engine::Scene& scene) {
  engine::GameObject& root = scene.CreateObject("ShopPanel");
  root.AddComponent<engine::Canvas>().sortingOrder = 30;
  ShopPanel& shop = root.AddComponent<ShopPanel>();
  engine::GameObject& card = ModalPanel(root, "Panel", "Shop", {480.0f, 720.0f});
  shop.card = &card;
  // The parent is what gets switched, so the shade and the card appear and vanish together.
  shop.panel = card.Parent();
  engine::Button& close = RaisedButton(card, "CloseButton", {1.0f, 1.0f}, {64.0f, 60.0f}, {-16.0f, -20.0f}, kRed,
                                       kRedShadow);
  RectOf(Icon(close.gameObject().Child(1), "Icon", "\uf00d", 30, kWhite).gameObject()).Stretch();
  close.onClick.AddListener([&shop] { shop.Close(); });
  return shop;
}

void ShopPanel::Awake() {
  if (!instance) instance = this;
}

void ShopPanel::OnDestroy() {
  // A panel that never became the instance must not clear the pointer to the one that did.
  if (instance == this) instance = nullptr;
}

void ShopPanel::Open() {
  if (panel) panel->SetActive(true);
}

void ShopPanel::Close() {
  if (panel) panel->SetActive(false);
}

bool ShopPanel::IsOpen() const { return panel && panel->ActiveSelf(); }

void ShopPanel::SetInAppPrices() {}

}  // namespace game
