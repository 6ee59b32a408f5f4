#include "game/flow/UIManager.h"

#include <string>

#include "engine/core/CloneMap.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tweens.h"
#include "game/ads/AddsCalling.h"
#include "game/gameplay/GameConstant.h"
#include "game/gameplay/LevelController.h"
#include "game/gameplay/UserData.h"
#include "game/gameplay/Vehicle.h"

namespace game {

using engine::PlayerPrefs;
using FM = quillora::FirebaseManager;

namespace {
void Show(engine::GameObject* o, bool shown) {
  if (o) o->SetActive(shown);
}
int LoadedLevelNumber() {
  return LevelController::Instance ? LevelController::Instance->levelNumber : UserData::currentLevelIndex + 1;
}
FM::LevelType TypeOfLevel(int levelNumber) {
  return IsBossLevelNumber(levelNumber) ? FM::LevelType::Boss : FM::LevelType::Classic;
}
}  // namespace

void UIManager::Awake() {
  world().clock().SetTimeScale(1.0f);
  Vehicle::canTakeInput = true;
  ClaimInstance();
  UserData::coins = PlayerPrefs::GetInt(UserData::prefs_coins, 0);
  if (cashText) cashText->SetText(std::to_string(UserData::coins));
  firstTimeWalkingPeople = PlayerPrefs::GetInt("FirstTimeWalkingPeople", firstTimeWalkingPeople);
  firstTimeDoubleRoad = PlayerPrefs::GetInt("FirstTimeDoubleRoad", firstTimeDoubleRoad);
  firstTimeLeaderBoard = PlayerPrefs::GetInt("LeaderBoardRoad", firstTimeLeaderBoard);
  if (hollowtext) hollowtext->SetText("LVL " + std::to_string(GameConstant::HollowcarUnlockat));
  if (chartext) chartext->SetText("LVL " + std::to_string(GameConstant::Walkingcharactertut));
}

void UIManager::ShowFUT() {
  const int index = UserData::currentLevelIndex;
  if (firstTimeWalkingPeople == 0 && index == 6) {
    firstTimeWalkingPeople = 1;
    PlayerPrefs::SetInt("FirstTimeWalkingPeople", 1);
    GameConstant::FUTshowing = true;
    Show(walkingPeopleFUT, true);
  }
  if (firstTimeDoubleRoad == 0 && index + 1 == GameConstant::UnlockDoubleRoadat) {
    firstTimeDoubleRoad = 1;
    PlayerPrefs::SetInt("FirstTimeDoubleRoad", 1);
    GameConstant::FUTshowing = true;
    Show(DoubleRoadFUT, true);
  }
  if (firstTimeLeaderBoard == 0 && index == 5) {
    firstTimeLeaderBoard = 1;
    PlayerPrefs::SetInt("LeaderBoardRoad", 1);
    GameConstant::FUTshowing = true;
    Show(LeaderBoardFUT, true);
  }
  if (IsBossLevelNumber(index + 1)) {
    GameConstant::FUTshowing = true;
    Show(BossLevelFUT, true);
  }
}

void UIManager::ShowLevelNumber(int number) {
  const bool boss = IsBossLevelNumber(UserData::currentLevelIndex + 1);
  if (levelNumberText) levelNumberText->SetText(boss ? "Hard Level" : "Level " + std::to_string(number));
}

void UIManager::SetNumberOfMovesPanel() {
  if (movesCountText) movesCountText->gameObject().SetActive(true);
}

void UIManager::SetMovesCountText(int movesCount) {
  if (movesCountText) movesCountText->SetText("moves: " + std::to_string(movesCount));
}

void UIManager::CompleteLevel() {
  // A level ends won or failed, never both: a failed level is not completed too (and counted
  // as failed and won), nor a won one completed twice.
  if (outcome != LevelOutcome::Playing) return;
  const int levelNumber = LoadedLevelNumber();
  AddsCalling::LogLevelProgression(FM::LevelStatus::LevelComplete, TypeOfLevel(levelNumber), levelNumber,
                                   FM::LevelFailReason::NotApplicable);
  outcome = LevelOutcome::Won;
}

void UIManager::ShowFailedScreenNew(bool outOfMoves, bool pedestrianHit) {
  // Once won or failed the outcome stands until a revive: a second cause of failure (out of moves
  // and a pedestrian hit in the same moment) is not a second failure of the level.
  if (outcome != LevelOutcome::Playing) return;
  Show(levelFailPanel, true);
  const int levelNumber = LoadedLevelNumber();
  const std::string key = GameConstant::level + std::to_string(levelNumber);
  const int failures = PlayerPrefs::GetInt(key, 0) + 1;
  PlayerPrefs::SetInt(key, failures);
  failButton = failures > 2 ? FailButton::Skip : FailButton::Revive;
  if (levelfailReviveAdTxt) levelfailReviveAdTxt->SetText(failures > 2 ? "SKIP" : "REVIVE");
  if (outOfMoves) {
    AddsCalling::LogLevelProgression(FM::LevelStatus::LevelFailed, TypeOfLevel(levelNumber), levelNumber,
                                     FM::LevelFailReason::OutOfMoves);
    Show(levelFailOutOfMoves, true);
    Show(levelFailPedestrianHit, false);
    failReason = FailReason::OutOfMoves;
  } else if (pedestrianHit) {
    AddsCalling::LogLevelProgression(FM::LevelStatus::LevelFailed, TypeOfLevel(levelNumber), levelNumber,
                                     FM::LevelFailReason::Collided);
    Show(levelFailOutOfMoves, false);
    Show(levelFailPedestrianHit, true);
    failReason = FailReason::PedestrianHit;
  }
  outcome = LevelOutcome::Failed;
}

void UIManager::HideFailedScreen() {
  world().clock().SetTimeScale(1.0f);
  Vehicle::canTakeInput = true;
  for (Vehicle* v : world().FindObjectsOfType<Vehicle>()) v->movementRestriction = false;
  outcome = LevelOutcome::Playing;
  failReason = FailReason::None;
  engine::GameObject* panel = levelFailPanel;
  world().tweens().DelayedCall(0.2f, [panel] { Show(panel, false); }).SetTarget(this);
}

void UIManager::RestartLevel() { world().scenes().LoadScene("GameScene"); }

void UIManager::UpdateCashText() {
  if (successCoinsBarText) successCoinsBarText->SetText(std::to_string(UserData::coins));
  if (cashText) cashText->SetText(std::to_string(UserData::coins));
}

void UIManager::OpenShop() { Show(Shop_, true); }

void UIManager::OnCloned(const engine::CloneMap& map) {
  for (engine::Text** t : {&levelNumberText, &movesCountText, &cashText, &successCoinsBarText, &hollowtext, &chartext,
                           &levelfailReviveAdTxt}) {
    map.Remap(*t);
  }
  for (engine::GameObject** o : {&levelFailPanel, &levelFailOutOfMoves, &levelFailPedestrianHit, &Shop_,
                                 &walkingPeopleFUT, &DoubleRoadFUT, &LeaderBoardFUT, &BossLevelFUT}) {
    map.Remap(*o);
  }
}

}  // namespace game
