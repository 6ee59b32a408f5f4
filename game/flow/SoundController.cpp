/*
 * Maps each named game event to a clip and a volume, and keeps the vibration, music and sound
 * switches in step with their "off" images. The effect methods all go through Effect, which hands
 * the clip to the audio manager. Start loads the two stored choices before it refreshes the
 * images; after that each settings button flips its value, updates the image and, for vibration
 * and music, stores the result.
 */
#include "game/flow/SoundController.h"

#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/flow/Vibration.h"

namespace game {
namespace {
void Effect(const char* clip, float volume, float startOffset = 0.0f, int mixerGroup = 0) {
  engine::AudioManager::Play(clip, volume, 1.0f, 128, false, startOffset, mixerGroup);
}
}  // namespace

// Each clip name passed to Effect below has an entry in this table, spelled the same way. A new
// effect needs both its method and its entry here.
void SoundController::RegisterClips() {
  struct Clip {
    const char* name;
    double seconds;
  };
  static constexpr Clip kClips[] = {
      {"ui_click", 0.08},        {"Vehicle Action -_2_1", 0.6}, {"columnunlock", 0.5}, {"car drive away", 1.2},
      {"Packs Shuffling", 12.0}, {"MaleHurt", 0.5},             {"Panel Pop", 0.25},   {"finish", 1.5},
      {"Trumpets 2", 2.0},       {"LevelFailSound", 1.2},       {"UnlockPowerup", 1.0}, {"PowerUpsUnlocking", 1.0},
      {"Time Freeze", 1.0},      {"Magnet PowerUp", 0.8},       {"CashScattering", 0.8}, {"CashPick", 0.2},
      {"NewSingleSound", 0.2},
  };
  for (const Clip& c : kClips) engine::AudioClips::Register(c.name, c.seconds);
}

namespace {
void Show(engine::GameObject* object, bool shown) {
  if (object) object->SetActive(shown);
}
}  // namespace

void SoundController::Start() {
  // A player with nothing stored yet starts with vibration and music on.
  vibration = engine::PlayerPrefs::GetInt("Vibration", 1);
  music = engine::PlayerPrefs::GetInt("Music", 1);
  UpdateVibrationImage();
  UpdateSoundImage();
  UpdateMusicImage();
}

void SoundController::UpdateVibrationImage() { Show(vibrationOFF, vibration != 1); }

void SoundController::UpdateSoundImage() { Show(soundOFF, !engine::AudioManager::IsPlaySound()); }

void SoundController::UpdateMusicImage() {
  const bool on = music == 1;
  // The music is muted rather than stopped, so switching it on again only lifts the mute.
  if (BgMusicAudioSource) BgMusicAudioSource->mute = !on;
  Show(musicOFF, !on);
}

void SoundController::setVibration() {
  // Only 1 counts as on, so a stored value other than 0 or 1 becomes 1 at the first press.
  vibration = vibration == 1 ? 0 : 1;
  Show(vibrationOFF, vibration == 0);
  // A short buzz on every press, off included: the player feels which way it went.
  Vibration::Vibrate(50);
  engine::PlayerPrefs::SetInt("Vibration", vibration);
}

void SoundController::setSound() {
  engine::AudioManager::SetPlaySound(!engine::AudioManager::IsPlaySound());
  UpdateSoundImage();
}

void SoundController::setMusic() {
  music = music == 1 ? 0 : 1;
  UpdateMusicImage();
  engine::PlayerPrefs::SetInt("Music", music);
}

// The one effect sent to mixer group 1; the others use the default group 0.
void SoundController::ButtonClickSound() { Effect("ui_click", 1.0f, 0.0f, 1); }
void SoundController::VehicleHitSound() { Effect("Vehicle Action -_2_1", 0.1f); }
void SoundController::CashGamePlaySound() { Effect("columnunlock", 0.25f); }
void SoundController::CarDriveAway() { Effect("car drive away", 0.5f); }
// A longer delayTime starts the clip earlier: 3 gives a start offset of 7 in a clip registered as
// 12 s long. Keep delayTime between 0 and 10 so that the offset does not go negative.
void SoundController::PacksShufflingSound(float delayTime) { Effect("Packs Shuffling", 0.3f, 10.0f - delayTime); }
void SoundController::MaleHurtound() { Effect("MaleHurt", 0.5f); }
void SoundController::PanelPopUpSound() { Effect("Panel Pop", 1.0f); }
void SoundController::LevelSuccessSound() { Effect("finish", 0.35f); }
void SoundController::LevelCompleteSound() { Effect("Trumpets 2", 0.5f); }
void SoundController::LevelFailedSound() { Effect("LevelFailSound", 0.5f); }
void SoundController::TrumpetsSound() { Effect("Trumpets 2", 0.5f); }
void SoundController::PowerUpsUnlockingSound() { Effect("UnlockPowerup", 0.5f); }
void SoundController::PowerUpsUnlockingReachedSound() { Effect("PowerUpsUnlocking", 0.5f); }
void SoundController::TimeFreezePowerUpSound() { Effect("Time Freeze", 0.5f); }
void SoundController::MagnetPowerUpSound() { Effect("Magnet PowerUp", 0.25f); }
void SoundController::CashScatteringSound() { Effect("CashScattering", 0.25f); }
void SoundController::CashPickSound() { Effect("CashPick", 0.5f); }
void SoundController::CoinPickSound() { Effect("NewSingleSound", 0.5f); }

}  // namespace game
