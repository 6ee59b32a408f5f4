#pragma once
// Knows every effect clip of the game with its volume and plays them through the audio manager
// (which stays silent while its global play switch is off). One per scene.

#include "engine/core/Component.h"

namespace game {

class SoundController : public engine::Component {
 public:
  static inline SoundController* instance = nullptr;  // the first one that woke

  void ButtonClickSound();
  void VehicleHitSound();
  void CashGamePlaySound();
  void CarDriveAway();
  void PacksShufflingSound(float delayTime);
  void MaleHurtound();
  void PanelPopUpSound();
  void LevelSuccessSound();
  void LevelCompleteSound();
  void LevelFailedSound();
  void TrumpetsSound();
  void PowerUpsUnlockingSound();
  void PowerUpsUnlockingReachedSound();
  void TimeFreezePowerUpSound();
  void MagnetPowerUpSound();
  void CashScatteringSound();
  void CashPickSound();
  void CoinPickSound();

  // Registers every clip the game plays, with its length, so sources know when they end.
  static void RegisterClips();

  ~SoundController() override {
    if (instance == this) instance = nullptr;
  }

 protected:
  void Awake() override {
    if (!instance) instance = this;
  }
};

}  // namespace game
