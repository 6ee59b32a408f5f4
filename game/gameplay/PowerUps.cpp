#include "game/gameplay/PowerUps.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/ads/AddsCalling.h"
#include "game/gameplay/GameConstant.h"
#include "game/gameplay/GamePlayManager.h"
#include "game/gameplay/LevelController.h"
#include "game/gameplay/UserData.h"
#include "game/gameplay/Vehicle.h"
#include "game/hint/LevelHint.h"
#include "game/tutorial/EventListener.h"
#include "quillora/Quillora.h"

namespace game {

using engine::PlayerPrefs;

namespace {

void Show(engine::GameObject* o, bool active) {
  if (o) o->SetActive(active);
}

void SetInteractable(engine::Button* button, bool interactable) {
  if (button) button->interactable = interactable;
}

int LevelNumber() { return UserData::currentLevelIndex + 1; }

// The vehicle of the level on screen named `name`, while it is there.
Vehicle* VehicleNamed(const std::string& name) {
  const GamePlayManager* gpm = GamePlayManager::Instance;
  if (!gpm || !gpm->vehicles) return nullptr;
  engine::GameObject* o = gpm->vehicles->gameObject().FindChild(name);
  return o && !o->IsDestroyed() ? o->GetComponent<Vehicle>() : nullptr;
}

}  // namespace

PowerUps::~PowerUps() {
  if (instance == this) instance = nullptr;
}

void PowerUps::Awake() {
  HollowUnlockingLevel = GameConstant::HollowcarUnlockat;
  powerUpsUnlockingLevel = GameConstant::Walkingcharactertut;
  // Registered as it wakes rather than as it starts: a vehicle tapped in the scene's first frame
  // already finds it.
  if (!instance) instance = this;
}

void PowerUps::OnCloned(const engine::CloneMap& map) {
  for (engine::GameObject** o :
       {&hollowCarFTU, &hollowCarPowerCountPanel, &adImageHollowCarPowerUp, &LockedHollowCarPowerUp,
        &pedestrianVanishPowerCountPanel, &adImagePedestrianVanishPowerUp, &LockedPedestrianVanishPowerUp, &carTutorial,
        &pedestrianTutorial, &BG, &carHand, &pedestrianHand, &hintPowerCountPanel, &adImageHintPowerUp,
        &LockedHintPowerUp, &hintNotice}) {
    map.Remap(*o);
  }
  map.Remap(hollowCarPowerCountText);
  map.Remap(pedestrianVanishPowerCountText);
  map.Remap(hollowCarPowerUpButton);
  map.Remap(pedestrianVanishPowerUpButton);
  map.Remap(hollowCarFillImage);
  map.Remap(pedestrianVanishFillImage);
  map.Remap(hintPowerCountText);
  map.Remap(hintPowerUpButton);
  // A copy works its own board out and shows its own hints.
  levelHint_.reset();
  levelHintBoard_.Reset();
  hintPulse_.Reset();
  hintShowing_ = false;
  hintNoticeRoutine_ = {};
}

void PowerUps::Start() {
  OnInitialized();
  engine::LogInfo("HollowcarUnlockat" + std::to_string(HollowUnlockingLevel));
  engine::LogInfo("Check level index" + std::to_string(UserData::currentLevelIndex));
  isHollowCarPowerUnlocked = PlayerPrefs::GetInt(kHollowCarPowerUnlocked, isHollowCarPowerUnlocked);
  isPedestrianVanishPowerUnlocked =
      PlayerPrefs::GetInt(kPedestrianVanishPowerUnlocked, isPedestrianVanishPowerUnlocked);
  hollowCarPowerCount = PlayerPrefs::GetInt(kHollowCarPowerCount, hollowCarPowerCount);
  pedestrianVanishPowerCount = PlayerPrefs::GetInt(kPedestrianVanishPowerCount, pedestrianVanishPowerCount);
  hollowCarDuration = PlayerPrefs::GetInt(kHollowCarDuration, hollowCarDuration);
  pedestrianVanishDuration = PlayerPrefs::GetInt(kPedestrianVanishDuration, pedestrianVanishDuration);
  isHintPowerUnlocked = PlayerPrefs::GetInt(kHintPowerUnlocked, isHintPowerUnlocked);
  hintPowerCount = PlayerPrefs::GetInt(kHintPowerCount, hintPowerCount);

  // A tutorial board: its banner shows, and the displays wait for the banner to end (it calls
  // OnInitialized and ActivateTutorialHand).
  const int n = LevelNumber();
  // Before the tutorial boards' early returns, though none of them is at or past the hint's level:
  // the displays that follow (now or at the end of a banner) show it unlocked.
  if (isHintPowerUnlocked != 1 && n >= hintUnlockingLevel) HintPowerUnlocked(true);
  if (n == HollowUnlockingLevel && PlayerPrefs::GetInt(GameConstant::carTutorial, 0) == 0) {
    Show(carTutorial, true);
    if (isHollowCarPowerUnlocked != 1) HollowCarPowerUpUnlocked(true);
    return;
  }
  if (n == powerUpsUnlockingLevel && PlayerPrefs::GetInt(GameConstant::pedestrianTutorial, 0) == 0) {
    Show(pedestrianTutorial, true);
    if (isPedestrianVanishPowerUnlocked != 1) PedestrianVanishPowerUnlocked(true);
    return;
  }
  OnInitialized();
}

int PowerUps::AddToStored(const std::string& key, int held, int delta) {
  const int value = PlayerPrefs::GetInt(key, held) + delta;
  PlayerPrefs::SetInt(key, value);
  return value;
}

void PowerUps::CreditEarnedUse(const std::string& key, void (PowerUps::*onScreen)()) {
  if (instance) {
    (instance->*onScreen)();
  } else {
    AddToStored(key, 0, 1);
  }
}

// --- displays ------------------------------------------------------------------------------------

void PowerUps::OnInitialized() {
  UpdatePowerUpsAdImage();
  UpdatePowerUpCountsText();
  PowerUpUnlockedChecking();
}

void PowerUps::PowerUpUnlockedChecking() {
  const bool hollow = isHollowCarPowerUnlocked == 1;
  Show(LockedHollowCarPowerUp, !hollow);
  Show(hollowCarPowerCountPanel, hollow);
  const bool pedestrian = isPedestrianVanishPowerUnlocked == 1;
  Show(LockedPedestrianVanishPowerUp, !pedestrian);
  Show(pedestrianVanishPowerCountPanel, pedestrian);
  const bool hint = isHintPowerUnlocked == 1;
  Show(LockedHintPowerUp, !hint);
  Show(hintPowerCountPanel, hint);
  GettingPowerUpsCount();
  UpdatePowerUpsAdImage();
}

void PowerUps::GettingPowerUpsCount() {
  hollowCarPowerCount = PlayerPrefs::GetInt(kHollowCarPowerCount, hollowCarPowerCount);
  pedestrianVanishPowerCount = PlayerPrefs::GetInt(kPedestrianVanishPowerCount, pedestrianVanishPowerCount);
  hintPowerCount = PlayerPrefs::GetInt(kHintPowerCount, hintPowerCount);
  UpdatePowerUpCountsText();
}

void PowerUps::UpdatePowerUpCountsText() {
  if (hollowCarPowerCountText) hollowCarPowerCountText->SetText(std::to_string(hollowCarPowerCount));
  if (pedestrianVanishPowerCountText)
    pedestrianVanishPowerCountText->SetText(std::to_string(pedestrianVanishPowerCount));
  if (hintPowerCountText) hintPowerCountText->SetText(std::to_string(hintPowerCount));
}

void PowerUps::UpdatePowerUpsAdImage() {
  Show(adImageHollowCarPowerUp, isHollowCarPowerUnlocked == 1 && hollowCarPowerCount <= 0);
  Show(adImagePedestrianVanishPowerUp, isPedestrianVanishPowerUnlocked == 1 && pedestrianVanishPowerCount <= 0);
  Show(adImageHintPowerUp, isHintPowerUnlocked == 1 && hintPowerCount <= 0);
}

void PowerUps::ActivateTutorialHand(bool Active) {
  Show(BG, Active);
  const int n = LevelNumber();
  if (n == HollowUnlockingLevel) {
    Show(carHand, Active);
  } else if (n == powerUpsUnlockingLevel) {
    Show(pedestrianHand, Active);
    // The Hollow Car button is blocked while the pedestrian tutorial points at the other one; an
    // armed Hollow Car keeps it blocked until its vehicle is tapped.
    SetInteractable(hollowCarPowerUpButton, !Active && !hollowCarActivate);
  }
}

// --- the two buttons -----------------------------------------------------------------------------

void PowerUps::FinishTutorial(const std::string& flagKey, const char* powerUp) {
  if (PlayerPrefs::GetInt(flagKey, 0) != 0) return;
  ActivateTutorialHand(false);
  // Only the tutorial of this power-up: a board that teaches the other one keeps its step closed
  // (its hand would otherwise point again at a vehicle that may have left).
  if (EventListener* listener = EventListener::instance; listener && listener->OpensFor(powerUp)) {
    listener->ActivateObjects(false);
  }
  PlayerPrefs::SetInt(flagKey, 1);
}

void PowerUps::HollowCarPowerOnAd() {
  if (isHollowCarPowerUnlocked != 1) return;
  GettingPowerUpsCount();  // another screen may have changed the stock since it was read
  if (hollowCarPowerCount > 0) {
    FinishTutorial(GameConstant::carTutorial, EventListener::kHollowCar);
    HollowCarPower();
    return;
  }
  // The reward may arrive after this screen is gone: it looks for the live one then.
  AddsCalling::ShowRewardedVideoAd(
      quillora::Placeholders::Reward, "HowllowCarPowerOnAd",
      [] { CreditEarnedUse(kHollowCarPowerCount, &PowerUps::HowllowCarPowerOnAdSuccess); }, nullptr);
}

void PowerUps::HollowCarPower() {
  hollowCarPowerCount = AddToStored(kHollowCarPowerCount, hollowCarPowerCount, -1);
  Show(hollowCarFTU, true);
  hollowCarActivate = true;
  UpdatePowerUpsAdImage();
  UpdatePowerUpCountsText();
  SetInteractable(hollowCarPowerUpButton, false);
}

void PowerUps::HowllowCarPowerOnAdSuccess() { HollowCarPowerUpIncrease(1); }

void PowerUps::PedestrianVanishingPowerOnAd() {
  if (isPedestrianVanishPowerUnlocked != 1) return;
  GettingPowerUpsCount();
  if (pedestrianVanishPowerCount > 0) {
    FinishTutorial(GameConstant::pedestrianTutorial, EventListener::kPedestrianVanish);
    PedestrianVanishPower();
    return;
  }
  AddsCalling::ShowRewardedVideoAd(
      quillora::Placeholders::Reward, "PedestrianVanishingPowerOnAd",
      [] { CreditEarnedUse(kPedestrianVanishPowerCount, &PowerUps::PedestrianVanishingPowerOnAdSuccess); }, nullptr);
}

void PowerUps::PedestrianVanishPower() {
  GamePlayManager* gpm = GamePlayManager::Instance;
  if (!gpm) return;
  gpm->DropGone();
  // Pedestrians of a board on which nobody walks are inactive already: vanishing them would cost
  // a use for nothing, and its end would bring them out onto a board where they do not walk.
  if (std::none_of(gpm->walkingPeople.begin(), gpm->walkingPeople.end(),
                   [](const engine::GameObject* p) { return p->ActiveSelf(); })) {
    return;
  }
  pedestrianVanishPowerCount = AddToStored(kPedestrianVanishPowerCount, pedestrianVanishPowerCount, -1);
  gpm->PedestrianVanishActicvate();
  SetInteractable(pedestrianVanishPowerUpButton, false);
  UpdatePowerUpsAdImage();
  UpdatePowerUpCountsText();

  // The fill drains over the button on game time; a duration of 0 or less ends it at once.
  auto fill = [](PowerUps* self) -> engine::Routine {
    engine::Image* image = self->pedestrianVanishFillImage;
    if (image) image->gameObject().SetActive(true);
    const double d = self->pedestrianVanishDuration;
    double elapsed = 0.0;
    while (elapsed < d) {
      if (image) image->fillAmount = 1.0f - static_cast<float>(std::clamp(elapsed / d, 0.0, 1.0));
      elapsed += self->world().clock().DeltaTime();
      co_await engine::NextFrame();
    }
    self->FinishPedestrianVanish();
  };
  StartRoutine(fill(this));
}

void PowerUps::FinishPedestrianVanish() {
  if (pedestrianVanishFillImage) {
    pedestrianVanishFillImage->fillAmount = 0.0f;
    pedestrianVanishFillImage->gameObject().SetActive(false);
  }
  if (GamePlayManager* gpm = GamePlayManager::Instance) gpm->PedestrianVanishDeActicvate();
  SetInteractable(pedestrianVanishPowerUpButton, true);
}

void PowerUps::PedestrianVanishingPowerOnAdSuccess() { PedestrianVanishPowerUpIncrease(1); }

// --- the hint ------------------------------------------------------------------------------------

const LevelHint* PowerUps::PlacedBoardHint() {
  engine::GameObject* board = LevelController::Instance ? LevelController::Instance->currentLevel : nullptr;
  if (!board) return nullptr;
  // Once per board: a board whose file cannot be read has no hint, and is not read again.
  if (levelHintBoard_.Get() != board) {
    std::string error;
    levelHint_ = LevelHint::ForPlacedBoard(&error);
    levelHintBoard_ = engine::ObjectRef<engine::GameObject>(board);
    if (!levelHint_) engine::LogWarning("Hint: " + error);
  }
  return levelHint_.get();
}

void PowerUps::ShowHintNotice() {
  engine::LogInfo("Hint: no vehicle can go");
  if (!hintNotice) return;
  hintNotice->SetActive(true);
  // A second press while it shows keeps it up for the full time from then.
  if (hintNoticeRoutine_.Valid()) StopRoutine(hintNoticeRoutine_);
  auto hide = [](engine::GameObject* notice) -> engine::Routine {
    co_await engine::WaitSecondsRealtime(kHintNoticeSeconds);
    notice->SetActive(false);
  };
  hintNoticeRoutine_ = StartRoutine(hide(hintNotice));
}

void PowerUps::HintPowerOnAd() {
  if (isHintPowerUnlocked != 1) return;
  GettingPowerUpsCount();
  if (hintPowerCount > 0) {
    HintPower();
    return;
  }
  // No ad for a hint that has nothing to show.
  const LevelHint* hint = PlacedBoardHint();
  const GamePlayManager* gpm = GamePlayManager::Instance;
  if (!hint || !gpm ||
      hint->Choose(LevelHint::Snapshot(*gpm), GamePlayManager::movingVehicleWillCollide).source ==
          LevelHint::Source::None) {
    ShowHintNotice();
    return;
  }
  AddsCalling::ShowRewardedVideoAd(quillora::Placeholders::Reward, "HintPowerOnAd",
                                   [] { CreditEarnedUse(kHintPowerCount, &PowerUps::HintPowerOnAdSuccess); }, nullptr);
}

bool PowerUps::HintPower() {
  const LevelHint* hint = PlacedBoardHint();
  const GamePlayManager* gpm = GamePlayManager::Instance;
  LevelHint::Pick pick;
  if (hint && gpm) pick = hint->Choose(LevelHint::Snapshot(*gpm), GamePlayManager::movingVehicleWillCollide);
  Vehicle* vehicle = pick.source == LevelHint::Source::None ? nullptr : VehicleNamed(pick.vehicle);
  engine::GameObject* board = LevelController::Instance ? LevelController::Instance->currentLevel : nullptr;
  if (!vehicle || !board) {
    ShowHintNotice();
    return false;
  }
  hintPowerCount = AddToStored(kHintPowerCount, hintPowerCount, -1);
  if (HintPulse* old = hintPulse_.Get()) world().Destroy(old->gameObject());
  hintPulse_ = engine::ObjectRef<HintPulse>(&HintPulse::Show(*board, *vehicle));
  hintShowing_ = true;
  SetInteractable(hintPowerUpButton, false);  // one use per mark: a second press would show it again
  UpdatePowerUpsAdImage();
  UpdatePowerUpCountsText();
  engine::LogInfo("Hint: " + pick.vehicle +
                  (pick.source == LevelHint::Source::FreeNow ? " (free now; no order clears the board any more)" : ""));
  if (quillora::Quillora* sdk = quillora::Quillora::Instance()) sdk->logPowerUpUsage(kHintStandardName, kHintPowerName);
  return true;
}

void PowerUps::HintPowerOnAdSuccess() {
  HintPowerUpIncrease(1);
  // The reward was the hint: it is shown (and the earned use spent) now, or, when the board has
  // changed under the ad so that nothing can go, the use stays in stock.
  HintPower();
}

void PowerUps::Update() {
  // The board is worked out (a few milliseconds on the largest) in the frame after it is placed,
  // while its intro plays, rather than in the frame the player presses the hint.
  if (isHintPowerUnlocked == 1) PlacedBoardHint();
  if (hintShowing_ && !hintPulse_.Get()) {
    hintShowing_ = false;
    SetInteractable(hintPowerUpButton, true);
  }
}

// --- unlocks and rewards -------------------------------------------------------------------------

void PowerUps::HollowCarPowerUpUnlocked(bool setPanelActive) {
  engine::LogInfo("This Function Run 3");
  PlayerPrefs::SetInt(kHollowCarPowerUnlocked, 1);
  isHollowCarPowerUnlocked = PlayerPrefs::GetInt(kHollowCarPowerUnlocked, isHollowCarPowerUnlocked);
  Show(hollowCarPowerCountPanel, setPanelActive);
  hollowCarPowerCount = AddToStored(kHollowCarPowerCount, hollowCarPowerCount, initialHollowCarPowerCount);
}

void PowerUps::PedestrianVanishPowerUnlocked(bool setPanelActive) {
  engine::LogInfo("This Function Run 5");
  PlayerPrefs::SetInt(kPedestrianVanishPowerUnlocked, 1);
  isPedestrianVanishPowerUnlocked =
      PlayerPrefs::GetInt(kPedestrianVanishPowerUnlocked, isPedestrianVanishPowerUnlocked);
  Show(pedestrianVanishPowerCountPanel, setPanelActive);
  pedestrianVanishPowerCount =
      AddToStored(kPedestrianVanishPowerCount, pedestrianVanishPowerCount, initialPedestrianVanishPowerCount);
}

void PowerUps::HintPowerUnlocked(bool setPanelActive) {
  PlayerPrefs::SetInt(kHintPowerUnlocked, 1);
  isHintPowerUnlocked = PlayerPrefs::GetInt(kHintPowerUnlocked, isHintPowerUnlocked);
  Show(hintPowerCountPanel, setPanelActive);
  hintPowerCount = AddToStored(kHintPowerCount, hintPowerCount, initialHintPowerCount);
}

void PowerUps::HintPowerUpIncrease(int n) {
  hintPowerCount = AddToStored(kHintPowerCount, hintPowerCount, n);
  UpdatePowerUpsAdImage();
  UpdatePowerUpCountsText();
}

void PowerUps::HollowCarPowerUpIncrease(int n) {
  hollowCarPowerCount = AddToStored(kHollowCarPowerCount, hollowCarPowerCount, n);
  UpdatePowerUpsAdImage();
  UpdatePowerUpCountsText();
}

void PowerUps::PedestrianVanishPowerUpIncrease(int n) {
  pedestrianVanishPowerCount = AddToStored(kPedestrianVanishPowerCount, pedestrianVanishPowerCount, n);
  UpdatePowerUpsAdImage();
  UpdatePowerUpCountsText();
}

void PowerUps::UpdatePowerUpValues(int pedestrianVanishPowerUp, int hollowCarPowerUp) {
  pedestrianVanishPowerCount =
      AddToStored(kPedestrianVanishPowerCount, pedestrianVanishPowerCount, pedestrianVanishPowerUp);
  hollowCarPowerCount = AddToStored(kHollowCarPowerCount, hollowCarPowerCount, hollowCarPowerUp);
  UpdatePowerUpCountsText();
}

void PowerUps::HollowCarPowerUpTimerIncrease(int n) {
  hollowCarDuration = AddToStored(kHollowCarDuration, hollowCarDuration, n);
}

void PowerUps::PedestrianVanishPowerUpTimerIncrease(int n) {
  pedestrianVanishDuration = AddToStored(kPedestrianVanishDuration, pedestrianVanishDuration, n);
}

}  // namespace game
