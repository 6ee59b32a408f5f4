#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioLog.h"
#include "engine/audio/AudioManager.h"
#include "engine/core/World.h"
#include "engine/effects/EffectsClock.h"
#include "engine/log/Log.h"
#include "engine/time/FrameLoop.h"

namespace engine {
namespace {

// The switch, the log and the stamping clock are process-wide: every test starts and ends with
// sound on, an empty log and no clock.
class AudioManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AudioManager::SetPlaySound(true);
    AudioLog::Clear();
  }
  void TearDown() override {
    AudioManager::SetPlaySound(true);
    EffectsClock::Use(nullptr);
    AudioLog::Clear();
  }
};

TEST_F(AudioManagerTest, SwitchOffSkipsPlaysAndSwitchOnRecordsThemAsAsked) {
  AudioClips::Register("Packs Shuffling", 12.0);
  AudioManager::SetPlaySound(false);
  EXPECT_FALSE(AudioManager::AllowsAudio());
  EXPECT_FALSE(AudioManager::Play("Packs Shuffling", 0.3f));
  EXPECT_EQ(AudioLog::Count("Packs Shuffling"), 0u);
  EXPECT_EQ(AudioLog::Skipped(), 1u);

  AudioManager::SetPlaySound(true);
  EXPECT_TRUE(AudioManager::AllowsAudio());
  EXPECT_TRUE(AudioManager::Play("Packs Shuffling", 0.3f, 1.25f, 64, true, 7.0, 1));
  ASSERT_EQ(AudioLog::Entries().size(), 1u);
  const AudioLogEntry& e = AudioLog::Entries()[0];
  EXPECT_EQ(e.clip, "Packs Shuffling");
  EXPECT_FLOAT_EQ(e.volume, 0.3f);
  EXPECT_FLOAT_EQ(e.pitch, 1.25f);
  EXPECT_EQ(e.priority, 64);
  EXPECT_TRUE(e.loop);
  EXPECT_DOUBLE_EQ(e.offset, 7.0);
  EXPECT_EQ(e.mixerGroup, 1);
  EXPECT_TRUE(e.fromManager);
  EXPECT_FALSE(e.oneShot);
  EXPECT_TRUE(e.source.empty());
}

// A threadsafe death test runs its statement in a freshly started copy of this binary, which
// re-runs only this test's body up to the statement: nothing before it touches the switch, so the
// child sees the switch as a process start leaves it, whatever this process did to it.
TEST(AudioManagerDeathTest, SwitchIsOnAtEveryProcessStart) {
  const std::string style = GTEST_FLAG_GET(death_test_style);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(AudioManager::IsPlaySound() ? 0 : 1), testing::ExitedWithCode(0), "");
  GTEST_FLAG_SET(death_test_style, style);
}

TEST_F(AudioManagerTest, UnregisteredClipPlaysAPlaceholderWithOneWarningPerName) {
  // The registry lives as long as the process: a name of its own for every run of this test.
  static int run = 0;
  const std::string name = "test: never registered " + std::to_string(++run);
  LogCapture log;
  EXPECT_TRUE(AudioManager::Play(name, 1));
  EXPECT_TRUE(AudioManager::Play(name, 1));
  EXPECT_EQ(AudioLog::Count(name), 2u);
  EXPECT_EQ(log.Count("Audio clip '" + name + "' is not registered; playing a 1 s placeholder"), 1u);

  const AudioClip* placeholder = &AudioClips::Get(name);
  EXPECT_TRUE(placeholder->IsPlaceholder());
  EXPECT_EQ(placeholder->Length(), AudioClips::kDefaultLength);
  const AudioClip* real = &AudioClips::Register(name, 2.5);
  EXPECT_EQ(real, placeholder) << "registering turns the placeholder into the clip in place";
  EXPECT_FALSE(real->IsPlaceholder());
  EXPECT_EQ(real->Length(), 2.5);

  EXPECT_EQ(AudioClips::Register("test: broken length", -3).Length(), AudioClips::kDefaultLength);
  EXPECT_TRUE(log.Contains("Audio clip 'test: broken length' has no usable length"));
}

TEST_F(AudioManagerTest, PlaysAreStampedByTheEffectsClockWhenThereIsOne) {
  AudioClips::Register("test: pop", 0.4);
  EXPECT_TRUE(AudioManager::Play("test: pop", 0.25f));
  World world;
  FrameLoop loop(world);
  loop.RunFor(0.5);
  EffectsClock::Use(&world.clock());
  EXPECT_TRUE(AudioManager::Play("test: pop", 0.25f));

  const auto entries = AudioLog::Entries();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].stamp.frame, -1) << "no clock yet";
  EXPECT_EQ(entries[1].stamp.frame, 100);
  EXPECT_NEAR(entries[1].stamp.time, 0.5, 1e-9);
  EXPECT_LT(entries[0].stamp.sequence, entries[1].stamp.sequence);
}

TEST_F(AudioManagerTest, LogKeepsOnlyTheNewestEntries) {
  AudioClips::Register("test: cash", 0.1);
  const size_t extra = 50;
  for (size_t i = 0; i < AudioLog::kCapacity + extra; ++i) {
    AudioManager::Play("test: cash", 0.5f, 1, 128, false, static_cast<double>(i));
  }
  const auto entries = AudioLog::Entries();
  ASSERT_EQ(entries.size(), AudioLog::kCapacity);
  EXPECT_EQ(entries.front().offset, static_cast<double>(extra)) << "the oldest are dropped";
  EXPECT_EQ(entries.back().offset, static_cast<double>(AudioLog::kCapacity + extra - 1));
  EXPECT_EQ(AudioLog::Dropped(), extra);
}

}  // namespace
}  // namespace engine
