/*
 * Replays a walk to and fro between two points at a fixed time step, keeping one position per
 * frame from the activation frame on. The constructor stores the first; PositionAt has Extend add
 * the rest in order, with Step moving position_. That state is mutable and changes under const
 * calls, so threads sharing one object must take turns.
 */
#include "game/boards/PedestrianMotion.h"

#include <glm/geometric.hpp>

#include "engine/math/Vector.h"

namespace game {
namespace {
constexpr double kTimeEpsilon = 1e-9;  // as the engine's routine scheduler
constexpr float kArrived = 0.1f;       // the walk's arrival distance
}  // namespace

PedestrianMotion::PedestrianMotion(const glm::vec3& start, const glm::vec3& end, float walkingSpeed,
                                   float delayAtEndPoint, int startFrame, double dt)
    : start_(start), end_(end), speed_(walkingSpeed), delay_(delayAtEndPoint), startFrame_(startFrame), dt_(dt) {
  // The clock as the run has it at the activation frame.
  for (int i = 0; i < startFrame; ++i) time_ += dt;
  // Activation: the walk starts at the start point and takes its first step at once.
  position_ = start_;
  if (glm::distance(end_, position_) > kArrived) Step(end_);
  positions_.push_back({position_.x, position_.z});
}

void PedestrianMotion::Step(const glm::vec3& target) const {
  position_ = engine::MoveTowards(position_, target, speed_ * static_cast<float>(dt_));
}

void PedestrianMotion::Extend(int frame) const {
  // The last frame held is startFrame_ + size - 1: with startFrame_ 10 and one position, asking
  // for frame 12 adds two.
  while (startFrame_ + static_cast<int>(positions_.size()) - 1 < frame) {
    time_ += dt_;
    const glm::vec3& target = towardsEnd_ ? end_ : start_;
    if (waiting_) {
      if (time_ + kTimeEpsilon >= waitUntil_) {
        waiting_ = false;
        towardsEnd_ = !towardsEnd_;
        const glm::vec3& next = towardsEnd_ ? end_ : start_;
        if (glm::distance(next, position_) > kArrived) Step(next);
      }
    } else if (glm::distance(target, position_) > kArrived) {
      Step(target);
    } else {
      // Arriving uses up this frame without a move; the frame that ends the pause turns round and
      // steps at once.
      waiting_ = true;
      waitUntil_ = time_ + delay_;
    }
    positions_.push_back({position_.x, position_.z});
  }
}

FootprintBox PedestrianMotion::Strip(glm::vec2 a, glm::vec2 b) {
  const glm::vec2 along = b - a;
  const float len = glm::length(along);
  // kRadius past both ends covers the circle there: points 4 apart give a half length of 2.32.
  return {(a + b) * 0.5f, len > 0 ? along / len : glm::vec2(0, 1), kRadius, len * 0.5f + kRadius};
}

glm::vec2 PedestrianMotion::PositionAt(int frame) const {
  if (frame < startFrame_) return {start_.x, start_.z};
  Extend(frame);
  return positions_[static_cast<size_t>(frame - startFrame_)];
}

}  // namespace game
