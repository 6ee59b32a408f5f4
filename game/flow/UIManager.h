#pragma once
// The level screen's controller: the level label, the moves counter, the coin total, the
// first-use banners, and what became of the level. The end-of-level panels build on this.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/InstanceRegistry.h"
#include "engine/ui/Text.h"

namespace game {

class UIManager : public engine::Component, public engine::InstanceRegistry<UIManager> {
 public:
  enum class LevelOutcome { Playing, Won, Failed };
  enum class FailReason { None, OutOfMoves, PedestrianHit };
  // What the fail panel's button does: the first two failures of a level revive, later ones skip.
  enum class FailButton { Revive, Skip };

  // --- scene references (any may be absent) ---
  engine::Text* levelNumberText = nullptr;
  engine::Text* movesCountText = nullptr;
  engine::Text* cashText = nullptr;
  engine::Text* successCoinsBarText = nullptr;
  engine::Text* hollowtext = nullptr;
  engine::Text* chartext = nullptr;
  engine::GameObject* levelFailPanel = nullptr;
  engine::GameObject* levelFailOutOfMoves = nullptr;
  engine::GameObject* levelFailPedestrianHit = nullptr;
  engine::Text* levelfailReviveAdTxt = nullptr;
  engine::GameObject* Shop_ = nullptr;
  engine::GameObject* walkingPeopleFUT = nullptr;
  engine::GameObject* DoubleRoadFUT = nullptr;
  engine::GameObject* LeaderBoardFUT = nullptr;
  engine::GameObject* BossLevelFUT = nullptr;

  // --- state ---
  int firstTimeWalkingPeople = 0;
  int firstTimeDoubleRoad = 0;
  int firstTimeLeaderBoard = 0;
  LevelOutcome outcome = LevelOutcome::Playing;
  FailReason failReason = FailReason::None;
  FailButton failButton = FailButton::Revive;

  void ShowFUT();
  void ShowLevelNumber(int number);
  void SetNumberOfMovesPanel();
  void SetMovesCountText(int movesCount);
  void CompleteLevel();
  void ShowFailedScreenNew(bool outOfMoves, bool pedestrianHit);
  void HideFailedScreen();
  void RestartLevel();
  void UpdateCashText();
  // Opens the level screen's shop (used when a revive for coins cannot be paid).
  void OpenShop();

 protected:
  void Awake() override;
  void OnCloned(const engine::CloneMap& map) override;
};

}  // namespace game
