#pragma once
// The level screen's power-ups: the Hollow Car (the next tapped vehicle loses its collider and
// drives through everything) and Pedestrian Vanish, their stocks and unlocked flags. Other screens
// (main menu, daily rewards, shop) change the stored stocks while a level screen may be open, so
// every change of a stock reads the store, changes that value and writes it back: a count held
// here is never written over a newer stored one.

#include <string>

#include "engine/core/CloneMap.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace game {

class PowerUps : public engine::Component {
 public:
  static inline PowerUps* instance = nullptr;  // the first one created

  static inline const std::string kHollowCarPowerUnlocked = "HollowCarPowerUnlocked";
  static inline const std::string kPedestrianVanishPowerUnlocked = "PedestrianVanishPowerUnlocked";
  static inline const std::string kHollowCarPowerCount = "HollowCarPowerCount";
  static inline const std::string kPedestrianVanishPowerCount = "PedestrianVanishPowerCount";
  static inline const std::string kHollowCarDuration = "HollowCarDuration";
  static inline const std::string kPedestrianVanishDuration = "PedestrianVanishDuration";

  // --- scene values (the store's values replace them at start when present) ---
  int HollowUnlockingLevel = 0;    // GameConstant::HollowcarUnlockat when created
  int powerUpsUnlockingLevel = 0;  // GameConstant::Walkingcharactertut when created
  int isHollowCarPowerUnlocked = 0;
  int isPedestrianVanishPowerUnlocked = 0;
  int hollowCarPowerCount = 0;
  int pedestrianVanishPowerCount = 0;
  int hollowCarDuration = 0;
  int pedestrianVanishDuration = 0;
  int initialHollowCarPowerCount = 1;
  int initialPedestrianVanishPowerCount = 1;

  bool hollowCarActivate = false;              // armed: the next accepted tap's vehicle goes hollow
  engine::GameObject* hollowCarFTU = nullptr;  // hint shown while armed
  bool hollowCarPowerUpButtonInteractable = true;

  // The Hollow Car button: nothing while locked; with stock, the first use finishes its tutorial
  // and the power is used; without, a rewarded ad may earn one use.
  void HollowCarPowerOnAd();
  // Spends one use and arms the Hollow Car until the next accepted vehicle tap.
  void HollowCarPower();
  void HowllowCarPowerOnAdSuccess();
  void HollowCarPowerUpUnlocked(bool setPanelActive);
  void PedestrianVanishPowerUnlocked(bool setPanelActive);
  void HollowCarPowerUpIncrease(int n);
  void PedestrianVanishPowerUpIncrease(int n);
  void UpdatePowerUpValues(int pedestrianVanishPowerUp, int hollowCarPowerUp);
  void HollowCarPowerUpTimerIncrease(int n);
  void PedestrianVanishPowerUpTimerIncrease(int n);
  // Reloads both stocks from the store (the held counts as defaults).
  void GettingPowerUpsCount();

  ~PowerUps() override;

 protected:
  void Awake() override;
  void Start() override;
  void OnCloned(const engine::CloneMap& map) override { map.Remap(hollowCarFTU); }

 private:
  // Stored value of `key` (the held value as default) plus `delta`, written back; returns it.
  static int AddToStored(const std::string& key, int held, int delta);
};

}  // namespace game
