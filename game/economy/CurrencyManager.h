#pragma once
// Coins for controls placed in a scene: credits and counts up, or reloads and shows. One lives for
// the whole run: the first becomes the instance and survives scene loads, later ones remove their
// own object.
//
// Its labels belong to whichever scene set them, so they are held as references that notice when
// that scene is gone.

#include "engine/core/CloneMap.h"
#include "engine/core/InstanceRegistry.h"
#include "engine/core/ObjectRef.h"
#include "engine/ui/Text.h"
#include "game/economy/RollingCounter.h"

namespace game {

class CurrencyManager : public RollingCounter, public engine::InstanceRegistry<CurrencyManager> {
 public:
  engine::ObjectRef<engine::Text> successCoinsBarText;  // counts up; may be absent
  engine::ObjectRef<engine::Text> cashText;             // shows the total at the end; may be absent

  // Adds `amount` to the coins, stores the total at once and counts up from the old total.
  void AddCash(int amount);
  // Reloads the total from the store and shows it in whichever labels exist.
  void UpdateCashText();

 protected:
  void Awake() override;
  void ShowCounting(int value) override;
  void ShowFinal(int value) override;
  void OnCloned(const engine::CloneMap& map) override;
};

}  // namespace game
