#pragma once
// The start scene ("Splash", build index 0), built in code: the keeper of saved progress, the
// first-run scene choice, the SDK's objects, the game's remote-value components and the loading
// screen. The SDK decides when it ends and hands over to the scene the choice named.

#include <string>

namespace engine {
class Scene;
class World;
}  // namespace engine

namespace game {

inline const std::string kSplashSceneName = "Splash";

// Fills `scene` with the start scene's objects.
void BuildSplashScene(engine::Scene& scene);
// Registers "Splash" with the world's scene manager. Register it before the other scenes, so it
// is the app's first scene (build index 0).
void RegisterSplashScene(engine::World& world);

}  // namespace game
