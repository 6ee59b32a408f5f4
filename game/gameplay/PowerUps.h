#pragma once
// The level screen's power-ups. What vehicles need of it: whether the Hollow Car is armed, its
// hint, and its button, which a vehicle tap makes usable again.

#include "engine/core/CloneMap.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace game {

class PowerUps : public engine::Component {
 public:
  static inline PowerUps* instance = nullptr;  // the first one created

  bool hollowCarActivate = false;                 // armed: the next tapped vehicle goes hollow
  engine::GameObject* hollowCarFTU = nullptr;     // hint shown while armed
  bool hollowCarPowerUpButtonInteractable = true;

  ~PowerUps() override {
    if (instance == this) instance = nullptr;
  }

 protected:
  void Awake() override {
    if (!instance) instance = this;
  }
  void OnCloned(const engine::CloneMap& map) override { map.Remap(hollowCarFTU); }
};

}  // namespace game
