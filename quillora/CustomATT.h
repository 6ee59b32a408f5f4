#pragma once
// The game's own tracking explainer: the landscape layout on a landscape-left screen, else the
// portrait one (`portait`).

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

namespace quillora {

class CustomATT : public engine::Component {
 public:
  engine::GameObject* portait = nullptr;
  engine::GameObject* landscape = nullptr;

 protected:
  void Start() override;
};

}  // namespace quillora
