#pragma once
// Asks the SDK, when its scene starts, to begin serving the game's ads (initQuillora with the
// banner at the bottom). The call is made once per run by whichever scene gets there first; later
// calls do nothing. With no SDK in the process (tools, tests) it does nothing.

#include "engine/core/Component.h"

namespace game {

class SdkStarter : public engine::Component {
 protected:
  void Start() override;
};

}  // namespace game
