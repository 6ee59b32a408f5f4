#pragma once
// What the hint makes of a level: which one vehicle to send now so that the board can still be
// cleared. The board is worked out once per level (every vehicle's motion and who blocks whom),
// from the board file it was placed from; each press then looks at the level as it is.
//
// The state a press starts from is the one the rules will bring about: a vehicle that has left, or
// is driving out along a route the move prediction found clear (or drives hollow), is gone; one
// that was sent into a crash, is held or is being played back will stand at its start again.
//
// The choice, in this order:
//   1. the solver's first move from that state, when the board can be cleared from it;
//   2. when that vehicle cannot be tapped now (it is on its way back, or a tutorial holds it back),
//      another vehicle that is free now: sending a free vehicle never blocks another, so on a board
//      the solver clears every free vehicle is on a winning line;
//   3. when no order clears the board any more, a vehicle that is free now;
//   4. nothing, when no vehicle on the board can go.
//
// The hint takes the solver's first step only, and checks that a winning line goes on from it with
// the solver's own test (whatever is free, taken away again and again, leaves nothing). Playing
// the whole line out would time every later tap as well: on the largest shipped board (50
// vehicles) that alone takes 5 to 16 ms from its start, several frames at 200 a second, where the
// first step and the test take a few hundredths of a millisecond, with no search to bound.
//
// Pedestrians are left out of the reckoning: they decide when a vehicle may go, never which one
// unblocks the board, and the timing around them is the player's (or Pedestrian Vanish's).

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "game/boards/BlockingRelation.h"
#include "game/boards/BoardModel.h"
#include "game/boards/BoardSolver.h"
#include "game/gameplay/BoardBuilder.h"

namespace game {

class GamePlayManager;

class LevelHint {
 public:
  // One vehicle of the level as it is at the press.
  struct LiveVehicle {
    enum class State {
      Parked,     // waiting at its start (a vehicle shoved by a crash is set back there)
      Driving,    // sent, on its way
      Returning,  // sent into a crash: held, or being played back to its start
      Left,       // reached its last waypoint, fading out
    };
    std::string name;
    State state = State::Parked;
    bool colliderOn = true;  // off: a tutorial holds it back, or it drives hollow
    glm::vec2 at{0.0f};      // its collider's centre on the ground (x, z)
  };

  enum class Source {
    Solver,   // on the solver's line from here
    FreeNow,  // no order clears the board any more; this one can at least go
    None,     // no vehicle can go
  };

  struct Pick {
    Source source = Source::None;
    std::string vehicle;  // empty with None
    size_t index = 0;     // in the board's vehicle list
  };

  // Refuses nothing: a board the model cannot clear still gets its free vehicles named.
  LevelHint(BoardDescription board, const BoardModelSettings& settings);
  LevelHint(const LevelHint&) = delete;
  LevelHint& operator=(const LevelHint&) = delete;

  // The hint for the level on screen, its board read from the file it was placed from; none (with
  // the reason) when there is no placed board or its file cannot be read again.
  static std::shared_ptr<LevelHint> ForPlacedBoard(std::string* error);

  // The vehicles of the level on screen (those already destroyed are not listed).
  static std::vector<LiveVehicle> Snapshot(const GamePlayManager& gpm);

  // The choice from `vehicles` (listed vehicles not on this board are ignored, board vehicles not
  // listed are gone). `crashPending`: the last accepted tap was predicted to hit something (taps
  // are refused until that vehicle is back).
  Pick Choose(const std::vector<LiveVehicle>& vehicles, bool crashPending) const;

  const BoardModel& Model() const { return model_; }

 private:
  // Frames since vehicle i was tapped, for a vehicle at `at` on its way out: the frame of its
  // motion that has its collider nearest there.
  int FramesDriven(size_t i, glm::vec2 at) const;
  // Whether some order of sends clears the board from `present`.
  bool Clearable(std::vector<bool> present) const;

  BoardModel model_;
  BlockingRelation relation_;
  BoardSolver solver_;
};

}  // namespace game
