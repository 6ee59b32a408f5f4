#pragma once
// The level scene ("GameScene"), built in code: camera, ground, the gameplay manager, the level
// screen, the moves notice and the level controller that loads the board.

#include <string>

namespace engine {
class AssetCatalogue;
class Scene;
class World;
}  // namespace engine

namespace game {

inline const std::string kGameSceneName = "GameScene";

// Fills `scene` with the level scene's objects; the level controller loads boards from `catalogue`.
void BuildGameScene(engine::Scene& scene, engine::AssetCatalogue& catalogue);
// Registers "GameScene" with the world's scene manager.
void RegisterGameScene(engine::World& world, engine::AssetCatalogue& catalogue);

}  // namespace game
