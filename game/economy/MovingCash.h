#pragma once
// The level screen's coin fly-in: coins burst out of the reward panel and fly into the coin bar.
// The reward is already credited and stored when this starts; when the first coin lands the bar
// pulses and `onFirstLanding` is told the reward, so the screen can count its label up to the
// stored total. With no hook set the landing changes nothing.

#include <functional>

#include "game/economy/CoinFlyIn.h"

namespace game {

class MovingCash : public CoinFlyIn {
 public:
  // The flight time the level screen uses instead of the default 5 s: the first coin lands about
  // 0.6 s + this after the call, well inside the 3 s before the next level opens.
  static constexpr float kLevelScreenMoveSpeed = 1.2f;
  static constexpr float kImageScale = 0.8f;

  // Called once per fly-in with its reward, at the top of the coin bar's pulse.
  std::function<void(int reward)> onFirstLanding;

  // Flies numberOfCoins images whatever the reward (0 included).
  void SpawnCoins(int reward);
};

}  // namespace game
