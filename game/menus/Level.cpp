#include "game/menus/Level.h"

#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "game/gameplay/UserData.h"
#include "game/scenes/GameScene.h"

namespace game {

void Level::PlayLevel() {
  if (locked) return;
  // In memory only: the level flow stores progress when a level is won, and keeps the larger of
  // the stored and the new index, so replaying an earlier level never lowers the progress.
  UserData::currentLevelIndex = levelNumber - 1;
  world().scenes().LoadScene(kGameSceneName);
}

}  // namespace game
