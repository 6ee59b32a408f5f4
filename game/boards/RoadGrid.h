#pragma once
// The road grid of a generated board: roads up the screen standing close together and roads
// across it farther apart, single roads with one lane (traffic either way) or double roads with a
// lane each way (traffic keeps to the right), the part of the board where vehicles may park (on
// screen, inside the framing), and the routes a vehicle parked on a lane can take: straight out,
// a turn at a crossing, or back along a parallel lane; every route ends far off screen.

#include <vector>

#include <glm/vec2.hpp>

#include "game/boards/BoardRandom.h"
#include "game/boards/FootprintBox.h"
#include "game/gameplay/BoardBuilder.h"

namespace game {

class RoadGrid {
 public:
  static constexpr float kVehicleY = 0.6f;
  static constexpr float kSingleWidth = 3.0f;
  static constexpr float kDoubleWidth = 5.0f;
  static constexpr float kDoubleLaneOffset = 1.25f;

  struct Road {
    bool vertical = true;  // runs along z (up the screen)
    float center = 0.0f;   // x of a vertical road, z of a horizontal one
    bool isDouble = false;
    float HalfWidth() const { return (isDouble ? kDoubleWidth : kSingleWidth) * 0.5f; }
  };

  struct Lane {
    bool vertical = true;
    float coord = 0.0f;  // x of a vertical lane, z of a horizontal one
    int road = 0;
    bool plus = true;  // traffic may head +z (vertical) or +x (horizontal)
    bool minus = true;
  };

  // Lays the grid for a board framed at orthographic size `size`.
  RoadGrid(float size, bool doubleRoad, BoardRandom& rng);

  float size = 10.0f;
  float xHalf = 5.0f;  // parked vehicles stay within |x| <= xHalf ...
  float zLo = -10.0f;  // ... and zLo <= z <= zHi
  float zHi = 10.0f;
  float exit = 17.0f;  // routes end this far out
  std::vector<Road> roads;
  std::vector<Lane> lanes;

  glm::vec2 Point(const Lane& l, float along) const {
    return l.vertical ? glm::vec2(l.coord, along) : glm::vec2(along, l.coord);
  }
  float AlongLo(const Lane& l) const { return l.vertical ? zLo : -xHalf; }
  float AlongHi(const Lane& l) const { return l.vertical ? zHi : xHalf; }
  bool Inside(glm::vec2 p, float margin = 0.0f) const;
  bool BoxInside(const FootprintBox& box) const;

  // Every route a vehicle on `lane` at `along` heading plus (or minus) can take (position, yaw,
  // direction and waypoints filled in; not the name or size).
  std::vector<VehicleDescription> RouteOptions(const Lane& lane, float along, bool plus, float halfLength) const;
  // One route of the kind `type` (the other hand when this one has none); false when there is none.
  bool PickRoute(const Lane& lane, float along, bool plus, DirectionType type, float halfLength, BoardRandom& rng,
                 VehicleDescription& out) const;
  // The roads as the board file draws them, long enough to carry every route to its end.
  std::vector<RoadDescription> RoadDescriptions() const;
};

}  // namespace game
