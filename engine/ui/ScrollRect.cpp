/*
 * Keeps a scroll position within 0..1 on both axes and turns it into a shift of the content rect,
 * whose size stays the same.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <glm/common.hpp>

#include "engine/core/CloneMap.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void ScrollRect::SetNormalizedPosition(const glm::vec2& position) {
  position_ = glm::clamp(position, glm::vec2(0.0f), glm::vec2(1.0f));
}

void ScrollRect::SetHorizontalNormalizedPosition(float x) { position_.x = std::clamp(x, 0.0f, 1.0f); }

void ScrollRect::SetVerticalNormalizedPosition(float y) { position_.y = std::clamp(y, 0.0f, 1.0f); }

Rect ScrollRect::Scrolled(const Rect& contentRect, const Rect& viewRect) const {
  glm::vec2 shift(0.0f);
  if (horizontal) {
    // Zero when the content fits, which pins it to the left edge whatever the position.
    const float extra = std::max(0.0f, contentRect.Width() - viewRect.Width());
    shift.x = (viewRect.min.x - extra * position_.x) - contentRect.min.x;
  }
  if (vertical) {
    const float extra = std::max(0.0f, contentRect.Height() - viewRect.Height());
    // With a view 100 high and content 300 high, position 1 lines up the tops, and 0 lifts the
    // content by 200 so the bottoms meet.
    shift.y = (viewRect.max.y + extra * (1.0f - position_.y)) - contentRect.max.y;
  }
  return {contentRect.min + shift, contentRect.max + shift};
}

void ScrollRect::OnCloned(const CloneMap& map) {
  map.Remap(content);
  map.Remap(viewport);
}

}  // namespace engine
