#pragma once
// Where a UI object sits: a rect placed relative to its parent's rect by anchors, a pivot, a size
// and a position, in canvas units (see Canvas). Layout space has y up and counts from the
// bottom-left, like the screen.
//
//   anchor reference = the part of the parent's rect between anchorMin and anchorMax (fractions)
//   size             = that reference's size + sizeDelta
//   pivot point      = the reference's point at `pivot` + anchoredPosition (+ the object's local
//                      position x, y, so transform tweens move UI objects too)
//   rect             = the rect of `size` that has `pivot` (a fraction of it) on the pivot point
//
// With both anchors at one point sizeDelta is simply the size; with anchors (0,0)-(1,1) it is how
// much larger than the parent the rect is. The object's local scale (x, y) scales the rect and its
// children about the pivot point; rotation is not drawn. An object under a canvas without a
// RectTransform fills its parent's rect.

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/ui/Rect.h"

namespace engine {

class RectTransform : public Component {
 public:
  glm::vec2 anchorMin{0.5f, 0.5f};         // default the parent's centre
  glm::vec2 anchorMax{0.5f, 0.5f};
  glm::vec2 pivot{0.5f, 0.5f};             // default the rect's centre
  glm::vec2 sizeDelta{100.0f, 100.0f};     // default 100 x 100
  glm::vec2 anchoredPosition{0.0f, 0.0f};  // default 0

  // The rect inside a parent rect (both in canvas units), before this object's scale.
  Rect LayoutIn(const Rect& parentRect) const;
  // Where it is on a screen of this size, in pixels from the bottom-left (scales and scrolling
  // included); an empty rect when the object is not under a canvas. Works for inactive objects.
  Rect ScreenRect(int screenWidth, int screenHeight) const;

  // The edges relative to the anchor reference: offsetMin is the lower-left corner's offset,
  // offsetMax the upper-right's. Setting one keeps the other edge where it is.
  glm::vec2 OffsetMin() const { return anchoredPosition - sizeDelta * pivot; }
  glm::vec2 OffsetMax() const { return anchoredPosition + sizeDelta * (glm::vec2(1.0f) - pivot); }
  void SetOffsetMin(const glm::vec2& offset);
  void SetOffsetMax(const glm::vec2& offset);

  // Shorthands for the common set-ups. Place: anchors and pivot at one point of the parent
  // (e.g. (0.5, 1) the top centre), with a size and a position from there.
  void Place(const glm::vec2& anchorAndPivot, const glm::vec2& size, const glm::vec2& position = {0, 0});
  // Stretch: anchors at two corners of the parent, edges inset by the offsets.
  void Stretch(const glm::vec2& min = {0, 0}, const glm::vec2& max = {1, 1}, const glm::vec2& offsetMin = {0, 0},
               const glm::vec2& offsetMax = {0, 0});
};

}  // namespace engine
