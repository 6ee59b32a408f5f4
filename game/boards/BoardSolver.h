#pragma once
// Finds how to clear a board: an order in which every vehicle is sent while nothing stands on its
// route (a search over the blocking relation: a vehicle becomes free once its blockers have left,
// and sending a free vehicle never blocks another, so taking free vehicles in any order clears
// every board that can be cleared), and a time for every tap: late enough that the vehicles still
// driving out are off its route and its prediction rays, and, where pedestrians walk, at a moment
// its whole drive stays clear of them.
//
// The solver is a library call: the game can ask it for a hint from any state.

#include <optional>
#include <string>
#include <vector>

#include "game/boards/BlockingRelation.h"

namespace game {

struct BoardTap {
  std::string vehicle;
  size_t index = 0;        // in the board's vehicle list
  int frame = 0;           // the tap runs after this frame of the run
  double time = 0.0;       // its game time (frame × dt)
  bool hollowCar = false;  // sent with the Hollow Car armed
};

struct BoardSolution {
  bool solved = false;
  std::vector<BoardTap> taps;
  std::vector<std::string> stuck;  // the vehicles no order clears
  std::string message;             // why it is not solved
  int endFrame = 0;                // the frame the last vehicle is counted off
  bool UsesHollowCar() const;
  // The taps as `clearway sim` takes them: "--tap car_3@0.5 --tap car_1@0.65 ...".
  std::string SimArguments() const;
};

class BoardSolver {
 public:
  struct Options {
    double firstTap = 0.5;  // seconds: the scene has settled
    double minGap = 0.05;   // seconds between two taps
    // A vehicle the Hollow Car may send when nothing else can go (the Hollow Car tutorial), or,
    // with anyHollowCar, whichever stuck vehicle frees the most others.
    std::optional<std::string> hollowCar;
    bool anyHollowCar = false;
    // Vehicles to send first, in this order (a tutorial's guided taps); the Hollow Car's vehicle
    // among them is sent with it.
    std::vector<std::string> leading;
    double horizon = 300.0;            // seconds a tap may wait for the pedestrians
    float pedestrianClearance = 0.5f;  // room kept between a sent vehicle and a pedestrian
  };

  // A vehicle sent earlier that may still be on its way out.
  struct InFlight {
    size_t vehicle = 0;
    int tapFrame = 0;
    bool hollowCar = false;
  };

  explicit BoardSolver(const BlockingRelation& relation);

  // The present vehicles nothing present blocks (a hint: any of them can go now).
  std::vector<size_t> FreeVehicles(const std::vector<bool>& present) const;

  // The taps that clear the board from `present` (all vehicles when null), starting at
  // `fromFrame` (0: Options::firstTap) with `moving` still on their way.
  BoardSolution Solve(const Options& options, const std::vector<bool>* present = nullptr, int fromFrame = 0,
                      const std::vector<InFlight>& moving = {}) const;

  // The first frame from `from` at which vehicle i can be tapped: the vehicles in flight are out of
  // its way and, for its motion up to frame `until` (its whole drive when negative) and a stop of
  // `holdFrames` at that pose, the pedestrians keep their distance. -1 when the horizon passes.
  int EarliestTap(size_t i, int from, const std::vector<InFlight>& moving, const Options& options, int until = -1,
                  int holdFrames = 0) const;

  // The first frame from `from` at which the vehicles in flight are out of vehicle i's way.
  int FlightBound(size_t i, int from, const std::vector<InFlight>& moving) const;

  // The last frame of vehicle `earlier`'s motion that is in the way of vehicle `later` (on its
  // prediction rays or near anything its motion sweeps), or -1.
  int LastConflict(size_t earlier, size_t later) const;

 private:
  // ": a waits for b waits for a" for a cycle of present blockers reached from `start`, or empty.
  std::string CycleFrom(size_t start, const std::vector<bool>& present) const;
  bool ClearOfPedestrians(size_t i, int tapFrame, int until, int holdFrames, float clearance) const;

  const BlockingRelation* relation_;
  const BoardModel* model_;
  mutable std::vector<std::vector<int>> conflicts_;  // cache of LastConflict, -2: not known yet
};

}  // namespace game
