#pragma once
// A count-out of single coin images: one coin image after another pops up under this object and
// disappears again. It changes no total and shows no number; at the end it stores the coins the
// game holds in memory.

#include "engine/core/CloneMap.h"
#include "engine/core/Component.h"
#include "engine/core/InstanceRegistry.h"
#include "engine/routine/Routine.h"

namespace engine {
class GameObject;
}

namespace game {

class CoinMovingAnimation : public engine::Component, public engine::InstanceRegistry<CoinMovingAnimation> {
 public:
  engine::GameObject* coinImage = nullptr;      // the image to clone
  float delayBetweenCoins = 0.2f;               // seconds before each coin; default 0.2
  float delayToAddCoin = 0.2f;                  // seconds after each coin; default 0.2
  engine::GameObject* startPosition = nullptr;  // where coins appear (its local position); optional
  float coinDuration = 0.35f;                   // seconds each coin stays; default 0.35

  // Shows `coinReward` coins one after another (game time; stops with this object).
  void StartRewardAnimation(int coinReward);

 protected:
  void Awake() override;
  void OnCloned(const engine::CloneMap& map) override;

 private:
  engine::Routine CountOut(int coinReward);
};

}  // namespace game
