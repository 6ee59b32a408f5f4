#pragma once
// Places the vehicles (and the pedestrian crossings) of a generated board, one vehicle at a time
// in the reverse of an order that clears the board: a new vehicle's own way out must be clear of
// every vehicle already there (they leave after it), while it may stand on their routes (then they
// wait for it). A placement is kept only when the move prediction and the motion agree for every
// pair (BlockingRelation finds no fault) and no crossing can hide a blocker from a prediction ray.
// Among random candidates it takes the one that best grows the longest waiting chain towards its
// aim and keeps the share of vehicles free at the start near its aim; when no random candidate
// fits it tries every place on every lane.

#include <optional>
#include <vector>

#include "game/boards/BlockingRelation.h"
#include "game/boards/BoardGenerator.h"
#include "game/boards/BoardModel.h"
#include "game/boards/BoardRandom.h"
#include "game/boards/RoadGrid.h"

namespace game {

class VehiclePlacer {
 public:
  struct Placed {
    VehicleDescription desc;
    BoardModel::Car car;
    std::vector<size_t> blockers;  // the vehicles placed after it that stand on its route
    int up = 1;  // the longest chain of vehicles waiting for this one, itself included
  };

  VehiclePlacer(const GeneratorParams& params, const RoadGrid& grid, BoardRandom& rng)
      : p_(params), grid_(grid), rng_(rng) {}

  // Crossings kept free before the vehicles come: anywhere on a road.
  void ReserveWalks(int count);
  // Places one more vehicle; false when nothing fits any more.
  bool PlaceOne();
  // After the vehicles: crossings no route passes are dropped, and crossings are added where the
  // routes run, until there are `count`.
  void RefillWalks(int count);

  const std::vector<Placed>& Vehicles() const { return placed_; }
  const std::vector<PedestrianDescription>& Walks() const { return walks_; }

 private:
  struct Candidate {
    VehicleDescription desc;
    float halfLength = 1.0f;
  };

  std::optional<PedestrianDescription> WalkAt(const RoadGrid::Road& road, float along, FootprintBox& strip);
  bool WalkClear(const FootprintBox& strip) const;
  Vehicle::VehicleSize DrawSize();
  DirectionType DrawType();
  std::optional<Candidate> On(const RoadGrid::Lane& lane, float along, Vehicle::VehicleSize size, DirectionType type,
                              std::optional<bool> preferPlus = std::nullopt);
  std::optional<Candidate> RandomCandidate();
  std::optional<Candidate> DeepStart();
  std::optional<Candidate> OnRouteOf(size_t target, bool chain);
  bool Fits(const Candidate& c, BoardModel::Car& car, std::vector<size_t>& blocks) const;
  void Add(const Candidate& c, BoardModel::Car car, const std::vector<size_t>& blocks);

  const GeneratorParams& p_;
  const RoadGrid& grid_;
  BoardRandom& rng_;
  std::vector<Placed> placed_;
  std::vector<PedestrianDescription> walks_;
  std::vector<FootprintBox> strips_;  // parallel to walks_
  std::vector<bool> crossed_;         // parallel to strips_, while vehicles are placed
  int longest_ = 0;
};

}  // namespace game
