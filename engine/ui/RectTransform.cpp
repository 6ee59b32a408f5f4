/*
 * Derives a rect from a parent rect, and moves its edges by rewriting the size and position they
 * are computed from. Screen rects are laid out afresh on every call.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/UiLayout.h"

namespace engine {

Rect RectTransform::LayoutIn(const Rect& parentRect) const {
  const glm::vec2 refMin = parentRect.min + anchorMin * parentRect.Size();
  const glm::vec2 refMax = parentRect.min + anchorMax * parentRect.Size();
  const glm::vec2 size = (refMax - refMin) + sizeDelta;
  const glm::vec3 local = transform().LocalPosition();
  const glm::vec2 pivotPoint = refMin + (refMax - refMin) * pivot + anchoredPosition + glm::vec2(local.x, local.y);
  // In a parent 200 wide, with anchors and pivot at 0.5 and width 100, the pivot point is 100 and
  // the rect spans 50 to 150.
  const glm::vec2 min = pivotPoint - size * pivot;
  return {min, min + size};
}

Rect RectTransform::ScreenRect(int screenWidth, int screenHeight) const {
  const std::optional<UiNode> node = UiLayout::Locate(gameObject(), screenWidth, screenHeight);
  return node ? node->screen : Rect{};
}

void RectTransform::SetOffsetMin(const glm::vec2& offset) {
  const glm::vec2 change = offset - OffsetMin();
  sizeDelta -= change;
  // Holds the far edge still: with pivot 0.5, a change of 10 shrinks the size by 10 and moves the
  // position by 5, which cancel in OffsetMax.
  anchoredPosition += change * (glm::vec2(1.0f) - pivot);
}

void RectTransform::SetOffsetMax(const glm::vec2& offset) {
  const glm::vec2 change = offset - OffsetMax();
  sizeDelta += change;
  anchoredPosition += change * pivot;
}

void RectTransform::Place(const glm::vec2& anchorAndPivot, const glm::vec2& size, const glm::vec2& position) {
  anchorMin = anchorMax = pivot = anchorAndPivot;
  sizeDelta = size;
  anchoredPosition = position;
}

void RectTransform::Stretch(const glm::vec2& min, const glm::vec2& max, const glm::vec2& offsetMin,
                            const glm::vec2& offsetMax) {
  anchorMin = min;
  anchorMax = max;
  pivot = {0.5f, 0.5f};
  sizeDelta = offsetMax - offsetMin;
  // Offsets 10 and -20 give size -30 and position -5, from which OffsetMin and OffsetMax yield 10
  // and -20 again.
  anchoredPosition = (offsetMin + offsetMax) * 0.5f;
}

}  // namespace engine
