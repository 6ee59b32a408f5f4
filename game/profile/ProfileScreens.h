#pragma once
// The main menu's profile screens: the header in the menu's top bar, and, on a canvas of their own
// over the menu, the profile panel (statistics and two leaderboards), the avatar picker and the
// new-profile panel. Also puts the run's ProfileData holder into the scene (the first one made
// survives every load; later ones remove themselves).

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace game {

// `menuCanvas` is the menu's canvas; the header goes into its child "TopBar" (or onto the canvas
// when there is none).
void BuildProfileScreens(engine::GameObject& menuCanvas, engine::Scene& scene);

}  // namespace game
