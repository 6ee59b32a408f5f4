#pragma once
// The root component of a board: whether its pedestrians walk, whether it is a double-road board,
// its intro animation and its pedestrians.

#include <vector>

#include "engine/core/CloneMap.h"
#include "engine/core/Component.h"

namespace game {

class CarAnimation;
class WalkingPeople;

class LevelData : public engine::Component {
 public:
  // Off for the tools that play boards one after another (autoplay, validation, pictures): they
  // play each board as a puzzle from its first frame, without the intro.
  static inline bool withIntro = true;

  bool walkingPeople = false;
  bool doubleRoad = false;
  CarAnimation* carAnimation = nullptr;  // the board's intro (on its own object), if any
  std::vector<WalkingPeople*> walkingPeoples;

 protected:
  void Start() override;
  void OnCloned(const engine::CloneMap& map) override {
    map.Remap(carAnimation);
    for (WalkingPeople*& p : walkingPeoples) map.Remap(p);
  }
};

}  // namespace game
