#pragma once
// The level screen, built in code on the engine's UI model: the top bar (coins, level, moves,
// pause), the power-up bar, the notices, and the panels of the level flow (first-use banners,
// level complete, level failed, pause), all wired to the UIManager on the canvas. Laid out for the
// 540 x 960 portrait canvas. docs/screens.md lists the paths.

namespace engine {
class Scene;
}

namespace game {

class UIManager;

// Adds the "Canvas" root with its UIManager (and the "TrafficMovesText" notice) to `scene`.
UIManager& BuildLevelScreen(engine::Scene& scene);

}  // namespace game
