#pragma once
// Where a sent vehicle is, frame by frame: the same steps as Vehicle::Update (straight at maxSpeed
// towards the current waypoint, turning by a slerp towards it, the next waypoint once within the
// stopping distance, the corner snapped onto the waypoint one alignment delay later) replayed
// without a world. The board tools use it to know what a vehicle sweeps on its way out and where
// it is at any frame after its tap; the validator checks it against the real run.
//
// Frame k (k ≥ 1) is the k-th frame after the tap; BoxAt(k) is the collider's footprint at the end
// of that frame, which is what the physics step of frame k + 1 sees. BoxAt(0) is the parked one.

#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "game/boards/FootprintBox.h"

namespace game {

class VehicleMotion {
 public:
  struct Settings {
    float maxSpeed = 50.0f;
    double dt = 0.005;
    float stoppingDistance = 2.0f;  // squared distance at which a waypoint counts as reached
    float rotationSpeed = 50.0f;
    glm::vec3 colliderCenter{0.0f, 0.5f, 0.0f};
    glm::vec2 colliderSize{1.0f, 2.0f};  // (width, length)
    // Frames the vehicle stays at its last pose after it was counted off, fading out, before it is
    // destroyed (the fade takes 0.2 s; a few frames more to be safe).
    int lingerFrames = 45;
    int maxFrames = 20000;  // a route that never ends is cut here
  };

  VehicleMotion() = default;
  VehicleMotion(const glm::vec3& position, float yawDegrees, const std::vector<glm::vec3>& waypoints,
                const Settings& settings);

  // Frames until the vehicle is counted off (it reached its last waypoint); the last pose index.
  int LeftFrame() const { return leftFrame_; }
  // The last frame its collider is still there (LeftFrame + the linger).
  int GoneFrame() const { return leftFrame_ + settings_.lingerFrames; }

  // The collider footprint at the end of frame k; k past LeftFrame gives the last pose's.
  const FootprintBox& BoxAt(int k) const;

  // Bounds of frames [8i, 8i + 8) (and of the transients among them), for quick rejection.
  static constexpr int kChunk = 8;
  const std::vector<glm::vec4>& ChunkBounds() const { return chunkBounds_; }

  // The sweeps below include the poses the vehicle takes for a moment inside a frame (the step
  // towards a new waypoint before the corner is snapped): the physics never sees them, but a
  // cautious sweep does.
  // The first frame from `from` whose footprint overlaps `box`, or -1.
  int FirstOverlap(const FootprintBox& box, int from = 0) const;
  bool SweepOverlaps(const FootprintBox& box, int from = 0) const;

 private:
  struct Pose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  };

  FootprintBox Footprint(const Pose& pose) const;

  Settings settings_;
  std::vector<Pose> poses_;
  std::vector<FootprintBox> boxes_;
  std::vector<std::pair<int, FootprintBox>> transients_;  // (frame, footprint) of the moments above
  std::vector<glm::vec4> chunkBounds_;
  int leftFrame_ = 0;
};

}  // namespace game
