#pragma once
// The celebration when a level is won: flat coloured pieces that burst from the top of the screen
// and tumble down while the object is active. Each activation throws them again. The pieces are
// the object's children (RectTransform + Image), made by the scene.

#include <cstdint>

#include "engine/core/Component.h"

namespace game {

class Confetti : public engine::Component {
 public:
  float fall = 900.0f;     // canvas units each piece falls; default 900
  float duration = 1.4f;   // seconds (real time, so a pause does not freeze it); default 1.4
  float spread = 260.0f;   // half-width of the burst, canvas units; default 260
  uint32_t seed = 7;       // the pieces' scatter repeats from run to run; default 7

 protected:
  void OnEnable() override;
};

}  // namespace game
