#pragma once
// The base of the controls a tap can reach (Button, Toggle, Slider): the interactable switch and
// the look of a control that does not react.

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"

namespace engine {

class Selectable : public Component {
 public:
  bool interactable = true;  // default on
  // Multiplies the colour of the Image on the same object while the control does not react, so
  // a locked button looks locked. Default a half-transparent light grey.
  glm::vec4 disabledTint{0.78f, 0.78f, 0.78f, 0.5f};

  // Interactable, enabled on an active object, and let through by every canvas group above it.
  bool IsInteractable() const;

  // A tap landed on the control; `where` is the point within its rect, 0..1 from the
  // bottom-left. UiInput calls it only for a control that IsInteractable().
  virtual void OnPointerClick(const glm::vec2& where) = 0;
};

}  // namespace engine
