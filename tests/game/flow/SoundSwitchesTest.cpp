// The settings panel's switches: vibration and music survive restarts, sound lasts for the run;
// each level scene's controller re-applies the stored choices; the vibrator's pulse and patterns.

#include <gtest/gtest.h>

#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioLog.h"
#include "engine/audio/AudioManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/effects/EffectsClock.h"
#include "engine/effects/Haptics.h"
#include "engine/prefs/MemoryPrefs.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/flow/SoundController.h"
#include "game/flow/SoundManager.h"
#include "game/flow/Vibration.h"
#include "game/gameplay/UserData.h"

namespace game {
namespace {

// Works the settings switches the way the panel's buttons would and checks the store, the "off"
// images and the recorded sounds and vibrations. The store belongs to the test and the world can
// be replaced, which is how a scene change is imitated while stored choices live on. Audio,
// haptics and their clock are static, so they are reset around every test. A controller reads the
// choices on the first frame after it is made; its fields must be filled in before that frame.
class SoundSwitches : public ::testing::Test {
 protected:
  SoundSwitches() {
    engine::PlayerPrefs::Use(&store);
    // The effects stamp their events with this clock, so it has to be pointed at whichever world
    // is current.
    engine::EffectsClock::Use(&world->clock());
    engine::AudioManager::SetPlaySound(true);
    engine::Haptics::Clear();
    engine::AudioLog::Clear();
    SoundController::RegisterClips();
    UserData::ResetToDefaults();
  }
  ~SoundSwitches() override {
    // The world goes first, so its components can still reach the store and the clock while they
    // are destroyed. After that the static pointers are cleared, because they would otherwise
    // outlive what they point to.
    world.reset();
    engine::EffectsClock::Use(nullptr);
    engine::PlayerPrefs::Use(nullptr);
    engine::AudioManager::SetPlaySound(true);
  }

  // A level scene's controller with its three "off" images and a music source, started.
  SoundController& Controller() {
    engine::GameObject& root = world->CreateObject("SoundController");
    SoundController& c = root.AddComponent<SoundController>();
    c.vibrationOFF = &root.AddChild("VibrationOff");
    c.soundOFF = &root.AddChild("SoundOff");
    c.musicOFF = &root.AddChild("MusicOff");
    c.BgMusicAudioSource = &root.AddChild("Music").AddComponent<engine::AudioSource>();
    // One frame starts the controller, and by now its images and music source are in place.
    world->Frame(0.005);
    return c;
  }

  engine::MemoryPrefs store;
  std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
};

TEST_F(SoundSwitches, FirstLaunchHasEverythingOnAndVibrationOffStillBuzzesOnce) {
  SoundController& c = Controller();
  EXPECT_FALSE(c.vibrationOFF->ActiveSelf());
  EXPECT_FALSE(c.soundOFF->ActiveSelf());
  EXPECT_FALSE(c.musicOFF->ActiveSelf());
  EXPECT_FALSE(c.BgMusicAudioSource->mute);

  c.setVibration();
  EXPECT_EQ(store.GetInt("Vibration", -1), 0);
  EXPECT_TRUE(c.vibrationOFF->ActiveSelf());
  // Switching vibration off still gives one pulse of 50 ms, as a last confirmation to the player.
  ASSERT_EQ(engine::Haptics::Count(engine::HapticKind::Vibrate), 1u);
  EXPECT_EQ(engine::Haptics::Events().back().milliseconds, 50);
  c.setVibration();
  EXPECT_EQ(store.GetInt("Vibration", -1), 1);
  EXPECT_FALSE(c.vibrationOFF->ActiveSelf());
}

TEST_F(SoundSwitches, MusicOffStaysOffInTheNextSceneAndSoundOffLastsForTheRunOnly) {
  SoundController& first = Controller();
  first.setMusic();
  first.setSound();
  EXPECT_TRUE(first.BgMusicAudioSource->mute);
  EXPECT_EQ(store.GetInt("Music", -1), 0);
  EXPECT_FALSE(engine::AudioManager::IsPlaySound());
  // Sound lives in the audio manager's static state and so ends with the process, whereas the
  // music choice is written to the store.
  EXPECT_FALSE(store.HasKey("isSound")) << "the sound switch is not stored";
  EXPECT_FALSE(engine::AudioManager::Play("ui_click", 1)) << "the package plays nothing while off";

  // The next scene's controller starts from the stored choices and the run's sound switch.
  world = std::make_unique<engine::World>();
  engine::EffectsClock::Use(&world->clock());
  SoundController& next = Controller();
  EXPECT_TRUE(next.BgMusicAudioSource->mute);
  EXPECT_TRUE(next.musicOFF->ActiveSelf());
  EXPECT_TRUE(next.soundOFF->ActiveSelf());
  // The second controller toggles from the stored 0 and not from a default, so one press brings
  // the music back and stores 1.
  next.setMusic();
  EXPECT_FALSE(next.BgMusicAudioSource->mute);
  EXPECT_EQ(store.GetInt("Music", -1), 1);
}

TEST_F(SoundSwitches, PacksShufflingStartsIntoItsClip) {
  SoundController& c = Controller();
  c.PacksShufflingSound(3);
  // Asserted because the next line takes the last entry, which an empty log does not have.
  ASSERT_FALSE(engine::AudioLog::Entries().empty());
  const engine::AudioLogEntry& e = engine::AudioLog::Entries().back();
  EXPECT_EQ(e.clip, "Packs Shuffling");
  EXPECT_FLOAT_EQ(e.volume, 0.3f);
  EXPECT_DOUBLE_EQ(e.offset, 7.0);
}

TEST_F(SoundSwitches, APatternVibratesEachEntryThenWaitsAsLong) {
  engine::GameObject& holder = world->CreateObject("Holder");
  // The component only lends itself as the object the pattern runs on; its images and music source
  // stay unset.
  engine::Component& c = holder.AddComponent<SoundController>();
  world->Frame(0.005);
  Vibration::Vibrate({100, 200}, c);
  // 200 frames of 5 ms make one second, well past the 300 ms that the pattern lasts.
  for (int i = 0; i < 200; ++i) world->Frame(0.005);
  std::vector<std::pair<double, int64_t>> pulses;
  for (const engine::HapticEvent& e : engine::Haptics::Events()) {
    if (e.kind == engine::HapticKind::Vibrate) pulses.emplace_back(e.stamp.time, e.milliseconds);
  }
  ASSERT_EQ(pulses.size(), 2u);
  EXPECT_EQ(pulses[0].second, 100);
  EXPECT_EQ(pulses[1].second, 200);
  // The tolerance is a little over one 5 ms frame, since a wait can end no more finely than that.
  EXPECT_NEAR(pulses[1].first - pulses[0].first, 0.1, 0.006) << "the second waits out the first's 100 ms";
}

TEST_F(SoundSwitches, TheFanfareAndTheCoinsFollowThePlayersSoundChoice) {
  engine::GameObject& root = world->CreateObject("SoundManager");
  SoundManager& m = root.AddComponent<SoundManager>();
  m.levelCompleteSource = &root.AddChild("Fanfare").AddComponent<engine::AudioSource>();
  m.levelCompleteSource->clip = &engine::AudioClips::Get("Trumpets 2");
  world->Frame(0.005);
  ASSERT_EQ(SoundManager::Instance, &m);
  // The choice is read at the time of playing, so changing it needs no restart of the manager.
  UserData::isSound = false;
  m.PlayLevelCompleteSound();
  EXPECT_FALSE(m.levelCompleteSource->IsPlaying());
  UserData::isSound = true;
  m.PlayLevelCompleteSound();
  EXPECT_TRUE(m.levelCompleteSource->IsPlaying());
  m.PlayMultipleCoinCollectSound();  // no source: nothing, no crash
}

}  // namespace
}  // namespace game
