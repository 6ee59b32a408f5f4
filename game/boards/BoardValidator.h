#pragma once
// Proves boards: the file against the format and the house rules for a board (exact waypoint
// counts, vehicles on axis-aligned lanes facing their route, arrows that match the turns, every
// vehicle on screen and every route ending off it, roads under every route, all three size classes,
// nothing parked on anything), the blocking relation free of faults, a solution, and then the
// solution played through the real level scene: every tap accepted and predicted free, no contact
// of any kind, every vehicle counted off when its motion says, the level won with exactly 3 moves
// left. At every tap of the solution the prediction of every vehicle still parked is compared with
// the relation, and at a few of those moments the run is forked to send a blocked vehicle (it must
// be predicted blocked and hit its first blocker) and a free one out of turn (predicted free, it
// must leave without contact).
//
// Forking keeps each branch its own process: the game's static state makes two worlds in one
// process unsafe, and for the same reason several boards are validated in parallel by processes.

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/boards/BoardStats.h"
#include "game/boards/TutorialData.h"

namespace game {

struct BoardCheck {
  std::string label;  // the address's last part, or the file
  bool ok = false;
  std::vector<std::string> faults;  // the first few
  BoardFigures figures;
  int taps = 0;
  int movesLeft = 0;
  double simSeconds = 0.0;   // game time of the solution's run
  int predictions = 0;       // predictions compared
  int transient = 0;         // comparisons skipped because a vehicle on its way out was in the rays
  int probes = 0;            // forked probes that ran
  std::string solution;      // the taps in the sim's form
  std::string Line() const;  // one line: figures and verdict
};

class BoardValidator {
 public:
  struct Options {
    std::filesystem::path contentDir;  // holds boards/manifest.json and boards/tutorials.json
    double dt = 0.005;
    int probeStates = 5;  // moments of the solution at which probes fork
    int jobs = 2;         // boards validated at once (processes)
  };

  struct Target {
    std::string label;
    std::string address;  // a catalogue address, or empty for a file outside the manifest
    std::filesystem::path file;
    int level = 3;
  };

  // A board file read (and checked against the format), with its tutorial steps if it has any.
  struct LoadedBoard {
    BoardDescription board;
    std::optional<TutorialDescription> tutorial;
  };

  explicit BoardValidator(const Options& options);

  // Every board of the manifest, in its order; `error` when the manifest cannot be read.
  std::vector<Target> ManifestTargets(std::string* error) const;
  // A catalogue address or a board file (played as `level`, default: the address's own level or 3).
  std::optional<Target> TargetFor(const std::string& board, std::optional<int> level, std::string* error) const;

  // The target's board; none with the first fault found (the file's, or the tutorials file's).
  std::optional<LoadedBoard> Load(const Target& target, std::string* error) const;

  BoardCheck Validate(const Target& target) const;
  // All of them, `jobs` at a time; `each` hears every result as it is known (in target order).
  std::vector<BoardCheck> ValidateAll(const std::vector<Target>& targets,
                                      const std::function<void(const BoardCheck&)>& each = nullptr) const;

  // The solver's options for a board: its tutorial's guided taps and Hollow Car.
  static BoardSolver::Options SolverOptionsFor(const TutorialDescription* tutorial, const BoardDescription& board);
  static BoardSolver::Options SolverOptionsFor(const LoadedBoard& loaded) {
    return SolverOptionsFor(loaded.tutorial ? &*loaded.tutorial : nullptr, loaded.board);
  }

  // The tutorials file of the content folder (none when it is missing); `error` when it is bad.
  std::optional<std::vector<TutorialEntry>> ReadTutorials(std::string* error) const;

 private:
  Options options_;
};

}  // namespace game
