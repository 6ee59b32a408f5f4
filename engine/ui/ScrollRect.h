#pragma once
// A scroll view: a content rect larger than its viewport, moved by a normalised position. The
// position is what scrolling is: layout places the content from it on each scrolled axis (the
// content's own anchored position on that axis is ignored), so it holds on any screen size.
//
//   vertical   1 shows the content's top, 0 its bottom
//   horizontal 0 shows the content's left edge, 1 its right edge
//
// Content smaller than the viewport stays at the top (or left). Put a RectMask on the viewport
// to clip what lies outside.

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/ui/Rect.h"

namespace engine {

class RectTransform;

class ScrollRect : public Component {
 public:
  RectTransform* content = nullptr;   // default none
  RectTransform* viewport = nullptr;  // default none: the scroll view's own rect
  bool horizontal = false;            // default off
  bool vertical = true;               // default on

  glm::vec2 NormalizedPosition() const { return position_; }
  void SetNormalizedPosition(const glm::vec2& position);
  float HorizontalNormalizedPosition() const { return position_.x; }
  float VerticalNormalizedPosition() const { return position_.y; }
  void SetHorizontalNormalizedPosition(float x);
  void SetVerticalNormalizedPosition(float y);

  // Where the content rect goes, given where layout put it and the viewport's rect (both in
  // canvas units).
  Rect Scrolled(const Rect& contentRect, const Rect& viewRect) const;

 protected:
  void OnCloned(const CloneMap& map) override;

 private:
  glm::vec2 position_{0.0f, 1.0f};  // default: top-left
};

}  // namespace engine
