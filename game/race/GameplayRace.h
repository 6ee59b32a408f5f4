#pragma once
// The standings strip in the level while a race runs: one row per racer, best first, with its
// place, a rank badge and a car coloured by place. Places 2-3 and 4-5 share a badge.

#include <vector>

#include "engine/core/Component.h"
#include "game/race/RaceSprite.h"

namespace game {

class PlayerGameplayUI;

class GameplayRace : public engine::Component {
 public:
  std::vector<PlayerGameplayUI*> playerGameplayUIs;  // at most the five racers
  std::vector<RaceSprite> carSprites;                // at least 5
  std::vector<RaceSprite> rankSprites;               // at least 3

  static constexpr double kRefreshSeconds = 0.1;

  void UpdatePlayerUI();
  // Place (1-based) → index into rankSprites: 1 → 0, 2-3 → 1, 4-5 and any other → 2.
  static int GetRankByPosition(int playerPosition);
  // Place (1-based) → index into carSprites: 2-5 → place - 1, any other → 0.
  static int GetCarColorByRank(int playerPosition);

 protected:
  void OnEnable() override;
};

}  // namespace game
