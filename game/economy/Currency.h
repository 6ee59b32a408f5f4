#pragma once
// The main menu's coins: credits a purchase and counts the menu's two coin labels up to the new
// total (and, when a level screen is live, sets its coin text at the end).

#include "engine/core/InstanceRegistry.h"
#include "game/economy/RollingCounter.h"

namespace game {

class Currency : public RollingCounter, public engine::InstanceRegistry<Currency> {
 public:
  // Adds `amount` to the coins, stores the total at once, logs "Cash : " with it and counts the
  // labels up from the old total.
  void AddCash(int amount);
  // Shows `amount` that was credited and stored already: counts the labels up from the total
  // before it to the total. Changes no coins.
  void ShowCredited(int amount);

 protected:
  void Awake() override;
  void ShowCounting(int value) override;
  void ShowFinal(int value) override;
};

}  // namespace game
