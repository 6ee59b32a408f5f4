#pragma once
// Where a pedestrian is, frame by frame: the walk of WalkingPeople (start to end at walkingSpeed,
// a pause of delayAtEndPoint at each end, back again) replayed without a world, from the frame the
// board was placed (the walk starts when the pedestrian becomes active and takes its first step in
// that frame). Positions are computed as far as they are asked for.

#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "game/boards/FootprintBox.h"

namespace game {

class PedestrianMotion {
 public:
  PedestrianMotion() = default;
  PedestrianMotion(const glm::vec3& start, const glm::vec3& end, float walkingSpeed, float delayAtEndPoint,
                   int startFrame, double dt);

  // Position (x, z) at the end of `frame` (frames count from the start of the run).
  glm::vec2 PositionAt(int frame) const;

  // The pedestrian's collider fits in a circle this wide around its position (a 0.44 square).
  static constexpr float kRadius = 0.32f;

  // Everything the collider can cover on a walk between `a` and `b` (x, z).
  static FootprintBox Strip(glm::vec2 a, glm::vec2 b);

 private:
  void Extend(int frame) const;
  void Step(const glm::vec3& target) const;

  glm::vec3 start_{0.0f}, end_{0.0f};
  float speed_ = 3.0f;
  float delay_ = 1.0f;
  int startFrame_ = 0;
  double dt_ = 0.005;
  // The replay so far (mutable: extended on demand).
  mutable std::vector<glm::vec2> positions_;  // [i]: end of frame startFrame_ + i
  mutable glm::vec3 position_{0.0f};
  mutable bool towardsEnd_ = true;
  mutable bool waiting_ = false;
  mutable double waitUntil_ = 0.0;
  mutable double time_ = 0.0;
};

}  // namespace game
