#pragma once
// The main menu ("MainMenu"), built in code: coins and power-up stock, the play button for the
// current level, the daily-reminder opt-in, the remove-ads offer, the level grid and the loading
// screen shown while the level opens. docs/screens.md lists the path of every control.

#include <string>

namespace engine {
class Scene;
class World;
}  // namespace engine

namespace game {

inline const std::string kMainMenuSceneName = "MainMenu";

// Fills `scene` with the main menu's objects.
void BuildMainMenuScene(engine::Scene& scene);
// Registers "MainMenu" with the world's scene manager.
void RegisterMainMenuScene(engine::World& world);

}  // namespace game
