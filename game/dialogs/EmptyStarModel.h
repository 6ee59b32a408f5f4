#pragma once
// One empty star of the star design: while active, a tap on its button chooses that many stars.

#include <cstdint>

#include "engine/core/Component.h"

namespace game {

class RateUSManager;

class EmptyStarModel : public engine::Component {
 public:
  RateUSManager* manager = nullptr;
  int32_t currentIndex = 1;  // 1-based star number

  void onRateClicked();

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace game
