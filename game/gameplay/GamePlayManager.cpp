/*
 * Keeps the move and vehicle counts of the board in play and turns them into a won or lost level.
 * SetVehicles starts both counts; after that SubtractNumberOfMoves and SubtractNumOfVehicles bring
 * them down, and zero vehicles wins. Running out of moves loses at once or is held in
 * outOfMovesPending until a vehicle is played back or the last one leaves. Revive clears that
 * state and adds moves. The class also keeps the lists of vehicles and pedestrians that the
 * power-up methods switch.
 */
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

// True when nothing on the board is in motion: the gate is open, no collision is expected, and no
// vehicle is driving or rewinding. The flag `rewinding` reads the other way round from its name,
// since OpenMovementGateAfter sets it to true to open the gate. Without a manager the answer is
// false.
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
  // These are static and would otherwise carry over from the previous scene's manager.
  currentCollisionNum = 0;
  movingVehicleWillCollide = false;
}

void GamePlayManager::Start() { GameConstant::comingBackFromGamePlay = true; }

void GamePlayManager::OpenMovementGateAfter(double seconds) {
  // The later opening time wins, so a short request cannot cut a longer one. At time 10 a request
  // for 2 s sets 12; one for 0.5 s at time 11 asks for 11.5 and leaves 12 in place.
  gateOpensAt_ = std::max(gateOpensAt_, world().clock().Time() + seconds);
  if (gateRoutine_.Valid() && world().routines().IsRunning(gateRoutine_)) return;  // it waits longer now
  auto open = [](GamePlayManager* self) -> engine::Routine {
    // Later steps push the opening on while this waits.
    while (self->world().clock().Time() + 1e-9 < self->gateOpensAt_) {
      // Waits only for what remains, then the loop compares again. The 1e-9 margin keeps a
      // rounding difference from causing one more tiny wait.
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
  // The board's pedestrians replace those of any board placed before.
  walkingPeople.clear();
  walkingPeopleRefs_.clear();
  for (WalkingPeople* p : levelData.walkingPeoples) {
    if (!p) continue;
    walkingPeople.push_back(&p->gameObject());
    walkingPeopleRefs_.emplace_back(&p->gameObject());
  }
}

void GamePlayManager::SetVehicles(engine::Transform& givenVehicles) {
  vehicles = &givenVehicles;
  engine::GameObject& node = givenVehicles.gameObject();
  // Every child of the node is counted, whether or not it has a Vehicle, so the win needs one
  // SubtractNumOfVehicles call per child.
  vehiclesCount = currentTotalVehicles = static_cast<int>(node.ChildCount());
  // The board's vehicles replace those of any board placed before.
  vehicle.clear();
  vehicleRefs_.clear();
  outOfMovesPending = false;
  for (size_t i = 0; i < node.ChildCount(); ++i) {
    if (Vehicle* v = node.Child(i).GetComponent<Vehicle>()) {
      vehicle.push_back(v);
      vehicleRefs_.emplace_back(v);
    }
  }
  engine::LogInfo("Total Vehciles : " + std::to_string(vehiclesCount));
  SetTotalNumberOfMoves();
}

void GamePlayManager::SetTotalNumberOfMoves() {
  const int children = vehicles ? static_cast<int>(vehicles->gameObject().ChildCount()) : 0;
  // One move per vehicle plus the extra ones: 12 children and 3 additional moves give 15.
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

// Destroyed objects leave dangling raw pointers in the two public lists, while the references
// beside them return null. Dead references are erased first and the raw lists are then rebuilt
// from the rest, so callers can use the entries without a null check. Call this before walking
// either list.
void GamePlayManager::DropGone() {
  std::erase_if(vehicleRefs_, [](const engine::ObjectRef<Vehicle>& v) { return !v.Get(); });
  std::erase_if(walkingPeopleRefs_, [](const engine::ObjectRef<engine::GameObject>& p) { return !p.Get(); });
  vehicle.clear();
  for (const auto& ref : vehicleRefs_) vehicle.push_back(ref.Get());
  walkingPeople.clear();
  for (const auto& ref : walkingPeopleRefs_) walkingPeople.push_back(ref.Get());
}

// Parked means neither driving now nor already at the last waypoint.
bool GamePlayManager::AnyVehicleParked() {
  DropGone();
  return std::any_of(vehicle.begin(), vehicle.end(),
                     [](const Vehicle* v) { return !v->hasReachedFinalWaypoint && !v->canMove; });
}

void GamePlayManager::SubtractNumberOfMoves(int modifier) {
  movesCount -= modifier;
  ShowMoves();
  if (modifier > 1 && TrafficMovesText::instance) TrafficMovesText::instance->TurnOnMovesText();
  // The count may drop below zero: 2 moves left less 3 gives -1, which is handled like 0.
  if (movesCount > 0) return;
  // No move left, so no tap may be taken. A vehicle still parked can never leave now: the level
  // is lost at once. If every vehicle left is already on its way, they may all still leave and
  // win the level; it is lost only when one of them is played back (VehiclePlayedBack).
  Vehicle::canTakeInput = false;
  if (AnyVehicleParked()) {
    FailOutOfMoves();
  } else {
    outOfMovesPending = true;
  }
}

// Does nothing unless the moves ran out while every remaining vehicle was on its way.
void GamePlayManager::VehiclePlayedBack() {
  if (outOfMovesPending) FailOutOfMoves();
}

void GamePlayManager::FailOutOfMoves() {
  // Cleared first, so further vehicles played back do not bring up the failed screen again.
  outOfMovesPending = false;
  if (UIManager::Instance) UIManager::Instance->ShowFailedScreenNew(true, false);
  Vehicle::canTakeInput = false;
}

void GamePlayManager::SubtractNumOfVehicles() {
  vehiclesCount -= 1;
  // Tests for exactly zero, so the level is completed once, on the call that takes the last
  // vehicle off.
  if (vehiclesCount != 0) return;
  outOfMovesPending = false;  // they all left: won
  if (UIManager::Instance) UIManager::Instance->CompleteLevel();
}

void GamePlayManager::PedestrianVanishActicvate() {
  DropGone();
  // The objects are only deactivated, so their references stay valid and
  // PedestrianVanishDeActicvate can bring them back.
  for (engine::GameObject* p : walkingPeople) p->SetActive(false);
}

void GamePlayManager::PedestrianVanishDeActicvate() {
  DropGone();
  for (engine::GameObject* p : walkingPeople) p->SetActive(true);
}

void GamePlayManager::HollowCarActivate() {
  DropGone();
  for (Vehicle* v : vehicle) v->hollowCar = true;
}

void GamePlayManager::HollowCarDeActivate() {
  DropGone();
  for (Vehicle* v : vehicle) v->hollowCar = false;
}

void GamePlayManager::ReviveOnAd() {
  // Revive is passed as a callback; the level stays failed unless it is called.
  AddsCalling::ShowRewardedVideoAd(quillora::Placeholders::Revive, "ReviveOnAd", [this] { Revive(); }, nullptr);
}

void GamePlayManager::ReviveOnCoind() {
  const std::string value = std::to_string(kReviveCoinPrice);
  engine::LogInfo("ReviveOnCoin In Revive FN with Revive Value " + value);
  // A balance equal to the price is enough. The new balance is stored before the revive; with too
  // few coins nothing is taken and the shop opens instead.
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

// Shared by the advert and coin routes. The failure is logged even though play goes on, so one
// level can log several.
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
        // Only pedestrians that hold a collided vehicle are started again; the others are left as
        // they are.
        if (p->collidedVehicle) p->StartMovement();
      }
    }
  }
  outOfMovesPending = false;
  if (UIManager::Instance) UIManager::Instance->HideFailedScreen();
  // Adds to the count instead of setting it, so a count below zero uses up part of the new moves.
  movesCount += kReviveMoves;
  ShowMoves();
}

// Leaving is logged as a failed level too, with NotApplicable as the reason where Revive gives
// OutOfTime.
void GamePlayManager::HomeButton() {
  const int levelNumber = LevelController::Instance ? LevelController::Instance->levelNumber : 0;
  AddsCalling::LogLevelProgression(FM::LevelStatus::LevelFailed, FM::LevelType::Classic, levelNumber,
                                   FM::LevelFailReason::NotApplicable);
  world().clock().SetTimeScale(1.0f);
  world().scenes().LoadScene("MainMenu");
}

}  // namespace game
