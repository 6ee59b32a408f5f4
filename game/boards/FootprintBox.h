#pragma once
// A rectangle on the ground plane (x, z): the footprint of a vehicle's collider, of a pedestrian,
// or of anything else the board tools reason about. Boxes are oriented: `forward` is the unit
// direction of their length, and their width runs along Right().

#include <array>
#include <optional>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace game {

struct FootprintBox {
  glm::vec2 center{0.0f};
  glm::vec2 forward{0.0f, 1.0f};  // unit
  float halfWidth = 0.0f;
  float halfLength = 0.0f;

  // A box facing `yawDegrees` (0: +z, 90: +x), `width` across and `length` along.
  static FootprintBox Facing(glm::vec2 center, float yawDegrees, float width, float length);

  // +x of the box's own frame: the yaw convention turns forward (sin, cos) and right (cos, -sin).
  glm::vec2 Right() const { return {forward.y, -forward.x}; }
  std::array<glm::vec2, 4> Corners() const;
  // Every side moved out by `by` (in by -by when negative, never below zero).
  FootprintBox Grown(float by) const;
  // (min x, min z, max x, max z) of the corners.
  glm::vec4 Bounds() const;

  bool Contains(glm::vec2 point) const;
  bool Overlaps(const FootprintBox& other) const;
  // 0 inside the box.
  float DistanceTo(glm::vec2 point) const;
  bool TouchesSegment(glm::vec2 from, glm::vec2 to) const;
  // Where a ray from `origin` along the unit `direction` enters the box, as a distance; none when
  // it misses or starts inside (the physics does not report the box a ray starts in).
  std::optional<float> RayEntry(glm::vec2 origin, glm::vec2 direction) const;
};

// Whether two bounding rectangles (as FootprintBox::Bounds gives them) overlap.
inline bool BoundsOverlap(const glm::vec4& a, const glm::vec4& b) {
  return a.x <= b.z && b.x <= a.z && a.y <= b.w && b.y <= a.w;
}

}  // namespace game
