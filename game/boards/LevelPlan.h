#pragma once
// The shipped set of boards: for each of the 84 boards its address, its file, the level it is
// played at and the generator parameters (with a fixed seed) that made it. Level 1 is made by
// hand. The parameters follow the difficulty curve: more vehicles, longer waiting chains and fewer
// vehicles free at the start as the levels go on, pedestrians from level 7 on a growing share of
// boards, double roads from level 19, and each hard board well above the boards around it.

#include <optional>
#include <string>
#include <vector>

#include "game/boards/BoardGenerator.h"

namespace game {

struct PlannedBoard {
  std::string address;  // "New 30 Levels/Level_12"
  std::string path;     // relative to the content folder: "boards/level_12.json"
  int level = 1;        // the level number it is played at
  bool hard = false;
  std::optional<GeneratorParams> params;  // none: made by hand (FirstBoard)
};

class LevelPlan {
 public:
  static constexpr int kOrdinaryBoards = 70;
  static constexpr int kHardBoards = 11;

  // In manifest order: Level_1 .. Level_70, Level_B1 .. Level_B11, Level_tut_1 .. Level_tut_3.
  static std::vector<PlannedBoard> ShippedSet();
  // Level 1: three vehicles, car_1 waiting for car_3 and car_2 free (the sim's tests rely on it).
  static BoardDescription FirstBoard();
  // The parameters of ordinary level n.
  static GeneratorParams Ordinary(int n);
};

}  // namespace game
