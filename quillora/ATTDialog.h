#pragma once
// The tracking-permission explainer shown before the system's tracking request: a layout per
// orientation, an OK button, and the system's answer forwarded to the facade (any status other
// than 100 lets analytics start).

#include <cstdint>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

namespace quillora {

class ATTDialog : public engine::Component {
 public:
  engine::GameObject* portrait = nullptr;
  engine::GameObject* landscape = nullptr;

  void OKClicked();
  void AuthorizationTrackingReceived(int32_t status);

 protected:
  void Start() override;
};

}  // namespace quillora
