#pragma once
// The level's VIP button: opens the offer pop-up on the starter toolkit pack.

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace game {

class VipPopUp : public engine::Component {
 public:
  engine::GameObject* popUpScript = nullptr;  // the offer pop-up's object

  void ButtonPressed();
};

}  // namespace game
