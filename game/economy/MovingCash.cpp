/*
 * Chains the launch, the bar's pulse and the hook, carrying the reward along.
 */
#include "game/economy/MovingCash.h"

namespace game {

void MovingCash::SpawnCoins(int reward) {
  Launch(kImageScale, [this, reward] {
    PulseCashBar([this, reward] {
      if (onFirstLanding) onFirstLanding(reward);
    });
  });
}

}  // namespace game
