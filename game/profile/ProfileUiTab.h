#pragma once
// One tab of the profile panel (statistics, global board, local board): its button shifts the
// panel to it, and it shows its page and its "on" look only while it is the current tab.

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

namespace game {

class ProfileUiManager;

enum class ProfileUiTabType { Stats = 0, Global = 1, Local = 2 };

class ProfileUiTab : public engine::Component {
 public:
  ProfileUiTabType type = ProfileUiTabType::Stats;
  ProfileUiManager* manager = nullptr;
  engine::GameObject* panel = nullptr;         // the tab's page
  engine::GameObject* enabledLook = nullptr;   // shown while current
  engine::GameObject* disabledLook = nullptr;  // shown while not

  // The tab button: the manager shifts to this tab.
  void OnClick();
  // Shows the page and the "on" look when `enable`, the "off" look otherwise.
  void StateChange(bool enable);
};

}  // namespace game
