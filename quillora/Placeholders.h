#pragma once
// The ad placements of the game. The names equal the member names of the ads configuration.

#include <string_view>

namespace quillora {

enum class Placeholders {
  Default = 0,
  Menu = 1,
  Selection = 2,
  Selection1 = 3,
  LevelComplete = 4,
  LevelFailed = 5,
  GamePlay = 6,
  GamePlay1 = 7,
  AdBreak = 8,
  Revive = 9,
  Reward = 10,
  SkipLevel = 11,
  Shop = 12,
};

std::string_view PlaceholderName(Placeholders p);

}  // namespace quillora
