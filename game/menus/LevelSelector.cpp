/*
 * Labels the play button with the player's level, opens the level scene behind a loading screen
 * and stores the reminder opt-in. Awake must copy the level index before Start writes the label
 * from it; the copy feeds the label only and is not passed to the scene load.
 */
#include "game/menus/LevelSelector.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Text.h"
#include "game/gameplay/UserData.h"
#include "game/scenes/GameScene.h"

namespace game {

namespace {
void Show(engine::GameObject* o, bool shown) {
  if (o) o->SetActive(shown);
}
}  // namespace

LevelSelector::~LevelSelector() {
  // A later selector never took the slot, so its end leaves the first one registered.
  if (instance == this) instance = nullptr;
}

void LevelSelector::Awake() { levelNumber = UserData::currentLevelIndex; }

void LevelSelector::Start() {
  if (engine::PlayerPrefs::GetInt("NotificationSet", 0) == 1) {
    Show(LocalNotification, true);
    Show(NotificationButton, false);
  }
  if (!instance) instance = this;
  UpdateLevelText();
}

void LevelSelector::UpdateLevelText() {
  // The index is 0-based, so index 0 reads "Level 1".
  if (levelNumberText) levelNumberText->SetText("Level " + std::to_string(levelNumber + 1));
}

void LevelSelector::PlayButton() {
  engine::LogInfo("Play Button Pressed");
  Show(LoadingScreen, true);
  StartRoutine(LoadGameScene());
}

engine::Routine LevelSelector::LoadGameScene() {
  // Real time: the loading screen gets its moment even if something paused the game.
  co_await engine::WaitSecondsRealtime{0.5};
  world().scenes().LoadSceneAsync(kGameSceneName);
}

void LevelSelector::enableNotification() {
  Show(LocalNotification, true);
  engine::PlayerPrefs::SetInt("NotificationSet", 1);
  Show(NotificationButton, false);
}

}  // namespace game
