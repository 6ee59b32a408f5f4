#pragma once
// A notice shown for a moment when one action costs more than one move.

#include "engine/core/CloneMap.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace game {

class TrafficMovesText : public engine::Component {
 public:
  static inline TrafficMovesText* instance = nullptr;  // the first one created

  engine::GameObject* textGO = nullptr;
  float textShowTime = 1.5f;  // seconds of game time

  // Shows textGO for textShowTime and hides it again.
  void TurnOnMovesText();

  ~TrafficMovesText() override {
    if (instance == this) instance = nullptr;
  }

 protected:
  void Awake() override {
    if (!instance) instance = this;
  }
  void OnCloned(const engine::CloneMap& map) override { map.Remap(textGO); }
};

}  // namespace game
