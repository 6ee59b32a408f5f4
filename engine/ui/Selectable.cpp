/*
 * Lets a control react only while its own switch, its object's state and the canvas groups all
 * agree.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

bool Selectable::IsInteractable() const {
  return interactable && IsActiveAndEnabled() && !IsDestroyed() && CanvasGroup::AllowsInteraction(gameObject());
}

}  // namespace engine
