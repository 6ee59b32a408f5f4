/*
 * Funnels every change of value, limits or rounding through Set, which constrains the value, moves
 * the fill and then notifies. Taps arrive as a fraction of the width and are mapped onto the
 * limits first.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/CloneMap.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Slider::SetMinValue(float value) {
  minValue_ = value;
  // Setting the current value again applies the new limit to it, and listeners hear of it only if
  // it had to move.
  Set(value_, true);
}

void Slider::SetMaxValue(float value) {
  maxValue_ = value;
  Set(value_, true);
}

void Slider::SetWholeNumbers(bool whole) {
  wholeNumbers_ = whole;
  Set(value_, true);
}

void Slider::SetValue(float value) { Set(value, true); }

void Slider::SetValueWithoutNotify(float value) { Set(value, false); }

float Slider::NormalizedValue() const {
  const float range = maxValue_ - minValue_;
  return range == 0.0f ? 0.0f : (value_ - minValue_) / range;
}

void Slider::SetNormalizedValue(float normalized) {
  SetValue(minValue_ + (maxValue_ - minValue_) * std::clamp(normalized, 0.0f, 1.0f));
}

void Slider::OnPointerClick(const glm::vec2& where) {
  if (IsInteractable()) SetNormalizedValue(where.x);
}

void Slider::OnCloned(const CloneMap& map) { map.Remap(fillRect); }

float Slider::Constrain(float value) const {
  // The limits may be set in either order; the value stays between them meanwhile.
  const float lo = std::min(minValue_, maxValue_);
  const float hi = std::max(minValue_, maxValue_);
  // With value 0 and maximum 1, setting the minimum to 2 gives 1; raising the maximum to 10 then
  // gives 2.
  float v = std::clamp(value, lo, hi);
  if (wholeNumbers_) v = std::round(v);
  return v;
}

void Slider::Set(float value, bool notify) {
  const float v = Constrain(value);
  const bool changed = v != value_;
  // Value and fill are updated before the listeners run, so a listener that reads the slider or
  // sets it again starts from the new state.
  value_ = v;
  UpdateFill();
  if (changed && notify) onValueChanged.Invoke(v);
}

void Slider::UpdateFill() const {
  if (fillRect) fillRect->anchorMax.x = std::clamp(NormalizedValue(), 0.0f, 1.0f);
}

}  // namespace engine
