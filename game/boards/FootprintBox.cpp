/*
 * Answers plane geometry questions about oriented rectangles by projecting offsets from the centre
 * onto the box's own two axes and comparing them with the half sizes. Segment and ray queries
 * share Clip, which narrows a range along the line. Projections are taken as lengths, so `forward`
 * must stay a unit vector. Mere touching counts as contact throughout.
 */
#include "game/boards/FootprintBox.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

namespace game {

FootprintBox FootprintBox::Facing(glm::vec2 center, float yawDegrees, float width, float length) {
  const float r = glm::radians(yawDegrees);
  // Yaw 90 gives forward (1, 0), which is +x.
  return {center, {std::sin(r), std::cos(r)}, width * 0.5f, length * 0.5f};
}

std::array<glm::vec2, 4> FootprintBox::Corners() const {
  const glm::vec2 w = Right() * halfWidth, l = forward * halfLength;
  return {center - w - l, center + w - l, center + w + l, center - w + l};
}

FootprintBox FootprintBox::Grown(float by) const {
  FootprintBox b = *this;
  // Stops at zero because a negative half size would make Contains reject even the centre.
  b.halfWidth = std::max(halfWidth + by, 0.0f);
  b.halfLength = std::max(halfLength + by, 0.0f);
  return b;
}

glm::vec4 FootprintBox::Bounds() const {
  const glm::vec2 w = Right() * halfWidth, l = forward * halfLength;
  // The reaches of both axes add up: half sizes 1 and 2 at 45° extend (1 + 2) · 0.707, about 2.12,
  // each way.
  const float ex = std::abs(w.x) + std::abs(l.x), ez = std::abs(w.y) + std::abs(l.y);
  return {center.x - ex, center.y - ez, center.x + ex, center.y + ez};
}

bool FootprintBox::Contains(glm::vec2 point) const {
  const glm::vec2 d = point - center;
  return std::abs(glm::dot(d, Right())) <= halfWidth && std::abs(glm::dot(d, forward)) <= halfLength;
}

bool FootprintBox::Overlaps(const FootprintBox& other) const {
  // Separating axes: the two boxes' own axes.
  const glm::vec2 d = other.center - center;
  // Two rectangles are apart exactly when a gap shows along one of these four axes, so the first
  // gap settles it.
  for (const FootprintBox* box : {this, &other}) {
    for (const glm::vec2 axis : {box->forward, box->Right()}) {
      const float reachA =
          halfWidth * std::abs(glm::dot(Right(), axis)) + halfLength * std::abs(glm::dot(forward, axis));
      const float reachB = other.halfWidth * std::abs(glm::dot(other.Right(), axis)) +
                           other.halfLength * std::abs(glm::dot(other.forward, axis));
      if (std::abs(glm::dot(d, axis)) > reachA + reachB) return false;
    }
  }
  return true;
}

float FootprintBox::DistanceTo(glm::vec2 point) const {
  const glm::vec2 d = point - center;
  // An axis on which the point lies within the box contributes nothing; 3 past the side and 4 past
  // the end gives 5.
  const float across = std::max(std::abs(glm::dot(d, Right())) - halfWidth, 0.0f);
  const float along = std::max(std::abs(glm::dot(d, forward)) - halfLength, 0.0f);
  return std::sqrt(across * across + along * along);
}

namespace {

// Clips the line origin + t·direction (in the box's frame) against the box; [t0, t1] is the part
// inside. False when the line misses.
bool Clip(const FootprintBox& box, glm::vec2 origin, glm::vec2 direction, float& t0, float& t1) {
  const glm::vec2 o = origin - box.center;
  const float p[2] = {glm::dot(o, box.Right()), glm::dot(o, box.forward)};
  const float v[2] = {glm::dot(direction, box.Right()), glm::dot(direction, box.forward)};
  const float h[2] = {box.halfWidth, box.halfLength};
  for (int i = 0; i < 2; ++i) {
    // A line parallel to this pair of sides is between them for its whole length or not at all,
    // and dividing by v would be meaningless.
    if (std::abs(v[i]) < 1e-9f) {
      if (std::abs(p[i]) > h[i]) return false;
      continue;
    }
    float a = (-h[i] - p[i]) / v[i], b = (h[i] - p[i]) / v[i];
    // Travel against the axis meets the far side first, so the two crossings are put in order.
    if (a > b) std::swap(a, b);
    t0 = std::max(t0, a);
    t1 = std::min(t1, b);
    if (t0 > t1) return false;
  }
  return true;
}

}  // namespace

bool FootprintBox::TouchesSegment(glm::vec2 from, glm::vec2 to) const {
  // The range 0 to 1 covers just the segment; if both ends coincide, Clip reduces to a point test.
  float t0 = 0.0f, t1 = 1.0f;
  return Clip(*this, from, to - from, t0, t1);
}

std::optional<float> FootprintBox::RayEntry(glm::vec2 origin, glm::vec2 direction) const {
  // Needed before clipping, because an origin inside would otherwise be reported as an entry at
  // distance 0.
  if (Contains(origin)) return std::nullopt;
  // Starting at 0 rules out boxes behind the origin.
  float t0 = 0.0f, t1 = std::numeric_limits<float>::infinity();
  if (!Clip(*this, origin, direction, t0, t1)) return std::nullopt;
  return t0;
}

}  // namespace game
