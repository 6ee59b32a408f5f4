#pragma once
// The main menu's shop overlay: a panel titled "Shop" with a close button. The race opens it when
// the player cannot pay the entry fee. What it sells (coin packs, power-ups, ad removal) is added
// to its card by the shop; until then it is an empty card.

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace game {

class ShopPanel : public engine::Component {
 public:
  static inline ShopPanel* instance = nullptr;  // the live one

  engine::GameObject* panel = nullptr;  // the shaded overlay (hidden until opened)
  engine::GameObject* card = nullptr;   // where the offers go

  // A root "ShopPanel" with its own canvas over the menu (sorting order 30).
  static ShopPanel& Build(engine::Scene& scene);

  void Open();
  void Close();
  bool IsOpen() const;
  // Shows the store's current prices on the offers; nothing to refresh while it sells nothing.
  void SetInAppPrices();

 protected:
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace game
