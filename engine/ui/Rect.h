#pragma once
// An axis-aligned rectangle by its corners. The UI uses it for layout rects (canvas units) and
// screen rects (pixels); both count from the bottom-left corner with y up, like Camera's screen
// pixels.

#include <algorithm>
#include <glm/vec2.hpp>

namespace engine {

struct Rect {
  glm::vec2 min{0.0f};
  glm::vec2 max{0.0f};

  static Rect FromPositionSize(const glm::vec2& position, const glm::vec2& size) {
    return {position, position + size};
  }

  float Width() const { return max.x - min.x; }
  float Height() const { return max.y - min.y; }
  glm::vec2 Size() const { return max - min; }
  glm::vec2 Center() const { return (min + max) * 0.5f; }
  bool IsEmpty() const { return !(max.x > min.x && max.y > min.y); }
  // Half-open, so a point on the edge between two touching rects belongs to exactly one.
  bool Contains(const glm::vec2& p) const { return p.x >= min.x && p.x < max.x && p.y >= min.y && p.y < max.y; }
  // Empty (min > max somewhere) when they do not overlap.
  Rect Intersect(const Rect& o) const {
    return {{std::max(min.x, o.min.x), std::max(min.y, o.min.y)}, {std::min(max.x, o.max.x), std::min(max.y, o.max.y)}};
  }
  bool operator==(const Rect&) const = default;
};

}  // namespace engine
