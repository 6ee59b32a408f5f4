#pragma once
// The level scene's banner: asked for when the scene starts and hidden when it goes (the menu
// shows none).

#include "engine/core/Component.h"

namespace game {

class LevelBanner : public engine::Component {
 protected:
  void Start() override;
  void OnDestroy() override;
};

}  // namespace game
