#pragma once
// One button of a level grid: plays its level unless it is locked.

#include <cstdint>

#include "engine/core/Component.h"

namespace game {

class Level : public engine::Component {
 public:
  int32_t levelNumber = 1;  // 1-based
  bool locked = true;       // a locked button never plays

  // Makes this level the current one (in memory only) and opens the level scene.
  void PlayLevel();
};

}  // namespace game
