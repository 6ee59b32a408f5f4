/*
 * Drives the level screen from its opening banners to the scene that follows. The variable outcome
 * gates the end of a level: CompleteLevel and ShowFailedScreenNew act only while it is Playing,
 * the reward buttons only once it is Won, and HideFailedScreen puts it back to Playing after a
 * failure. Rewards go into UserData::coins and the preferences first, and the fly-in and counter
 * then display them. The ways on to another level meet in NextLevelWithAnimation, which advances
 * the level index, saves progress and picks the scene.
 */
#include "game/flow/UIManager.h"

#include <string>

#include "engine/core/CloneMap.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Clock.h"
#include "engine/tween/Tweens.h"
#include "game/ads/AddsCalling.h"
#include "game/anim/CarAnimation.h"
#include "game/anim/FUTAnimations.h"
#include "game/economy/MovingCash.h"
#include "game/economy/RollingCounter.h"
#include "game/flow/SoundController.h"
#include "game/flow/MultiplayerHandler.h"
#include "game/gameplay/GameConstant.h"
#include "game/gameplay/GamePlayManager.h"
#include "game/gameplay/LevelController.h"
#include "game/gameplay/LevelData.h"
#include "game/gameplay/PlayerPrefsManager.h"
#include "game/gameplay/PowerUps.h"
#include "game/gameplay/UserData.h"
#include "game/gameplay/Vehicle.h"
#include "game/race/RaceManager.h"
#include "game/remote/FirebaseGameLogicRemoteValuesSetup.h"
#include "quillora/Quillora.h"

namespace game {

using engine::PlayerPrefs;
using FM = quillora::FirebaseManager;
using quillora::Placeholders;

namespace {

// Scene references may be absent, so this and SetInteractable quietly do nothing on null.
void Show(engine::GameObject* o, bool shown) {
  if (o) o->SetActive(shown);
}
void SetInteractable(engine::Button* b, bool on) {
  if (b) b->interactable = on;
}
// The number of the board actually loaded (past the catalogue a drawn board stands in).
int LoadedLevelNumber() {
  // Without a LevelController the number comes from the zero-based index, so index 0 gives level
  // 1.
  return LevelController::Instance ? LevelController::Instance->levelNumber : UserData::currentLevelIndex + 1;
}
FM::LevelType TypeOfLevel(int levelNumber) {
  return IsBossLevelNumber(levelNumber) ? FM::LevelType::Boss : FM::LevelType::Classic;
}
SoundController* Sounds() { return SoundController::instance; }
void StoreCoins() { PlayerPrefs::SetInt(UserData::prefs_coins, UserData::coins); }

}  // namespace

// --- set-up --------------------------------------------------------------------------------

void UIManager::Awake() {
  // Both settings outlive a scene. RestartLevelPausePanel, for one, loads the scene without
  // lifting the paused time scale, so the new level would open paused without this reset.
  world().clock().SetTimeScale(1.0f);
  Vehicle::canTakeInput = true;
  ClaimInstance();
  UserData::coins = PlayerPrefs::GetInt(UserData::prefs_coins, 0);
  if (cashText) cashText->SetText(std::to_string(UserData::coins));
  if (successCoinsBarText) successCoinsBarText->SetText(std::to_string(UserData::coins));
  currentValue = endValue = UserData::coins;
  // The field's own value is the fallback when the key is missing. The three keys must match the
  // ones ShowFUT writes, or a banner would show again in each run.
  firstTimeWalkingPeople = PlayerPrefs::GetInt("FirstTimeWalkingPeople", firstTimeWalkingPeople);
  firstTimeDoubleRoad = PlayerPrefs::GetInt("FirstTimeDoubleRoad", firstTimeDoubleRoad);
  firstTimeLeaderBoard = PlayerPrefs::GetInt("LeaderBoardRoad", firstTimeLeaderBoard);
  if (hollowtext) hollowtext->SetText("LVL " + std::to_string(GameConstant::HollowcarUnlockat));
  if (chartext) chartext->SetText("LVL " + std::to_string(GameConstant::Walkingcharactertut));
  if (movingCash) {
    // The reward is stored already; the landing only counts the bar up to it.
    movingCash->onFirstLanding = [this](int reward) {
      // UserData::coins already includes the reward here, so the start is found by subtracting it:
      // with 100 coins and a reward of 12 the total is 112, and the counter runs from 100 to 112.
      // The order matters to callers, which must credit the coins before they call SpawnCoins.
      if (counter) counter->Run(UserData::coins - reward, UserData::coins);
    };
  }
}

void UIManager::Start() {
  const quillora::Quillora* sdk = quillora::Quillora::Instance();
  if (removeAdsPanel && sdk && sdk->areAdsRemoved()) removeAdsPanel->SetActive(false);
}

// --- when the level opens ------------------------------------------------------------------

void UIManager::ShowFUT() {
  // The index is zero-based, so the test for 6 below means level 7 and the test for 5 means level
  // 6. The checks are independent of each other, and more than one banner can be shown by the same
  // call.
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
  // This banner has no stored flag: it appears every time a boss level opens, unlike the three
  // above, which show once.
  if (IsBossLevelNumber(index + 1)) {
    GameConstant::FUTshowing = true;
    Show(BossLevelFUT, true);
  }
}

void UIManager::FUTContinueButton(engine::GameObject& banner) {
  // The banner's own animation runs the whole hand-off (its exit, the intro or the pop-up, the
  // banner closing); a banner built without one gets it here rather than a second copy of it.
  FUTAnimations* fut = banner.GetComponent<FUTAnimations>();
  if (!fut) fut = &banner.AddComponent<FUTAnimations>();
  fut->Btn();
}

void UIManager::PlayBoardIntro() { CarAnimation::ActivateBoardIntro(); }

void UIManager::ShowLevelNumber(int number) {
  // The boss check follows the player's level index, while `number` only fills the label, so the
  // two may refer to different levels.
  const bool boss = IsBossLevelNumber(UserData::currentLevelIndex + 1);
  if (levelNumberText) levelNumberText->SetText(boss ? "Hard Level" : "Level " + std::to_string(number));
}

void UIManager::SetNumberOfMovesPanel() {
  if (movesCountText) movesCountText->gameObject().SetActive(true);
}

void UIManager::SetMovesCountText(int movesCount) {
  if (movesCountText) movesCountText->SetText("moves: " + std::to_string(movesCount));
}

void UIManager::TurnOffLevelNumberImage() { Show(levelNumberImage, false); }

// --- won -----------------------------------------------------------------------------------

void UIManager::CompleteLevel() {
  // A level ends won or failed, never both: a failed level is not completed too (and counted
  // as failed and won), nor a won one completed twice.
  if (outcome != LevelOutcome::Playing) return;
  // Set before anything else so that a failure reported during the work below is ignored. The
  // reward buttons also rely on this value.
  outcome = LevelOutcome::Won;
  // Kept now because NextLevelWithAnimation advances the index. It is the player's position,
  // whereas levelNumber below is the board that was loaded; the panels and power-ups go by the
  // first, the analytics and ads by the second.
  levelNum_ = UserData::currentLevelIndex + 1;
  if (RaceManager::raceStarted && !RaceManager::raceEnded) RaceManager::CompletePlayerLevel();
  if (MultiplayerHandler* m = MultiplayerHandler::instance) {
    m->totalLevels = LevelController::Instance ? LevelController::Instance->maxNumberOfLevels : 70;
    m->currentLevel = levelNum_;
  }
  const int levelNumber = LoadedLevelNumber();
  AddsCalling::LogLevelProgression(FM::LevelStatus::LevelComplete, TypeOfLevel(levelNumber), levelNumber,
                                   FM::LevelFailReason::NotApplicable);
  // The base reward is one coin per vehicle of the level; the continue buttons read the same count
  // again when they credit it.
  const std::string reward = std::to_string(GamePlayManager::currentTotalVehicles);
  if (rewardCash) rewardCash->SetText(reward);
  if (initialRewardCash) initialRewardCash->SetText(reward);
  Show(confettiParitcle, true);

  const int n = levelNum_;
  // The delayed calls run by their delay, not in the order written here: the panel at 0.8 s, the
  // rating dialog or ad at 2.5 s, the pop-up sound at 4.5 s. They capture the level numbers by
  // value, so a later change of the index does not affect them.
  world()
      .tweens()
      .DelayedCall(0.8f,
                   [this, n] {
                     // Level 5 still gets the simple panel; level 6 is the first with the reward
                     // bar and the leaderboard.
                     Show(n < 6 ? InitiallevelCompletePanel : levelCompletePanel, true);
                     if (n >= 6 && MultiplayerHandler::instance) MultiplayerHandler::instance->ShowLeaderBoard(true);
                     Show(confettiParitcle, false);
                   })
      .SetTarget(this);
  if (SoundController* s = Sounds()) s->LevelSuccessSound();
  world()
      .tweens()
      .DelayedCall(4.5f,
                   [n] {
                     if (n > 6 && Sounds()) Sounds()->PanelPopUpSound();
                   })
      .SetTarget(this);
  world()
      .tweens()
      .DelayedCall(2.5f,
                   [levelNumber] {
                     quillora::Quillora* sdk = quillora::Quillora::Instance();
                     // The rating dialog has priority: the interstitial is requested only if the
                     // dialog was not shown, so the player does not get both.
                     const bool rated = sdk && sdk->ShowRateUsDialog(levelNumber);
                     if (!rated && levelNumber >= FirebaseGameLogicRemoteValuesSetup::EnableAdsFromLevelNo) {
                       AddsCalling::ShowInterestitial(Placeholders::LevelComplete, "LevelCompleteScreen");
                     }
                   })
      .SetTarget(this);

  if (PowerUps* p = PowerUps::instance) {
    // The unlock comes one level early, so the power-up is ready when its tutorial level opens:
    // with a tutorial at level 7, completing level 6 grants it. Using >= instead of == also
    // catches a player who is past that level without the power-up.
    if (n >= GameConstant::Walkingcharactertut - 1 && p->isPedestrianVanishPowerUnlocked != 1) {
      p->PedestrianVanishPowerUnlocked(true);
    }
    if (n >= GameConstant::HollowcarUnlockat - 1 && p->isHollowCarPowerUnlocked != 1) {
      p->HollowCarPowerUpUnlocked(true);
    }
  }
}

void UIManager::CreditReward(int amount) {
  UserData::coins += amount;
  StoreCoins();
}

void UIManager::LevelCompleteContinueButton() {
  if (outcome != LevelOutcome::Won) return;
  // The outcome stays Won after the reward is credited, so it is the disabled button that keeps a
  // second press from paying again.
  SetInteractable(initialContinueButton, false);
  if (SoundController* s = Sounds()) s->CashScatteringSound();
  const int reward = GamePlayManager::currentTotalVehicles;
  CreditReward(reward);
  if (movingCash) movingCash->SpawnCoins(reward);
  StoreCoins();
  // Moves on at once, without the three seconds that LevelCompleteNoThanksButton leaves for the
  // coins to fly.
  NextLevel();
}

void UIManager::LevelCompleteNoThanksButton() {
  if (outcome != LevelOutcome::Won) return;
  // Closes the other ways to claim as well: the plain reward and the multiplied one are
  // alternatives. RewardBar::RewardComplete does the same from its side by disabling
  // NoThanksButton.
  SetInteractable(GetReward2xButton, false);
  SetInteractable(NoThanksButton, false);
  Show(RewardBar_, false);
  if (SoundController* s = Sounds()) s->CashScatteringSound();
  const int reward = GamePlayManager::currentTotalVehicles;
  CreditReward(reward);
  if (movingCash) movingCash->SpawnCoins(reward);
  world().tweens().DelayedCall(3.0f, [this] { NextLevel(); }).SetTarget(this);
}

void UIManager::NextLevel() {
  StoreCoins();
  // Needs both the remote level threshold and the ShowAdOnNothanks switch. The next level is
  // started right after the request, not from a callback of the ad.
  if (LoadedLevelNumber() >= FirebaseGameLogicRemoteValuesSetup::EnableAdsFromLevelNo &&
      GameConstant::ShowAdOnNothanks) {
    AddsCalling::ShowInterestitial(Placeholders::LevelComplete, "LevelCompleteAd2");
  }
  NextLevelWithAnimation();
}

void UIManager::NextLevelWithAnimation() {
  const int next = UserData::currentLevelIndex + 1;
  // The index and the stored progress are updated before the branches below, so the paths that
  // return early still count the level as finished.
  UserData::currentLevelIndex = next;
  // Replaying an earlier level from the grid never lowers the stored progress.
  PlayerPrefsManager::SaveLevelProgress(next);
  if (next == GameConstant::raceModeUnlockLevel && RoomTutorialDialog) {
    // On this path the dialog takes the place of a scene load, and nothing further is opened from
    // here.
    RoomTutorialDialog->SetActive(true);
    return;
  }
  if (next == GameConstant::GoBackAfterLevel && GameConstant::ShouldGoToMainMenu) {
    world().scenes().LoadSceneAsync("MainMenu");
    return;
  }
  world().scenes().LoadScene("GameScene");
}

// --- failed --------------------------------------------------------------------------------

void UIManager::ShowFailedScreenNew(bool outOfMoves, bool pedestrianHit) {
  // Once won or failed the outcome stands until a revive: a second cause of failure (out of moves
  // and a pedestrian hit in the same moment) is not a second failure of the level.
  if (outcome != LevelOutcome::Playing) return;
  Show(levelFailPanel, true);
  const int levelNumber = LoadedLevelNumber();
  const std::string key = GameConstant::level + std::to_string(levelNumber);
  // The count is kept in the preferences per loaded board, so failures from earlier attempts add
  // up across scene loads. The first and second failures give 1 and 2 and offer a revive; the
  // third gives 3 and offers a skip.
  const int failures = PlayerPrefs::GetInt(key, 0) + 1;
  PlayerPrefs::SetInt(key, failures);
  failButton = failures > 2 ? FailButton::Skip : FailButton::Revive;
  if (levelfailReviveAdTxt) levelfailReviveAdTxt->SetText(failures > 2 ? "SKIP" : "REVIVE");
  if (levelFailReviveAdBtn) {
    // The panel can open again in the same scene after a revive. Without clearing, the third
    // failure would leave the old revive handlers beside the new skip one, and a single press
    // would run them all.
    levelFailReviveAdBtn->onClick.RemoveAllListeners();
    if (failButton == FailButton::Skip) {
      levelFailReviveAdBtn->onClick.AddListener([this] { SkipLevelAd(); });
    } else {
      levelFailReviveAdBtn->onClick.AddListener([] {
        if (GamePlayManager* g = GamePlayManager::Instance) g->ReviveOnAd();
      });
    }
  }
  if (SoundController* s = Sounds()) s->LevelFailedSound();
  // Out of moves takes precedence if both flags are set. With neither set, the panel still opens
  // and the failure is counted, but no reason is logged or shown.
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
  if (MultiplayerHandler* m = MultiplayerHandler::instance) m->ShowLeaderBoard(false);
  outcome = LevelOutcome::Failed;
}

void UIManager::HideFailedScreen() {
  // Undoes the failure so that play can go on: time, input and each vehicle's movement are
  // released. The outcome must return to Playing, or the level could then be neither completed nor
  // failed again.
  world().clock().SetTimeScale(1.0f);
  Vehicle::canTakeInput = true;
  for (Vehicle* v : world().FindObjectsOfType<Vehicle>()) v->movementRestriction = false;
  outcome = LevelOutcome::Playing;
  failReason = FailReason::None;
  engine::GameObject* panel = levelFailPanel;
  world().tweens().DelayedCall(0.2f, [panel] { Show(panel, false); }).SetTarget(this);
}

void UIManager::ReviveBtn() {
  if (GamePlayManager* g = GamePlayManager::Instance) g->Revive();
}

void UIManager::SkipLevelAd() {
  // The level is skipped from the ad's completion callback, so pressing the button changes no
  // progress by itself.
  AddsCalling::ShowRewardedVideoAd(Placeholders::SkipLevel, "SkipLevel", [this] { SkipLevel(); }, nullptr);
}

void UIManager::SkipLevel() {
  const int levelNumber = UserData::currentLevelIndex + 1;
  AddsCalling::LogLevelProgression(FM::LevelStatus::LevelSkip, FM::LevelType::Classic, levelNumber - 1,
                                   FM::LevelFailReason::NotApplicable);
  // A skipped level unlocks what completing it would: skipping the level before a power-up's
  // tutorial board must not leave the player on that board without the power-up.
  if (PowerUps* p = PowerUps::instance) {
    // These thresholds mirror the ones in CompleteLevel and have to change together with them;
    // only the argument differs, false here and true there.
    if (levelNumber >= GameConstant::Walkingcharactertut - 1 && p->isPedestrianVanishPowerUnlocked != 1) {
      p->PedestrianVanishPowerUnlocked(false);
    }
    if (levelNumber >= GameConstant::HollowcarUnlockat - 1 && p->isHollowCarPowerUnlocked != 1) {
      p->HollowCarPowerUpUnlocked(false);
    }
  }
  // Goes past NextLevel, so a skip brings no level-complete interstitial, and no reward is
  // credited on the way.
  NextLevelWithAnimation();
}

void UIManager::ShowFailedScreen() { Show(failedScreen, true); }

// --- pause and restart ---------------------------------------------------------------------

void UIManager::PauseButton() {
  // The ad is requested before time is slowed and the panel opens. PausePanelCloseButton restores
  // the normal time scale.
  AddsCalling::ShowInterestitial(Placeholders::Menu, "Pause");
  world().clock().SetTimeScale(engine::Clock::kPausedTimeScale);
  Show(pausePanel, true);
  if (SoundController* s = Sounds()) s->ButtonClickSound();
}

void UIManager::PausePanelCloseButton() {
  Show(pausePanel, false);
  world().clock().SetTimeScale(1.0f);
}

void UIManager::RestartLevel() { world().scenes().LoadScene("GameScene"); }

void UIManager::RestartLevelPausePanel() {
  const int levelNumber = LoadedLevelNumber();
  // Leaving through the pause panel is logged as a failed level, which RestartLevel does not do.
  // The per-board failure count is left alone, so restarting does not bring the skip offer closer.
  AddsCalling::LogLevelProgression(FM::LevelStatus::LevelFailed, TypeOfLevel(levelNumber), levelNumber,
                                   FM::LevelFailReason::OutOfTime);
  world().scenes().LoadScene("GameScene");
}

// --- coins ---------------------------------------------------------------------------------

void UIManager::AddCash(int amount) {
  // The old total has to be read before the addition, as it is where the counter starts: 100 coins
  // plus 25 runs from 100 to 125. Without a counter the final total is written straight away.
  currentValue = UserData::coins;
  UserData::coins += amount;
  StoreCoins();
  endValue = UserData::coins;
  if (counter) {
    counter->Run(currentValue, endValue);
    return;
  }
  if (successCoinsBarText) {
    successCoinsBarText->SetText(std::to_string(endValue));
  }
}

void UIManager::UpdateCashText() {
  if (successCoinsBarText) successCoinsBarText->SetText(std::to_string(UserData::coins));
  if (cashText) cashText->SetText(std::to_string(UserData::coins));
}

void UIManager::AddCoins() {
  // The added coin reaches the preferences with the next StoreCoins, for example the one at the
  // start of NextLevel.
  ++UserData::coins;
  if (successCoinsBarText) successCoinsBarText->SetText(std::to_string(UserData::coins));
}

void UIManager::OpenShop() { Show(Shop_, true); }

void UIManager::OnCloned(const engine::CloneMap& map) {
  // The lists hold the addresses of the fields so that Remap can change the fields themselves. A
  // new scene reference in the class needs an entry in the list of its type.
  for (engine::Text** t : {&levelNumberText, &movesCountText, &cashText, &successCoinsBarText, &hollowtext, &chartext,
                           &initialRewardCash, &rewardCash, &levelfailReviveAdTxt}) {
    map.Remap(*t);
  }
  for (engine::GameObject** o :
       {&levelNumberImage, &InitiallevelCompletePanel, &levelCompletePanel, &RewardBar_, &confettiParitcle,
        &levelFailPanel, &levelFailOutOfMoves, &levelFailPedestrianHit, &failedScreen, &pausePanel, &Shop_,
        &removeAdsPanel, &RoomTutorialDialog, &walkingPeopleFUT, &DoubleRoadFUT, &LeaderBoardFUT, &BossLevelFUT}) {
    map.Remap(*o);
  }
  for (engine::Button** b : {&initialContinueButton, &GetReward2xButton, &NoThanksButton, &levelFailReviveAdBtn}) {
    map.Remap(*b);
  }
  map.Remap(movingCash);
  map.Remap(counter);
}

}  // namespace game
