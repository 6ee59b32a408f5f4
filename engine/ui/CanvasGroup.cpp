/*
 * Answers what the groups above an object add up to, by walking from the object to the root on
 * every call. Nothing is cached, so a changed field counts at the next query, and an object
 * without groups gets alpha 1 and both permissions.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

namespace engine {
namespace {

// Calls fn(group) for each enabled group from `object` upwards, stopping after one that ignores
// its parents.
template <class Fn>
void ForEachGroup(const GameObject& object, Fn&& fn) {
  for (const GameObject* o = &object; o; o = o->Parent()) {
    const CanvasGroup* g = o->GetComponent<CanvasGroup>();
    // A disabled group is skipped whole, its ignoreParentGroups included.
    if (!g || !g->Enabled()) continue;
    // Runs before the stop, so the group that ignores its parents still counts itself.
    fn(*g);
    if (g->ignoreParentGroups) return;
  }
}

}  // namespace

float CanvasGroup::EffectiveAlpha(const GameObject& object) {
  float alpha = 1.0f;
  ForEachGroup(object, [&](const CanvasGroup& g) { alpha *= g.alpha; });
  return alpha;
}

bool CanvasGroup::AllowsInteraction(const GameObject& object) {
  bool allowed = true;
  ForEachGroup(object, [&](const CanvasGroup& g) { allowed = allowed && g.interactable; });
  return allowed;
}

bool CanvasGroup::AllowsRaycasts(const GameObject& object) {
  bool allowed = true;
  ForEachGroup(object, [&](const CanvasGroup& g) { allowed = allowed && g.blocksRaycasts; });
  return allowed;
}

}  // namespace engine
