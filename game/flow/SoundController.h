#pragma once
// Knows every effect clip of the game with its volume and plays them through the audio manager
// (which stays silent while its global play switch is off), and holds the settings panel's three
// switches: vibration and music (stored under "Vibration" and "Music", 1 = on) and sound (the
// audio manager's play switch, which lasts for the run only). One per scene; each re-applies the
// stored choices when it starts.

#include <cstdint>

#include "engine/core/Component.h"

namespace engine {
class AudioSource;
class GameObject;
}  // namespace engine

namespace game {

class SoundController : public engine::Component {
 public:
  static inline SoundController* instance = nullptr;  // the first one that woke

  int32_t vibration = 1;  // 1 = on
  engine::GameObject* vibrationOFF = nullptr;
  int32_t sound = 1;  // not used: the audio manager's switch is the sound switch
  engine::GameObject* soundOFF = nullptr;
  int32_t music = 1;  // 1 = on
  engine::GameObject* musicOFF = nullptr;
  engine::AudioSource* BgMusicAudioSource = nullptr;

  // The settings buttons.
  void setVibration();
  void setSound();
  void setMusic();
  void UpdateVibrationImage();
  void UpdateSoundImage();
  void UpdateMusicImage();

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
  void Start() override;
};

}  // namespace game
