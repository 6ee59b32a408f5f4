/*
 * Converts between screen pixels and canvas units, and finds the canvases to draw. Enabling and
 * disabling maintain one list shared by all worlds, which Roots filters by world, nesting and
 * destruction before sorting. The size methods keep no state: each call works from the screen size
 * passed in and the canvas's public fields.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

std::vector<Canvas*>& EnabledCanvases() {
  static std::vector<Canvas*> canvases;  // in the order they were enabled
  return canvases;
}

}  // namespace

void Canvas::OnEnable() { EnabledCanvases().push_back(this); }

// The list holds raw pointers, so a canvas has to leave it before it is freed.
void Canvas::OnDisable() { std::erase(EnabledCanvases(), this); }

float Canvas::ScaleFactor(int screenWidth, int screenHeight) const {
  if (screenWidth <= 0 || screenHeight <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
  // For a 540 x 960 reference, a 1080 x 960 screen gives logs 1 and 0; a match of 0.5 blends them
  // to 0.5, a scale of about 1.41.
  const float byWidth = std::log2(static_cast<float>(screenWidth) / referenceResolution.x);
  const float byHeight = std::log2(static_cast<float>(screenHeight) / referenceResolution.y);
  const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  return std::exp2(byWidth + (byHeight - byWidth) * match);
}

Rect Canvas::CanvasRect(int screenWidth, int screenHeight) const {
  const float scale = ScaleFactor(screenWidth, screenHeight);
  return {{0.0f, 0.0f}, glm::vec2(std::max(screenWidth, 0), std::max(screenHeight, 0)) / scale};
}

Rect Canvas::SafeArea(int screenWidth, int screenHeight) const {
  const Rect screen{{0.0f, 0.0f}, glm::vec2(std::max(screenWidth, 0), std::max(screenHeight, 0))};
  if (safeArea.IsEmpty()) return screen;
  const Rect clamped = safeArea.Intersect(screen);
  // A safe area wholly off the screen, perhaps left from another screen size, counts as unset.
  return clamped.IsEmpty() ? screen : clamped;
}

void Canvas::FitToSafeArea(RectTransform& rect, int screenWidth, int screenHeight) const {
  if (screenWidth <= 0 || screenHeight <= 0) return;
  const Rect area = SafeArea(screenWidth, screenHeight);
  const glm::vec2 screen(screenWidth, screenHeight);
  // On a 1000 pixel high screen, a safe area from y = 50 to the top gives anchors 0.05 and 1.
  rect.anchorMin = area.min / screen;
  rect.anchorMax = area.max / screen;
  rect.sizeDelta = {0.0f, 0.0f};
  rect.anchoredPosition = {0.0f, 0.0f};
}

std::vector<Canvas*> Canvas::Roots(const World& world) {
  std::vector<Canvas*> roots;
  for (Canvas* c : EnabledCanvases()) {
    const GameObject& o = c->gameObject();
    if (o.GetWorld() != &world || o.IsDestroyed()) continue;
    // The search starts at the parent so that a canvas does not find itself.
    if (o.Parent() && o.Parent()->GetComponentInParent<Canvas>()) continue;  // nested: part of the outer one
    roots.push_back(c);
  }
  // Stability keeps canvases of equal sortingOrder in the order they were enabled.
  std::stable_sort(roots.begin(), roots.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return roots;
}

}  // namespace engine
