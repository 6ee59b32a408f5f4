#include "game/gameplay/GamePlayManager.h"

#include <algorithm>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/SceneManager.h"
#include "game/ads/AddsCalling.h"
#include "game/flow/UIManager.h"
#include "game/gameplay/Format.h"
#include "game/gameplay/GameConstant.h"
#include "game/gameplay/LevelController.h"
#include "game/gameplay/LevelData.h"
#include "game/gameplay/TrafficMovesText.h"
#include "game/gameplay/UserData.h"
#include "game/gameplay/Vehicle.h"
#include "game/gameplay/VehicleRewind.h"
#include "game/gameplay/WalkingPeople.h"

namespace game {

using FM = quillora::FirebaseManager;

bool GamePlayManager::Settled(engine::World& world) {
  const GamePlayManager* gpm = Instance;
  if (!gpm || !gpm->rewinding || movingVehicleWillCollide) return false;
  for (const Vehicle* v : world.FindObjectsOfType<Vehicle>()) {
    if (v->canMove) return false;
  }
  for (const VehicleRewind* r : world.FindObjectsOfType<VehicleRewind>()) {
    if (r->isRewinding) return false;
  }
  return true;
}

void GamePlayManager::ResetStatics() {
  movingVehicleWillCollide = false;
  currentTotalVehicles = 0;
  currentCollisionNum = 0;
}

void GamePlayManager::Awake() {
  engine::Application::targetFrameRate = 200;
  ClaimInstance();
  currentCollisionNum = 0;
  movingVehicleWillCollide = false;
}

void GamePlayManager::Start() { GameConstant::comingBackFromGamePlay = true; }

void GamePlayManager::OpenMovementGateAfter(double seconds) {
  gateOpensAt_ = std::max(gateOpensAt_, world().clock().Time() + seconds);
  if (gateRoutine_.Valid() && world().routines().IsRunning(gateRoutine_)) return;  // it waits longer now
  auto open = [](GamePlayManager* self) -> engine::Routine {
    // Later steps push the opening on while this waits.
    while (self->world().clock().Time() + 1e-9 < self->gateOpensAt_) {
      co_await engine::WaitSeconds(self->gateOpensAt_ - self->world().clock().Time());
    }
    self->rewinding = true;
  };
  gateRoutine_ = StartRoutine(open(this));
}

void GamePlayManager::Update() {
  if (!debugKeysEnabled) return;
  if (engine::Input::GetKeyDown(engine::Key::T) && UIManager::Instance) UIManager::Instance->CompleteLevel();
  if (engine::Input::GetKeyDown(engine::Key::R) && UIManager::Instance) UIManager::Instance->RestartLevel();
}

void GamePlayManager::SetWalkingPeople(LevelData& levelData) {
  for (WalkingPeople* p : levelData.walkingPeoples) {
    if (p) walkingPeople.push_back(&p->gameObject());
  }
}

void GamePlayManager::SetVehicles(engine::Transform& givenVehicles) {
  vehicles = &givenVehicles;
  engine::GameObject& node = givenVehicles.gameObject();
  vehiclesCount = currentTotalVehicles = static_cast<int>(node.ChildCount());
  for (size_t i = 0; i < node.ChildCount(); ++i) {
    if (Vehicle* v = node.Child(i).GetComponent<Vehicle>()) vehicle.push_back(v);
  }
  engine::LogInfo("Total Vehciles : " + std::to_string(vehiclesCount));
  SetTotalNumberOfMoves();
}

void GamePlayManager::SetTotalNumberOfMoves() {
  const int children = vehicles ? static_cast<int>(vehicles->gameObject().ChildCount()) : 0;
  movesCount = children + additionalMoves;
  ShowMoves();
}

void GamePlayManager::SetNumberOfMoves(int moves) {
  movesCount = moves;
  ShowMoves();
}

void GamePlayManager::ShowMoves() {
  if (UIManager::Instance) UIManager::Instance->SetMovesCountText(movesCount);
}

void GamePlayManager::SubtractNumberOfMoves(int modifier) {
  movesCount -= modifier;
  ShowMoves();
  if (modifier > 1 && TrafficMovesText::instance) TrafficMovesText::instance->TurnOnMovesText();
  if (movesCount > 0) return;
  // Out of moves: the level fails on the tap that spent the last move; that vehicle still drives.
  if (UIManager::Instance) UIManager::Instance->ShowFailedScreenNew(true, false);
  Vehicle::canTakeInput = false;
}

void GamePlayManager::SubtractNumOfVehicles() {
  vehiclesCount -= 1;
  if (vehiclesCount == 0 && UIManager::Instance) UIManager::Instance->CompleteLevel();
}

void GamePlayManager::PedestrianVanishActicvate() {
  for (engine::GameObject* p : walkingPeople) p->SetActive(false);
}

void GamePlayManager::PedestrianVanishDeActicvate() {
  for (engine::GameObject* p : walkingPeople) p->SetActive(true);
}

void GamePlayManager::HollowCarActivate() {
  for (Vehicle* v : vehicle) {
    if (v && !v->IsDestroyed()) v->hollowCar = true;
  }
}

void GamePlayManager::HollowCarDeActivate() {
  for (Vehicle* v : vehicle) {
    if (v && !v->IsDestroyed()) v->hollowCar = false;
  }
}

void GamePlayManager::ReviveOnAd() {
  AddsCalling::ShowRewardedVideoAd(quillora::Placeholders::Revive, "ReviveOnAd", [this] { Revive(); }, nullptr);
}

void GamePlayManager::ReviveOnCoind() {
  const std::string value = std::to_string(kReviveCoinPrice);
  engine::LogInfo("ReviveOnCoin In Revive FN with Revive Value " + value);
  if (UserData::coins >= kReviveCoinPrice) {
    UserData::coins -= kReviveCoinPrice;
    engine::PlayerPrefs::SetInt(UserData::prefs_coins, UserData::coins);
    if (UIManager::Instance) UIManager::Instance->UpdateCashText();
    Revive();
    engine::LogInfo("ReviveOnCoin Inside Reviviving FN with Revive Value " + value);
  } else {
    if (UIManager::Instance) UIManager::Instance->OpenShop();
    engine::LogInfo("ReviveOnCoin ELSE Inside Reviviving FN with Revive Value " + value);
  }
}

void GamePlayManager::Revive() {
  engine::LogInfo("Revive Inside Reviviving FN with Revive Value");
  const int levelNumber = LevelController::Instance ? LevelController::Instance->levelNumber : 0;
  AddsCalling::LogLevelProgression(FM::LevelStatus::LevelFailed, FM::LevelType::Classic, levelNumber,
                                   FM::LevelFailReason::OutOfTime);
  if (LevelController::Instance && LevelController::Instance->currentLevel) {
    if (auto* data = LevelController::Instance->currentLevel->GetComponent<LevelData>()) {
      for (WalkingPeople* p : data->walkingPeoples) {
        if (!p) continue;
        engine::LogInfo("Scale Factor : " + FormatFloat(p->scaleFactor));
        if (p->collidedVehicle) p->StartMovement();
      }
    }
  }
  if (UIManager::Instance) UIManager::Instance->HideFailedScreen();
  movesCount += kReviveMoves;
  ShowMoves();
}

void GamePlayManager::HomeButton() {
  const int levelNumber = LevelController::Instance ? LevelController::Instance->levelNumber : 0;
  AddsCalling::LogLevelProgression(FM::LevelStatus::LevelFailed, FM::LevelType::Classic, levelNumber,
                                   FM::LevelFailReason::NotApplicable);
  world().clock().SetTimeScale(1.0f);
  world().scenes().LoadScene("MainMenu");
}

}  // namespace game
