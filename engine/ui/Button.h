#pragma once
// A control that runs its click listeners when tapped. Game code may replace the listeners at
// any time, a listener included (onClick.RemoveAllListeners(); onClick.AddListener(...)).
//
// Cloning a template copies the listeners as they are: a listener that captured pointers into
// the template still points there, so set listeners up on the clone.

#include <glm/vec2.hpp>

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Button : public Selectable {
 public:
  UiEvent<> onClick;

  // Runs the listeners when the button IsInteractable(); returns whether it did.
  bool Click();
  void OnPointerClick(const glm::vec2& where) override;
};

}  // namespace engine
