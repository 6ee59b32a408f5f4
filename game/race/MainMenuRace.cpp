#include "game/race/MainMenuRace.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/economy/Wallet.h"
#include "game/flow/SoundController.h"
#include "game/gameplay/GameConstant.h"
#include "game/gameplay/PlayerPrefsManager.h"
#include "game/gameplay/UserData.h"
#include "game/menus/LevelSelector.h"
#include "game/menus/UI_MainMenu.h"
#include "game/profile/Names.h"
#include "game/race/RaceManager.h"
#include "game/race/RaceRoomView.h"
#include "game/shop/Shop.h"

namespace game {

using engine::PlayerPrefs;

namespace {

void Show(engine::GameObject* o, bool on) {
  if (o) o->SetActive(on);
}

void ClickSound() {
  if (SoundController::instance) SoundController::instance->ButtonClickSound();
}

}  // namespace

void MainMenuRace::Awake() {
  if (!instance) instance = this;
  // The win pop-up greets every prize paid while the menu is open.
  RaceManager::prizeAwarded = [this](int coins) { showWinPopup(coins); };
}

MainMenuRace::~MainMenuRace() {
  if (instance == this) instance = nullptr;
}

void MainMenuRace::OnDestroy() {
  if (instance == this) instance = nullptr;
  RaceManager::prizeAwarded = nullptr;
}

void MainMenuRace::Start() {
  if (UserData::currentLevelIndex < GameConstant::raceModeUnlockLevel) {
    if (RaceBtn) RaceBtn->gameObject().SetActive(false);
    return;
  }
  if (PlayerPrefs::GetInt(GameConstant::raceFree, 0) == 0) {
    for (engine::GameObject* o : feeObjects) Show(o, false);
  }
  RaceManager::LoadRaceData();
  ChangeListeners();
}

void MainMenuRace::ChangeListeners() {
  if (!RaceBtn) return;
  RaceBtn->onClick.RemoveAllListeners();
  if (!RaceManager::IsRunning()) {
    RaceBtn->onClick.AddListener([this] { OpenJoinPanel(); });
  } else {
    RaceBtn->onClick.AddListener([this] { LoadRace(); });
  }
}

void MainMenuRace::OpenJoinPanel() {
  // The native ad below would show through the panel's shade; closing the panel brings it back.
  if (UI_MainMenu::instance) UI_MainMenu::instance->SetNativeaAd(false);
  Show(RoomJoinPanel, true);
}

void MainMenuRace::StartRace() {
  const bool freeUsed = PlayerPrefs::GetInt(GameConstant::raceFree, 0) == 1;
  if (freeUsed) {
    // The wallet stores the new total at once and refreshes every coin label.
    if (!Wallet::Spend(RaceManager::raceFee)) {
      // Opening the shop refreshes its prices.
      if (Shop* s = shop ? shop : Shop::Instance) s->OpenShop();
      Show(RoomJoinPanel, false);
      return;
    }
  } else {
    PlayerPrefs::SetInt(GameConstant::raceFree, 1);
    PlayerPrefs::Save();
  }
  // The next race costs the fee: its price shows from now on.
  for (engine::GameObject* o : feeObjects) Show(o, true);
  RaceManager::Initialize(Player(Names::kPlayer, Wallet::Balance()));
  ChangeListeners();
  LoadRace();
}

void MainMenuRace::LoadRace() {
  Show(Room, true);
  Show(RoomJoinPanel, false);
  UpdatePlayerUI();
  if (PlayerPrefsManager* m = PlayerPrefsManager::Instance) m->StartRaceUpdate();
  if (Refreshing()) return;  // opened again: still one refresh
  auto refresh = [](MainMenuRace* self) -> engine::Routine {
    while (true) {
      co_await engine::WaitSeconds{kRefreshSeconds};
      self->UpdatePlayerUI();
    }
  };
  refresh_ = StartRoutine(refresh(this));
}

bool MainMenuRace::Refreshing() const {
  return refresh_.Valid() && gameObject().GetWorld() && gameObject().GetWorld()->routines().IsRunning(refresh_);
}

void MainMenuRace::StopRefresh() {
  if (Refreshing()) StopRoutine(refresh_);
  refresh_ = {};
}

void MainMenuRace::UpdatePlayerUI() {
  if (!RaceRoomView::Refresh(playerUIs, time)) {
    StopRefresh();
    // The race ended (and was reset) while the room was open: the button offers the next one.
    ChangeListeners();
  }
}

void MainMenuRace::Ok() {
  StopRefresh();
  Show(Room, false);
  Show(RoomJoinPanel, false);
  ClickSound();
}

void MainMenuRace::Play() {
  if (LevelSelector::instance) LevelSelector::instance->PlayButton();
  ClickSound();
}

void MainMenuRace::closeJoinRacePanel() {
  if (UI_MainMenu::instance) UI_MainMenu::instance->SetNativeaAd(true);
  Show(RoomJoinPanel, false);
}

void MainMenuRace::showWinPopup(int coins) {
  if (winText) winText->SetText("Congratulations! You got " + std::to_string(coins) + " coins");
  Show(WinPopup, true);
}

void MainMenuRace::ShowBanner() {}

}  // namespace game
