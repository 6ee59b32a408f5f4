/*
 * Holds an on/off state, flipped by taps, and switches the graphic's object to match before
 * listeners are told.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/CloneMap.h"
#include "engine/core/GameObject.h"

namespace engine {

void Toggle::SetIsOn(bool on) {
  if (on == isOn_) return;
  SetIsOnWithoutNotify(on);
  onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  // Runs even when the state stays the same, so it also brings a newly assigned graphic into line.
  isOn_ = on;
  ShowGraphic();
}

void Toggle::OnPointerClick(const glm::vec2& /*where*/) {
  if (IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::OnCloned(const CloneMap& map) { map.Remap(graphic); }

void Toggle::ShowGraphic() const {
  if (graphic) graphic->SetActive(isOn_);
}

}  // namespace engine
