#pragma once
// The main menu's play and reminder controls: the big play button that shows the current level
// and opens it, and the daily-reminder opt-in. Always plays the player's current level.

#include <cstdint>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

class LevelSelector : public engine::Component {
 public:
  static inline LevelSelector* instance = nullptr;  // the first one started

  int32_t levelNumber = 0;                        // the 0-based level index, taken at creation
  engine::Text* levelNumberText = nullptr;        // "Level N" on the play button
  engine::GameObject* LoadingScreen = nullptr;    // covers the menu while the level loads
  engine::GameObject* LocalNotification = nullptr;  // "reminder on" mark
  engine::GameObject* NotificationButton = nullptr;  // the opt-in button

  // Shows the loading screen and opens the level scene half a second (real time) later.
  void PlayButton();
  // The player opted into the daily reminder ("NotificationSet" = 1).
  void enableNotification();
  void UpdateLevelText();

  ~LevelSelector() override;

 protected:
  void Awake() override;
  void Start() override;

 private:
  engine::Routine LoadGameScene();
};

}  // namespace game
