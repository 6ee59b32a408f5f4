#pragma once
// The main menu's fly-in: reward icons burst out and fly to where that reward is shown (the coin
// bar, or a power-up's count). The reward is already credited and stored when this starts (the
// daily reward screen credits at the claim); the first landing only brings the menu up to date:
//   "Cash"       the coin bar pulses and the menu's coin labels count up to the stored total;
//   "Pedestrian" the Pedestrian Vanish count shows the stored stock;
//   "HollowCar"  the Hollow Car count shows the stored stock;
//   any other unit changes nothing.
// Crediting is Currency::AddCash and the menu's power-up count operations.

#include <string>

#include "game/economy/CoinFlyIn.h"

namespace engine {
class GameObject;
}

namespace game {

class MovingCashDailyReward : public CoinFlyIn {
 public:
  // Icons per reward kind, for the screens that call this (the two timer icons are not used).
  engine::GameObject* coinIcon = nullptr;
  engine::GameObject* pedestrianVanishIcon = nullptr;
  engine::GameObject* pedestrianVanishTimerIcon = nullptr;
  engine::GameObject* hollowCarIcon = nullptr;
  engine::GameObject* hollowCarTimerIcon = nullptr;

  // Flies numberOfCoins clones of `image` to `Destination`; both become this component's
  // Template and destination.
  void SpawnCoins(int reward, engine::GameObject* image, engine::GameObject* Destination, const std::string& Unit);

 protected:
  void OnCloned(const engine::CloneMap& map) override;
};

}  // namespace game
