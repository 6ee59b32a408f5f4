#pragma once
// The root component of a board: whether its pedestrians walk, whether it is a double-road board,
// its intro animation and its pedestrians.

#include <vector>

#include "engine/core/CloneMap.h"
#include "engine/core/Component.h"

namespace game {

class WalkingPeople;

class LevelData : public engine::Component {
 public:
  bool walkingPeople = false;
  bool doubleRoad = false;
  engine::Component* carAnimation = nullptr;  // the board's intro car animation, if any
  std::vector<WalkingPeople*> walkingPeoples;

 protected:
  void Start() override;
  void OnCloned(const engine::CloneMap& map) override {
    map.Remap(carAnimation);
    for (WalkingPeople*& p : walkingPeoples) map.Remap(p);
  }
};

}  // namespace game
