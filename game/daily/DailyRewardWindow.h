#pragma once
// The main menu's daily-reward window (hidden until the calendar offers a reward) and the menu's
// calendar button that opens it.

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace game {

class UI_MainMenu;

void BuildDailyRewardWindow(engine::GameObject& menuCanvas, engine::Scene& scene, UI_MainMenu& menu);

}  // namespace game
