/*
 * Passes a tab's click to its manager, whose TabShift answers by calling StateChange on the tabs
 * in its list.
 */
#include "game/profile/ProfileUiTab.h"

#include "engine/core/GameObject.h"
#include "game/profile/ProfileUiManager.h"

namespace game {

void ProfileUiTab::OnClick() {
  if (manager) manager->TabShift(type);
}

void ProfileUiTab::StateChange(bool enable) {
  if (panel) panel->SetActive(enable);
  if (enabledLook) enabledLook->SetActive(enable);
  if (disabledLook) disabledLook->SetActive(!enable);
}

}  // namespace game
