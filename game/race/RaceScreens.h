#pragma once
// Builds the race's screens in code: on the main menu the race button, the join panel, the room,
// the win pop-up and the shop overlay; in the level the introduction dialog (with its free first
// race) and the standings strip. docs/race.md lists every object path.

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace game {

class UIManager;

// `canvas` is the menu's canvas (the race button goes right of the title); the panels are a root
// "RaceCanvas" with a canvas of their own over the menu.
void BuildMainMenuRace(engine::GameObject& canvas, engine::Scene& scene);
// The standings strip (a root "RaceStrip" under the level screen's top bar, at the left) and the
// introduction, a root "RaceTutorialDialog" hidden until the flow opens it (`ui`'s
// RoomTutorialDialog).
void BuildLevelRace(engine::Scene& scene, UIManager& ui);

}  // namespace game
