/*
 * Simulates a vehicle's whole drive along its waypoints in the constructor, then answers where its
 * footprint is and when it first touches a box. Each frame moves and turns the pose, then applies
 * any corner snaps that are due, and stores the result; index k is the end of frame k and 0 is the
 * start. The footprints are grouped into chunks with joint bounds, which let FirstOverlap skip
 * whole stretches of the drive. Nothing changes after construction, so the queries only read.
 */
#include "game/boards/VehicleMotion.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/math/Rotation.h"
#include "engine/math/Vector.h"

namespace game {
namespace {

// As the engine's clock compares times: a wait is over a hair early rather than a frame late.
constexpr double kTimeEpsilon = 1e-9;

// Measured from +z towards +x: a forward of +x gives 90 degrees.
float YawOf(const glm::quat& rotation) {
  const glm::vec3 f = rotation * engine::kForward;
  return glm::degrees(std::atan2(f.x, f.z));
}

glm::vec4 Union(const glm::vec4& a, const glm::vec4& b) {
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.z, b.z), std::max(a.w, b.w)};
}

}  // namespace

FootprintBox VehicleMotion::Footprint(const Pose& pose) const {
  // The collider's centre is an offset in the vehicle's own frame, so it turns with the pose
  // before being added to the position.
  const glm::vec3 c = pose.rotation * glm::vec3(settings_.colliderCenter.x, 0.0f, settings_.colliderCenter.z);
  return FootprintBox::Facing({pose.position.x + c.x, pose.position.z + c.z}, YawOf(pose.rotation),
                              settings_.colliderSize.x, settings_.colliderSize.y);
}

VehicleMotion::VehicleMotion(const glm::vec3& position, float yawDegrees, const std::vector<glm::vec3>& waypoints,
                             const Settings& settings)
    : settings_(settings) {
  Pose pose{position, engine::Euler(0.0f, yawDegrees, 0.0f)};
  poses_.push_back(pose);
  const float y0 = position.y;
  const float step = settings.maxSpeed * static_cast<float>(settings.dt);
  // The share of the remaining turn made in one frame, capped at 1 so that a large step cannot
  // turn past the target.
  const float turn = std::min(settings.rotationSpeed * static_cast<float>(settings.dt), 1.0f);
  // The time needed to drive 0.1 units at full speed: at maxSpeed 10 it is 0.01 s, two frames at a
  // dt of 0.005.
  const double alignDelay = 0.1 / settings.maxSpeed;
  struct PendingAlign {
    size_t waypoint;
    double until;
    int setFrame;
  };
  std::vector<PendingAlign> aligns;
  size_t current = 0;
  bool reached = false;
  for (int k = 1; k <= settings.maxFrames && !waypoints.empty(); ++k) {
    const double now = k * settings.dt;
    // Update.
    const glm::vec3& w = waypoints[std::min(current, waypoints.size() - 1)];
    const glm::vec3 offset = w - pose.position;
    // The squared distance is compared with stoppingDistance directly, so a setting of 0.04 stops
    // 0.2 units away.
    if (glm::dot(offset, offset) > settings.stoppingDistance && !reached) {
      pose.position = engine::MoveTowards(pose.position, {w.x, y0, w.z}, step);
      const glm::vec3 to = w - pose.position;
      // Almost on the waypoint there is no direction left to look in, so the rotation stays.
      if (glm::dot(to, to) >= 1e-12f) {
        glm::vec3 e = engine::ToEuler(engine::Slerp(pose.rotation, engine::LookRotation(to), turn));
        e.x = 0.0f;
        pose.rotation = engine::Euler(e);
      }
    } else if (current + 1 < waypoints.size()) {
      // This frame only switches to the next waypoint; the vehicle does not move until the
      // following one.
      aligns.push_back({current, now + alignDelay, k});
      ++current;
    } else if (!reached) {
      reached = true;
      leftFrame_ = k;
    }
    // Routines after Update: the corner snaps onto its waypoint.
    for (auto it = aligns.begin(); it != aligns.end();) {
      // A snap cannot happen in the frame that set it, however short the delay.
      if (k > it->setFrame && now + kTimeEpsilon >= it->until) {
        // The vehicle stands in two places during this frame. poses_ keeps only the one after the
        // snap, so the footprint before it is stored separately for the overlap tests.
        transients_.emplace_back(k, Footprint(pose));
        const glm::vec3& c = waypoints[it->waypoint];
        pose.position = {c.x, pose.position.y, c.z};
        it = aligns.erase(it);
      } else {
        ++it;
      }
    }
    poses_.push_back(pose);
    if (reached) break;
  }
  // A route cut short at maxFrames counts the vehicle off where it was cut.
  if (!reached) leftFrame_ = static_cast<int>(poses_.size()) - 1;
  boxes_.reserve(poses_.size());
  for (const Pose& p : poses_) boxes_.push_back(Footprint(p));
  for (size_t i = 0; i < boxes_.size(); i += kChunk) {
    glm::vec4 b = boxes_[i].Bounds();
    for (size_t j = i + 1; j < std::min(i + kChunk, boxes_.size()); ++j) b = Union(b, boxes_[j].Bounds());
    chunkBounds_.push_back(b);
  }
  for (const auto& [k, box] : transients_) {
    // Without this, a box touched only just before a snap could be skipped along with its chunk.
    glm::vec4& b = chunkBounds_[static_cast<size_t>(k) / kChunk];
    b = Union(b, box.Bounds());
  }
}

const FootprintBox& VehicleMotion::BoxAt(int k) const {
  // Frames below 0 give the starting box, frames past the end the last one.
  return boxes_[static_cast<size_t>(std::clamp(k, 0, static_cast<int>(boxes_.size()) - 1))];
}

int VehicleMotion::FirstOverlap(const FootprintBox& box, int from) const {
  const glm::vec4 bounds = box.Bounds();
  const int n = static_cast<int>(boxes_.size());
  for (size_t c = 0; c < chunkBounds_.size(); ++c) {
    const int lo = static_cast<int>(c) * kChunk, hi = std::min(lo + kChunk, n);
    // Chunks run in time order, so the first one with a hit holds the earliest frame.
    if (hi <= from || !BoundsOverlap(chunkBounds_[c], bounds)) continue;
    int first = -1;
    for (const auto& [k, t] : transients_) {
      if (k >= std::max(lo, from) && k < hi && t.Overlaps(box) && (first < 0 || k < first)) first = k;
    }
    // Stops at the frame of a transient hit, so an earlier pose still wins over it.
    for (int k = std::max(lo, from); k < hi && (first < 0 || k < first); ++k) {
      if (boxes_[static_cast<size_t>(k)].Overlaps(box)) first = k;
    }
    if (first >= 0) return first;
  }
  return -1;
}

bool VehicleMotion::SweepOverlaps(const FootprintBox& box, int from) const { return FirstOverlap(box, from) >= 0; }

}  // namespace game
