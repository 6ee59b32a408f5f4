#pragma once
// A value between a minimum and a maximum, shown by a fill rect that grows from the left, and
// set by a tap along it. Its listeners hear every change of the value, including one caused by
// moving the limits.

#include <glm/vec2.hpp>

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class RectTransform;

class Slider : public Selectable {
 public:
  UiEvent<float> onValueChanged;
  // Its right anchor follows the normalised value (the left one stays), so a fill stretched
  // across the slider's track shows the value. Default none.
  RectTransform* fillRect = nullptr;

  float MinValue() const { return minValue_; }
  float MaxValue() const { return maxValue_; }
  bool WholeNumbers() const { return wholeNumbers_; }
  // Changing the limits or the rounding keeps the value inside them (telling the listeners when
  // that moves it).
  void SetMinValue(float value);
  void SetMaxValue(float value);
  void SetWholeNumbers(bool whole);

  float Value() const { return value_; }
  // Clamped to the limits (and rounded with WholeNumbers); listeners hear it when it changed.
  void SetValue(float value);
  void SetValueWithoutNotify(float value);
  // 0 at the minimum, 1 at the maximum (0 when the limits are equal).
  float NormalizedValue() const;
  void SetNormalizedValue(float normalized);

  // Sets the value at the tapped point along the slider.
  void OnPointerClick(const glm::vec2& where) override;

 protected:
  void OnCloned(const CloneMap& map) override;

 private:
  float Constrain(float value) const;
  void Set(float value, bool notify);
  void UpdateFill() const;

  float minValue_ = 0.0f;  // default 0
  float maxValue_ = 1.0f;  // default 1
  bool wholeNumbers_ = false;
  float value_ = 0.0f;
};

}  // namespace engine
