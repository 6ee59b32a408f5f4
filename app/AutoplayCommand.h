#pragma once
// clearway autoplay [--levels A-B] [--data-dir D]
// Plays levels headless through the real level scene, tapping in the order and at the times the
// board solver finds (in a simple greedy order where it finds none), and prints one line per level.

#include <filesystem>
#include <optional>
#include <vector>

namespace game {
class Vehicle;
}

namespace app {

struct AutoplayOptions {
  int firstLevel = 1;
  int lastLevel = 5;
  // The preferences store's folder; none: an in-memory store (no progress is touched).
  std::optional<std::filesystem::path> dataDir;
};

int RunAutoplay(int argc, char** argv);  // argv[0] is "autoplay"
// Plays with options already checked; the window falls back to this without a display.
int Autoplay(const AutoplayOptions& options);

// The greedy order, for a board the solver cannot clear: which vehicle to tap next, from those
// still on the board in board order: the first whose prediction says its route is free, else the
// first.
game::Vehicle* ChooseNextTap(const std::vector<game::Vehicle*>& onBoard);

}  // namespace app
