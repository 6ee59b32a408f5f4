#include "engine/ui/UiInput.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"

namespace engine {
namespace {

Selectable* EnabledControl(const GameObject& o) {
  Selectable* s = o.GetComponent<Selectable>();
  return s && s->Enabled() ? s : nullptr;
}

bool CanBeHit(const GameObject& o) {
  if (EnabledControl(o)) return true;
  const Image* image = o.GetComponent<Image>();
  if (image && image->Enabled() && image->raycastTarget) return true;
  const Text* text = o.GetComponent<Text>();
  return text && text->Enabled() && text->raycastTarget;
}

}  // namespace

UiHit UiInput::Raycast(const World& world, const glm::vec2& screenPixel, int screenWidth, int screenHeight) {
  // Taps are rare next to frames; laying out afresh keeps the answer exactly what is drawn.
  std::vector<UiNode> nodes;
  UiLayout::Build(world, screenWidth, screenHeight, nodes);
  UiHit hit;
  for (size_t i = nodes.size(); i-- > 0;) {
    const UiNode& n = nodes[i];
    if (!n.blocksRaycasts || !n.clip.Contains(screenPixel) || !n.screen.Contains(screenPixel)) continue;
    if (!CanBeHit(*n.object)) continue;
    hit.object = n.object;
    for (int at = static_cast<int>(i); at >= 0; at = nodes[static_cast<size_t>(at)].parent) {
      const UiNode& owner = nodes[static_cast<size_t>(at)];
      Selectable* control = EnabledControl(*owner.object);
      if (!control) continue;
      hit.control = control;
      hit.reacts = owner.interactable && control->IsInteractable();
      const glm::vec2 size = owner.screen.Size();
      hit.where = {size.x > 0 ? (screenPixel.x - owner.screen.min.x) / size.x : 0.5f,
                   size.y > 0 ? (screenPixel.y - owner.screen.min.y) / size.y : 0.5f};
      break;
    }
    break;
  }
  return hit;
}

bool UiInput::Click(World& world, const glm::vec2& screenPixel, int screenWidth, int screenHeight) {
  const UiHit hit = Raycast(world, screenPixel, screenWidth, screenHeight);
  // A tap anywhere else ends the edit of a focused field first, so a button pressed right after
  // typing (a save, a close) sees what was typed.
  if (InputField* field = InputField::Focused(); field && hit.control != field) field->EndEdit();
  if (hit.control && hit.reacts) hit.control->OnPointerClick(hit.where);
  return hit.object != nullptr;
}

}  // namespace engine
