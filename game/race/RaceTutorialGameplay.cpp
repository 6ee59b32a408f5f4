/*
 * Starts or rejoins the race from the level scene and keeps the room's display current. StartRace
 * sets the raceFree flag, initializes the race and hands over to LoadRace, which shows the room,
 * draws it once and starts a routine that redraws it on a timer. The shared state is refresh_: it
 * tells whether that routine runs, and it is cleared when the room view's refresh returns false or
 * this component is disabled.
 */
#include "game/race/RaceTutorialGameplay.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/SceneManager.h"
#include "game/economy/Wallet.h"
#include "game/flow/SoundController.h"
#include "game/gameplay/GameConstant.h"
#include "game/gameplay/PlayerPrefsManager.h"
#include "game/profile/Names.h"
#include "game/race/RaceManager.h"
#include "game/race/RaceRoomView.h"

namespace game {

using engine::PlayerPrefs;

void RaceTutorialGameplay::StartRace() {
  if (PlayerPrefs::GetInt(GameConstant::raceFree, 0) == 0) {
    PlayerPrefs::SetInt(GameConstant::raceFree, 1);
    PlayerPrefs::Save();
  }
  // A race the player already runs (entered from the menu) is joined again, not restarted.
  RaceManager::Initialize(Player(Names::kPlayer, Wallet::Balance()));
  LoadRace();
}

void RaceTutorialGameplay::LoadRace() {
  if (Room) Room->SetActive(true);
  if (RoomJoinPanel) RoomJoinPanel->SetActive(false);
  UpdatePlayerUI();
  if (PlayerPrefsManager* m = PlayerPrefsManager::Instance) m->StartRaceUpdate();
  // A second loop would overwrite the first one's handle, and the first could then no longer be
  // stopped.
  if (Refreshing()) return;
  // self is a parameter, not a capture: the coroutine frame keeps its parameters, while the lambda
  // object is gone once LoadRace returns.
  auto refresh = [](RaceTutorialGameplay* self) -> engine::Routine {
    while (true) {
      co_await engine::WaitSeconds{kRefreshSeconds};
      self->UpdatePlayerUI();
    }
  };
  refresh_ = StartRoutine(refresh(this));
}

bool RaceTutorialGameplay::Refreshing() const {
  return refresh_.Valid() && gameObject().GetWorld() && gameObject().GetWorld()->routines().IsRunning(refresh_);
}

void RaceTutorialGameplay::UpdatePlayerUI() {
  // If the direct call from LoadRace already gets false, no loop runs yet; the loop still starts
  // and its first tick ends it here.
  if (!RaceRoomView::Refresh(playerUIs, time) && Refreshing()) {
    StopRoutine(refresh_);
    refresh_ = {};
  }
}

void RaceTutorialGameplay::Play() {
  if (SoundController::instance) SoundController::instance->ButtonClickSound();
  world().scenes().LoadScene("GameScene");
}

void RaceTutorialGameplay::OnDisable() {
  if (Refreshing()) StopRoutine(refresh_);
  refresh_ = {};
}

}  // namespace game
