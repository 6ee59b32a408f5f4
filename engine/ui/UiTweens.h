#pragma once
// Tweens of UI values: alpha, colour, fill, anchored position and scroll position. Each tween's
// target is the component's address, so Tweens::Kill(&image) stops them, and the world does so
// when the component or its object is destroyed. Start values are read when each tween starts,
// like any tween's.
//
// Fade changes only the alpha (the colour it keeps is read at every step) and Color all four
// channels; as with any two tweens of one value, the newer one wins a channel both write.

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/tween/Tween.h"

namespace engine {

class CanvasGroup;
class Image;
class RectTransform;
class ScrollRect;
class Text;
class Tweens;

Tween Fade(Tweens& tweens, Image& image, float alpha, float duration);
Tween Fade(Tweens& tweens, Text& text, float alpha, float duration);
Tween Fade(Tweens& tweens, CanvasGroup& group, float alpha, float duration);

Tween Color(Tweens& tweens, Image& image, const glm::vec4& color, float duration);
Tween Color(Tweens& tweens, Text& text, const glm::vec4& color, float duration);

// To a fill amount; values are clamped to 0..1 as they are applied.
Tween FillAmount(Tweens& tweens, Image& image, float fill, float duration);

Tween AnchoredPosition(Tweens& tweens, RectTransform& rect, const glm::vec2& position, float duration);
Tween AnchoredPositionX(Tweens& tweens, RectTransform& rect, float x, float duration);
Tween AnchoredPositionY(Tweens& tweens, RectTransform& rect, float y, float duration);

// Scroll positions, clamped to 0..1 as they are applied (an overshooting ease stops at the ends).
Tween NormalizedPosition(Tweens& tweens, ScrollRect& scroll, const glm::vec2& position, float duration);
Tween HorizontalNormalizedPosition(Tweens& tweens, ScrollRect& scroll, float x, float duration);
Tween VerticalNormalizedPosition(Tweens& tweens, ScrollRect& scroll, float y, float duration);

}  // namespace engine
