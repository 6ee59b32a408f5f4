/*
 * Works out the figures of one board from its blocking relation, scores its difficulty and prints
 * them as a table row. Measure counts from the model, then takes vehicles off a presence list one
 * tap at a time to average the choices, and calls Difficulty last because the score reads the
 * other figures.
 */
#include "game/boards/BoardStats.h"

#include <cstdio>

namespace game {

BoardFigures BoardStats::Measure(const BlockingRelation& relation, const BoardSolution* solution) {
  const BoardModel& model = relation.Model();
  BoardFigures f;
  f.vehicles = static_cast<int>(model.Cars().size());
  for (const BoardModel::Car& c : model.Cars()) {
    f.smaller += c.size == Vehicle::VehicleSize::Smaller;
    f.normal += c.size == Vehicle::VehicleSize::Normal;
    f.bigger += c.size == Vehicle::VehicleSize::Bigger;
    f.turning += c.direction != DirectionType::Forward;
  }
  f.pedestrians = static_cast<int>(model.Walkers().size());
  f.doubleRoad = model.Board().doubleRoad;
  f.chain = relation.LongestChain();
  const BoardSolver solver(relation);
  std::vector<bool> present(model.Cars().size(), true);
  f.freeAtStart = static_cast<int>(solver.FreeVehicles(present).size());
  // Choices along the way: before each tap, how many vehicles could go.
  double sum = 0.0;
  int steps = 0;
  if (solution && solution->solved) {
    for (const BoardTap& t : solution->taps) {
      sum += static_cast<double>(solver.FreeVehicles(present).size());
      ++steps;
      present[t.index] = false;
    }
  } else {
    // Without a solution the first free vehicle goes each time. In a cycle the loop ends with
    // vehicles still present, and the average covers only the taps made.
    for (;;) {
      const std::vector<size_t> free = solver.FreeVehicles(present);
      if (free.empty()) break;
      sum += static_cast<double>(free.size());
      ++steps;
      present[free.front()] = false;
    }
  }
  f.branching = steps ? sum / steps : 0.0;
  f.difficulty = Difficulty(f);
  return f;
}

double BoardStats::Difficulty(const BoardFigures& f) {
  if (f.vehicles == 0) return 0.0;
  const double n = f.vehicles;
  // Ten vehicles with a chain of 4, 5 free at the start, 2 pedestrians, a double road and 5
  // turning score 10 + 8 + 6 + 6 + 2 + 1.5 = 33.5.
  return n + 2.0 * f.chain + 12.0 * (1.0 - f.freeAtStart / n) + 3.0 * f.pedestrians + (f.doubleRoad ? 2.0 : 0.0) +
         3.0 * (f.turning / n);
}

std::string BoardStats::Header() {
  return "board               vehicles  S/N/B     peds  double  chain  free  branching  difficulty";
}

std::string BoardStats::Row(const std::string& label, const BoardFigures& f) {
  char buf[256];
  char mix[32];
  std::snprintf(mix, sizeof mix, "%d/%d/%d", f.smaller, f.normal, f.bigger);
  std::snprintf(buf, sizeof buf, "%-19s %8d  %-9s %4d  %-6s %6d %5d %10.2f %11.1f", label.c_str(), f.vehicles, mix,
                f.pedestrians, f.doubleRoad ? "yes" : "no", f.chain, f.freeAtStart, f.branching, f.difficulty);
  return buf;
}

}  // namespace game
