#pragma once
// The level screen's power-ups: the Hollow Car (the next tapped vehicle loses its collider and
// drives through everything) and Pedestrian Vanish (the board's pedestrians are gone for a while,
// shown by a fill draining over its button), their stocks, unlocked flags, buttons and the first
// use of each that finishes its tutorial.
//
// Other screens (main menu, daily rewards, shop) change the stored stocks while a level screen may
// be open, so every change of a stock reads the store, changes that value and writes it back: a
// count held here is never written over a newer stored one.
//
// A tutorial board whose power-up is still locked unlocks it with its starting stock, exactly as
// completing the level before it would: a player who skipped that level would otherwise meet the
// tutorial with nothing to use, and with no ad to earn a use offline, be stuck on it.
//
// The hint is a third power-up of the same make: a stock in the store, an ad offer when it is
// empty, a lock until level kHintUnlockLevel. A use marks one vehicle whose send keeps the board
// clearable (LevelHint) with a pulse on the board (HintPulse). It unlocks when the player first
// reaches its level, however they got there (completed, skipped, or a later level replayed), so
// nothing in the level flow has to know about it. A press that finds no vehicle to show says so
// and costs nothing: neither a use nor an ad.

#include <memory>
#include <string>

#include "engine/core/CloneMap.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/hint/HintPulse.h"
#include "quillora/FirebaseManager.h"

namespace game {

class LevelHint;

class PowerUps : public engine::Component {
 public:
  static inline PowerUps* instance = nullptr;  // the first one created

  static inline const std::string kHollowCarPowerUnlocked = "HollowCarPowerUnlocked";
  static inline const std::string kPedestrianVanishPowerUnlocked = "PedestrianVanishPowerUnlocked";
  static inline const std::string kHollowCarPowerCount = "HollowCarPowerCount";
  static inline const std::string kPedestrianVanishPowerCount = "PedestrianVanishPowerCount";
  static inline const std::string kHollowCarDuration = "HollowCarDuration";
  static inline const std::string kPedestrianVanishDuration = "PedestrianVanishDuration";
  static inline const std::string kHintPowerUnlocked = "HintPowerUnlocked";
  static inline const std::string kHintPowerCount = "HintPowerCount";

  // After the two power-ups' tutorials (15, 17) and the double roads (19): the first board on
  // which the player has met everything the hint reasons about.
  static constexpr int kHintUnlockLevel = 20;
  // How a use of the hint is reported ("PowerUpUsed"): its slot among the standard names and the
  // game's own name for it.
  static constexpr quillora::FirebaseManager::PowerUpNames kHintStandardName =
      quillora::FirebaseManager::PowerUpNames::PowerUp3;
  static inline const std::string kHintPowerName = "Hint";
  // Shown for this long (real time) when a press finds no vehicle that can go.
  static constexpr double kHintNoticeSeconds = 1.5;

  // --- scene values (the store's values replace them at start when present) ---
  int HollowUnlockingLevel = 0;    // GameConstant::HollowcarUnlockat when created
  int powerUpsUnlockingLevel = 0;  // GameConstant::Walkingcharactertut when created
  int isHollowCarPowerUnlocked = 0;
  int isPedestrianVanishPowerUnlocked = 0;
  int hollowCarPowerCount = 0;
  int pedestrianVanishPowerCount = 0;
  int hollowCarDuration = 0;         // stored, never used: one use is one vehicle
  int pedestrianVanishDuration = 0;  // seconds; 0 or less ends the vanish at once
  int initialHollowCarPowerCount = 1;
  int initialPedestrianVanishPowerCount = 1;
  int hintUnlockingLevel = kHintUnlockLevel;
  int isHintPowerUnlocked = 0;
  int hintPowerCount = 0;
  int initialHintPowerCount = 1;

  bool hollowCarActivate = false;  // armed: the next accepted tap's vehicle goes hollow

  // --- scene references (any may be null: what is missing is not shown) ---
  engine::GameObject* hollowCarFTU = nullptr;  // hint shown while armed
  engine::Text* hollowCarPowerCountText = nullptr;
  engine::GameObject* hollowCarPowerCountPanel = nullptr;
  engine::GameObject* adImageHollowCarPowerUp = nullptr;
  engine::Button* hollowCarPowerUpButton = nullptr;
  engine::GameObject* LockedHollowCarPowerUp = nullptr;
  engine::Image* hollowCarFillImage = nullptr;
  engine::Text* pedestrianVanishPowerCountText = nullptr;
  engine::GameObject* pedestrianVanishPowerCountPanel = nullptr;
  engine::GameObject* adImagePedestrianVanishPowerUp = nullptr;
  engine::Button* pedestrianVanishPowerUpButton = nullptr;
  engine::GameObject* LockedPedestrianVanishPowerUp = nullptr;
  engine::Image* pedestrianVanishFillImage = nullptr;
  engine::GameObject* carTutorial = nullptr;         // the Hollow Car tutorial's banner
  engine::GameObject* pedestrianTutorial = nullptr;  // the Pedestrian Vanish tutorial's banner
  engine::GameObject* BG = nullptr;                  // the tutorial backdrop
  engine::GameObject* carHand = nullptr;             // points at the Hollow Car button
  engine::GameObject* pedestrianHand = nullptr;      // points at the Pedestrian Vanish button
  engine::Text* hintPowerCountText = nullptr;
  engine::GameObject* hintPowerCountPanel = nullptr;
  engine::GameObject* adImageHintPowerUp = nullptr;
  engine::Button* hintPowerUpButton = nullptr;
  engine::GameObject* LockedHintPowerUp = nullptr;
  engine::GameObject* hintNotice = nullptr;  // "no vehicle can go", for a moment

  // The Hollow Car button: nothing while locked; with stock, the first use finishes its tutorial
  // and the power is used; without, a rewarded ad may earn one use (not spent by itself).
  void HollowCarPowerOnAd();
  // Spends one use and arms the Hollow Car until the next accepted vehicle tap.
  void HollowCarPower();
  void HowllowCarPowerOnAdSuccess();
  // The Pedestrian Vanish button, as the Hollow Car's.
  void PedestrianVanishingPowerOnAd();
  // Spends one use and clears the board's pedestrians for `pedestrianVanishDuration` seconds; a
  // board with no pedestrian out costs nothing.
  void PedestrianVanishPower();
  void PedestrianVanishingPowerOnAdSuccess();
  // The hint button: nothing while locked; with no vehicle to show, the notice and nothing else;
  // with stock, the hint; without, a rewarded ad whose reward is the use, spent on the hint at once.
  void HintPowerOnAd();
  // Marks the vehicle to send and spends one use; false (the notice shown, nothing spent) when no
  // vehicle can go.
  bool HintPower();
  void HintPowerOnAdSuccess();
  // The hint on the board while it shows, else null.
  HintPulse* ShownHint() const { return hintPulse_.Get(); }

  void HollowCarPowerUpUnlocked(bool setPanelActive);
  void PedestrianVanishPowerUnlocked(bool setPanelActive);
  void HintPowerUnlocked(bool setPanelActive);
  void HollowCarPowerUpIncrease(int n);
  void PedestrianVanishPowerUpIncrease(int n);
  void HintPowerUpIncrease(int n);
  void UpdatePowerUpValues(int pedestrianVanishPowerUp, int hollowCarPowerUp);
  void HollowCarPowerUpTimerIncrease(int n);
  void PedestrianVanishPowerUpTimerIncrease(int n);

  // --- displays ---
  void OnInitialized();
  void PowerUpUnlockedChecking();
  // Reloads the stocks from the store (the held counts as defaults) and shows them.
  void GettingPowerUpsCount();
  void UpdatePowerUpCountsText();
  void UpdatePowerUpsAdImage();
  // The tutorial backdrop and the hand of this level's power-up tutorial.
  void ActivateTutorialHand(bool Active);

  ~PowerUps() override;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnCloned(const engine::CloneMap& map) override;

 private:
  // Stored value of `key` (the held value as default) plus `delta`, written back; returns it.
  static int AddToStored(const std::string& key, int held, int delta);
  // A rewarded use earned after this screen is gone still counts: it goes to the store.
  static void CreditEarnedUse(const std::string& key, void (PowerUps::*onScreen)());
  // The first use of a power-up on a board whose tutorial waits for it.
  void FinishTutorial(const std::string& flagKey, const char* powerUp);
  void FinishPedestrianVanish();
  // The worked-out board of the level on screen (made once it is placed, while the hint is
  // unlocked); null when no board is placed or its file cannot be read.
  const LevelHint* PlacedBoardHint();
  // Says, on screen and on the console, that no vehicle can go.
  void ShowHintNotice();

  std::shared_ptr<const LevelHint> levelHint_;
  engine::ObjectRef<engine::GameObject> levelHintBoard_;  // the board levelHint_ was made for
  engine::ObjectRef<HintPulse> hintPulse_;
  bool hintShowing_ = false;  // the button waits for the pulse to end
  engine::RoutineHandle hintNoticeRoutine_;
};

}  // namespace game
