#pragma once
// The game's side of remote configuration in the start scene: the component that registers the
// game's rule keys with the SDK and copies their values into GameConstant, and the one that turns
// the opponent-name document into its list.

namespace engine {
class Scene;
}

namespace game {

void AddRemoteValueComponents(engine::Scene& scene);

}  // namespace game
