#pragma once
// The level screen's controller: the heads-up display (level label, moves counter, coin total),
// the first-use banners, and the whole end of a level: the celebration and the complete panels
// with their reward, the failed panel with its revive or skip, pause and restart, and which scene
// follows a finished level. The gameplay decides that a level is won or lost and calls in here.
//
// Coins are credited and stored when they are earned (the press of a hand-over button), never
// when the fly-in lands: the next scene may open, or the app close, before any coin arrives. The
// fly-in and the counter only show what has already been stored.

#include <string>

#include "engine/core/CloneMap.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/InstanceRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace game {

class MovingCash;
class RollingCounter;

class UIManager : public engine::Component, public engine::InstanceRegistry<UIManager> {
 public:
  enum class LevelOutcome { Playing, Won, Failed };
  enum class FailReason { None, OutOfMoves, PedestrianHit };
  // What the fail panel's button does: the first two failures of a level revive, later ones skip.
  enum class FailButton { Revive, Skip };

  // --- scene references (any may be absent) ---
  // HUD
  engine::Text* levelNumberText = nullptr;
  engine::GameObject* levelNumberImage = nullptr;
  engine::Text* movesCountText = nullptr;
  engine::Text* cashText = nullptr;
  engine::Text* successCoinsBarText = nullptr;
  engine::Text* hollowtext = nullptr;
  engine::Text* chartext = nullptr;
  // Level complete, levels 1-5
  engine::GameObject* InitiallevelCompletePanel = nullptr;
  engine::Text* initialRewardCash = nullptr;
  engine::Button* initialContinueButton = nullptr;
  // Level complete, level 6 on
  engine::GameObject* levelCompletePanel = nullptr;
  engine::Text* rewardCash = nullptr;
  engine::GameObject* RewardBar_ = nullptr;
  engine::Button* GetReward2xButton = nullptr;
  engine::Button* NoThanksButton = nullptr;
  // Celebration and coins
  engine::GameObject* confettiParitcle = nullptr;
  MovingCash* movingCash = nullptr;
  RollingCounter* counter = nullptr;  // counts successCoinsBarText up
  // Level failed
  engine::GameObject* levelFailPanel = nullptr;
  engine::GameObject* levelFailOutOfMoves = nullptr;
  engine::GameObject* levelFailPedestrianHit = nullptr;
  engine::Button* levelFailReviveAdBtn = nullptr;
  engine::Text* levelfailReviveAdTxt = nullptr;
  engine::GameObject* failedScreen = nullptr;
  // Other panels
  engine::GameObject* pausePanel = nullptr;
  engine::GameObject* Shop_ = nullptr;
  engine::GameObject* removeAdsPanel = nullptr;
  engine::GameObject* RoomTutorialDialog = nullptr;
  // First-use banners
  engine::GameObject* walkingPeopleFUT = nullptr;
  engine::GameObject* DoubleRoadFUT = nullptr;
  engine::GameObject* LeaderBoardFUT = nullptr;
  engine::GameObject* BossLevelFUT = nullptr;

  // --- state ---
  int currentValue = 0;
  int endValue = 0;
  int firstTimeWalkingPeople = 0;
  int firstTimeDoubleRoad = 0;
  int firstTimeLeaderBoard = 0;
  LevelOutcome outcome = LevelOutcome::Playing;
  FailReason failReason = FailReason::None;
  FailButton failButton = FailButton::Revive;

  // --- when the level opens ---
  void ShowFUT();
  void ShowLevelNumber(int number);
  void SetNumberOfMovesPanel();
  void SetMovesCountText(int movesCount);
  // A first-use banner's continue button: the intro follows a second later unless the shop
  // pop-up is due after the banner; the banner closes a second after the press.
  void FUTContinueButton(engine::GameObject& banner);

  // --- won ---
  void CompleteLevel();
  void LevelCompleteContinueButton();
  void LevelCompleteNoThanksButton();
  void NextLevel();
  void NextLevelWithAnimation();

  // --- failed ---
  void ShowFailedScreenNew(bool outOfMoves, bool pedestrianHit);
  void HideFailedScreen();
  void ReviveBtn();
  void SkipLevelAd();
  void SkipLevel();
  void ShowFailedScreen();

  // --- pause and restart ---
  void PauseButton();
  void PausePanelCloseButton();
  void RestartLevel();
  void RestartLevelPausePanel();

  // --- coins ---
  // Credits `amount`, stores the total and counts the coin bar up to it.
  void AddCash(int amount);
  // Shows the stored total (after a revive paid with coins).
  void UpdateCashText();
  // One coin more in memory only (not stored).
  void AddCoins();
  // Opens the level screen's shop (used when a revive for coins cannot be paid).
  void OpenShop();
  void TurnOffLevelNumberImage();
  // The board's intro, held back while an overlay covered the board, plays now.
  void PlayBoardIntro();

 protected:
  void Awake() override;
  void Start() override;
  void OnCloned(const engine::CloneMap& map) override;

 private:
  // Adds a level's reward to the total and stores it at once; the fly-in that follows shows it.
  void CreditReward(int amount);
  int levelNum_ = 0;  // index + 1 when the level was completed
};

}  // namespace game
