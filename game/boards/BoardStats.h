#pragma once
// The figures of a board that say how hard it is: vehicles and their size classes, pedestrians,
// the longest chain of vehicles each waiting for the next, how many can go at the start, how many
// on average the player can choose from while clearing it, and a difficulty score made of those.

#include <string>

#include "game/boards/BlockingRelation.h"
#include "game/boards/BoardSolver.h"

namespace game {

struct BoardFigures {
  int vehicles = 0;
  int smaller = 0, normal = 0, bigger = 0;
  int turning = 0;      // routes with a corner
  int pedestrians = 0;  // that walk
  bool doubleRoad = false;
  int chain = 0;  // 0: the relation has a cycle
  int freeAtStart = 0;
  double branching = 0.0;  // vehicles free to go, on average over the solution's taps
  double difficulty = 0.0;
};

class BoardStats {
 public:
  // The figures; branching follows the solution when one is given, else the greedy order.
  static BoardFigures Measure(const BlockingRelation& relation, const BoardSolution* solution = nullptr);
  // vehicles + 2·chain + 12·(share of vehicles blocked at the start) + 3·pedestrians
  // + 2 on a double-road board + 3·(share of routes that turn).
  static double Difficulty(const BoardFigures& figures);

  static std::string Header();
  static std::string Row(const std::string& label, const BoardFigures& figures);
};

}  // namespace game
