#pragma once
// Turns the opponent-name document (GameConstant::localNames) into its list when it starts.

#include "engine/core/Component.h"

namespace game {

class GetRemoteConfigValuesForLocalNames : public engine::Component {
 protected:
  void Start() override;
};

}  // namespace game
