/*
 * Builds tweens that change UI components in place. The public functions give Tweens::To a getter,
 * a setter, the end value, the duration and the component's address, and return the Tween it
 * makes. The lambdas hold a raw pointer and work on the live component. Image and Text share the
 * templates below because both have a `color` field.
 */
#include "engine/ui/UiTweens.h"

#include <algorithm>

#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// Alpha of anything with a `color` field (Image, Text): the other channels are left as they are
// at every step, so a colour change meanwhile is kept.
template <class T>
Tween FadeColor(Tweens& tweens, T& target, float alpha, float duration) {
  T* t = &target;
  // The last argument ties the tween to its component; without it, killing by address would miss
  // the tween and the lambdas could write through `t` after the component is gone.
  return tweens.To([t] { return t->color.w; }, [t](const float& a) { t->color.w = a; }, alpha, duration, t);
}

// Unlike FadeColor, the setter replaces the whole vector, so a channel changed by other code
// meanwhile is overwritten at the next step.
template <class T>
Tween TweenColor(Tweens& tweens, T& target, const glm::vec4& color, float duration) {
  T* t = &target;
  return tweens.To([t] { return t->color; }, [t](const glm::vec4& c) { t->color = c; }, color, duration, t);
}

// Axis indexes the glm::vec2, so it must be 0 (x) or 1 (y). Only that element is written, which
// lets an X and a Y tween run on one rect together.
template <int Axis>
Tween AnchoredAxis(Tweens& tweens, RectTransform& rect, float to, float duration) {
  RectTransform* r = &rect;
  return tweens.To([r] { return r->anchoredPosition[Axis]; }, [r](const float& v) { r->anchoredPosition[Axis] = v; },
                   to, duration, r);
}

}  // namespace

Tween Fade(Tweens& tweens, Image& image, float alpha, float duration) {
  return FadeColor(tweens, image, alpha, duration);
}

Tween Fade(Tweens& tweens, Text& text, float alpha, float duration) { return FadeColor(tweens, text, alpha, duration); }

// Layout multiplies the alphas of nested groups: fading to 0.5 inside a group at 0.5 shows the
// contents at 0.25.
Tween Fade(Tweens& tweens, CanvasGroup& group, float alpha, float duration) {
  CanvasGroup* g = &group;
  return tweens.To([g] { return g->alpha; }, [g](const float& a) { g->alpha = a; }, alpha, duration, g);
}

Tween Color(Tweens& tweens, Image& image, const glm::vec4& color, float duration) {
  return TweenColor(tweens, image, color, duration);
}

Tween Color(Tweens& tweens, Text& text, const glm::vec4& color, float duration) {
  return TweenColor(tweens, text, color, duration);
}

Tween FillAmount(Tweens& tweens, Image& image, float fill, float duration) {
  Image* i = &image;
  // The setter clamps, not the end value: a linear tween from 0 to 1.5 reaches 1 after two thirds
  // of the duration and holds there.
  return tweens.To([i] { return i->fillAmount; }, [i](const float& f) { i->fillAmount = std::clamp(f, 0.0f, 1.0f); },
                   fill, duration, i);
}

Tween AnchoredPosition(Tweens& tweens, RectTransform& rect, const glm::vec2& position, float duration) {
  RectTransform* r = &rect;
  return tweens.To([r] { return r->anchoredPosition; }, [r](const glm::vec2& p) { r->anchoredPosition = p; },
                   position, duration, r);
}

Tween AnchoredPositionX(Tweens& tweens, RectTransform& rect, float x, float duration) {
  return AnchoredAxis<0>(tweens, rect, x, duration);
}

Tween AnchoredPositionY(Tweens& tweens, RectTransform& rect, float y, float duration) {
  return AnchoredAxis<1>(tweens, rect, y, duration);
}

// Works through the ScrollRect's accessors instead of writing a field directly.
Tween NormalizedPosition(Tweens& tweens, ScrollRect& scroll, const glm::vec2& position, float duration) {
  ScrollRect* s = &scroll;
  return tweens.To([s] { return s->NormalizedPosition(); }, [s](const glm::vec2& p) { s->SetNormalizedPosition(p); },
                   position, duration, s);
}

Tween HorizontalNormalizedPosition(Tweens& tweens, ScrollRect& scroll, float x, float duration) {
  ScrollRect* s = &scroll;
  return tweens.To([s] { return s->HorizontalNormalizedPosition(); },
                   [s](const float& v) { s->SetHorizontalNormalizedPosition(v); }, x, duration, s);
}

Tween VerticalNormalizedPosition(Tweens& tweens, ScrollRect& scroll, float y, float duration) {
  ScrollRect* s = &scroll;
  return tweens.To([s] { return s->VerticalNormalizedPosition(); },
                   [s](const float& v) { s->SetVerticalNormalizedPosition(v); }, y, duration, s);
}

}  // namespace engine
