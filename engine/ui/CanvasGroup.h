#pragma once
// Fades and locks a whole branch of the UI. Values multiply (alpha) or combine (the two flags)
// down the tree, up to a group that ignores its parents.

#include "engine/core/Component.h"

namespace engine {

class GameObject;

class CanvasGroup : public Component {
 public:
  float alpha = 1.0f;               // 0..1; default 1
  bool interactable = true;         // controls below react to taps; default on
  bool blocksRaycasts = true;       // off: taps pass through the branch to what lies beneath; default on
  bool ignoreParentGroups = false;  // default off

  // The product of the enabled groups' alphas on `object` and its ancestors.
  static float EffectiveAlpha(const GameObject& object);
  // Whether every enabled group on `object` and its ancestors lets controls react.
  static bool AllowsInteraction(const GameObject& object);
  static bool AllowsRaycasts(const GameObject& object);
};

}  // namespace engine
