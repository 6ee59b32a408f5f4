/*
 * Turns the stored first-launch flag into the name of the scene the SDK opens next, once at
 * creation.
 */
#include "game/menus/SceneDecide.h"

#include "engine/prefs/PlayerPrefs.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/MainMenuScene.h"
#include "quillora/Quillora.h"

namespace game {

SceneDecide::~SceneDecide() {
  if (instance == this) instance = nullptr;
}

void SceneDecide::Awake() {
  if (!instance) instance = this;
  // With nothing stored, the field's own value stands: 0 unless it was set beforehand, which means
  // a first launch.
  firstTimeGameOpen = engine::PlayerPrefs::GetInt("FirstTimeGameOpen", firstTimeGameOpen);
  SceneSwitch();
}

void SceneDecide::SceneSwitch() {
  if (firstTimeGameOpen == 0) {
    firstTimeGameOpen = 1;
    engine::PlayerPrefs::SetInt("FirstTimeGameOpen", 1);
    quillora::Quillora::MainMenuSceneName = kGameSceneName;
  } else {
    quillora::Quillora::MainMenuSceneName = kMainMenuSceneName;
  }
}

}  // namespace game
