#pragma once
// Who blocks whom on a board, worked out from geometry: a parked vehicle blocks a sent one when
// the sent one's motion runs into it. The relation is only trusted where the move prediction tells
// the same story, so every ordered pair of vehicles is one of:
//   Blocked  the other stands on the route's centre line: the rays see it and the vehicle hits it;
//   Free     the rays miss it and the vehicle passes it with room to spare;
//   a fault  anything in between: seen by a ray beyond a corner where the vehicle never drives,
//            grazed beside the route, or passed closer than the clearance.
// Pedestrians add two faults: a walk that passes a parked vehicle, and a walk that crosses a
// prediction ray in front of one of that vehicle's blockers (a pedestrian there would hide it).

#include <string>
#include <vector>

#include "game/boards/BoardModel.h"
#include "game/boards/FootprintBox.h"

namespace game {

class BlockingRelation {
 public:
  enum class Kind { Free, Blocked, Fault };

  // Room a sent vehicle needs beside its route, as the shipped-board test has it.
  static constexpr float kClearance = 0.3f;
  // How close two boxes may come before the physics reports a contact.
  static constexpr float kContact = 0.02f;
  // Room between a pedestrian's walk and a parked vehicle.
  static constexpr float kWalkClearance = 0.5f;

  struct Fault {
    std::string vehicle;
    std::string other;  // a vehicle or a pedestrian
    std::string what;
  };

  explicit BlockingRelation(const BoardModel& model);

  // What `other`'s parked footprint is to `mover`; `why` says what is wrong with a fault, as a
  // phrase about the other ("stands beside its route, ..."), and `contactFrame` the frame of the
  // mover's motion that first touches a blocker.
  static Kind Classify(const BoardModel::Car& mover, const FootprintBox& other, std::string* why = nullptr,
                       int* contactFrame = nullptr);
  // Whether a pedestrian walking `strip` could hide a blocker from one of `mover`'s rays: it
  // crosses a ray in front of a box in `blockers`.
  static bool Shadows(const BoardModel::Car& mover, const std::vector<FootprintBox>& blockers,
                      const FootprintBox& strip);

  const BoardModel& Model() const { return *model_; }
  // The vehicles that block vehicle i, in file order.
  const std::vector<size_t>& Blockers(size_t i) const { return blockers_[i]; }
  // The vehicles vehicle i blocks.
  const std::vector<size_t>& Dependents(size_t i) const { return dependents_[i]; }
  const std::vector<Fault>& Faults() const { return faults_; }

  // Whether vehicle i is blocked by any vehicle still `present`.
  bool IsBlocked(size_t i, const std::vector<bool>& present) const;
  // The present blocker vehicle i runs into first, or npos.
  size_t FirstBlocker(size_t i, const std::vector<bool>& present) const;
  // The frame of vehicle i's motion that first touches blocker j.
  int ContactFrame(size_t i, size_t j) const;

  // The longest chain of vehicles each waiting for the next (1 for a board where every vehicle is
  // free; 0 when the relation has a cycle).
  int LongestChain() const;

  static constexpr size_t npos = static_cast<size_t>(-1);

 private:
  const BoardModel* model_;
  std::vector<std::vector<size_t>> blockers_;
  std::vector<std::vector<size_t>> dependents_;
  std::vector<std::vector<int>> contactFrames_;  // parallel to blockers_
  std::vector<Fault> faults_;
};

}  // namespace game
