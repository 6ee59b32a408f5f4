/*
 * Checks the shared record of haptic calls: what is stored, in which order and with which stamp,
 * and what is refused. The record and the audio log are static and outlive a test, so the fixture
 * empties both before and after each one. Stamps take their frame from the clock handed to
 * EffectsClock, which a test must set before its first call if it compares frames.
 */
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioLog.h"
#include "engine/audio/AudioManager.h"
#include "engine/core/World.h"
#include "engine/effects/EffectsClock.h"
#include "engine/effects/Haptics.h"
#include "engine/log/Log.h"
#include "engine/time/FrameLoop.h"

namespace engine {
namespace {

class HapticsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Haptics::Clear();
    AudioLog::Clear();
  }
  void TearDown() override {
    // The clock belongs to a World local to the test body, which is already destroyed by now, so
    // the pointer must not stay behind.
    EffectsClock::Use(nullptr);
    Haptics::Clear();
    AudioLog::Clear();
  }
};

TEST_F(HapticsTest, RecordsEveryCallInOrderStampedWithTheFrame) {
  World world;
  FrameLoop loop(world);
  EffectsClock::Use(&world.clock());
  loop.RunFor(0.1);
  Haptics::HeavyImpact();
  AudioClips::Register("test: tap", 0.1);
  AudioManager::Play("test: tap", 0.5f);
  loop.StepFrame();
  Haptics::Vibrate(50);
  const std::vector<int64_t> pattern{0, 100, 200};
  Haptics::Vibrate(pattern, 1);
  Haptics::Cancel();
  Haptics::HeavyImpact();

  const auto events = Haptics::Events();
  ASSERT_EQ(events.size(), 5u);
  EXPECT_EQ(events[0].kind, HapticKind::HeavyImpact);
  // The loop steps 5 ms at a time, so 0.1 s is 20 frames.
  EXPECT_EQ(events[0].stamp.frame, 20);
  EXPECT_EQ(events[1].kind, HapticKind::Vibrate);
  EXPECT_EQ(events[1].milliseconds, 50);
  EXPECT_EQ(events[1].stamp.frame, 21);
  EXPECT_EQ(events[2].kind, HapticKind::Pattern);
  EXPECT_EQ(events[2].pattern, pattern);
  EXPECT_EQ(events[2].repeat, 1);
  EXPECT_EQ(events[3].kind, HapticKind::Cancel);
  EXPECT_EQ(Haptics::HeavyImpactCount(), 2u);
  EXPECT_TRUE(Haptics::HasVibrator());

  ASSERT_EQ(AudioLog::Entries().size(), 1u);
  const uint64_t sound = AudioLog::Entries()[0].stamp.sequence;
  EXPECT_LT(events[0].stamp.sequence, sound) << "sounds and pulses share one order";
  EXPECT_LT(sound, events[1].stamp.sequence);
}

TEST_F(HapticsTest, BadInputIsLoggedAndNotRecorded) {
  LogCapture log;
  const std::vector<int64_t> pattern{100, 200};
  const std::vector<int64_t> negative{100, -5};
  Haptics::Vibrate(-1);
  Haptics::Vibrate(negative, -1);
  // The repeat value is an index into the pattern, or -1 to play once: with two entries 0 and 1
  // are valid, so 2 and -2 are both refused.
  Haptics::Vibrate(pattern, 2);
  Haptics::Vibrate(pattern, -2);
  EXPECT_TRUE(Haptics::Events().empty());
  EXPECT_EQ(log.Lines().size(), 4u);

  Haptics::Vibrate(0);
  Haptics::Vibrate(pattern, -1);
  Haptics::Vibrate({}, -1);
  EXPECT_EQ(Haptics::Events().size(), 3u) << "zero times, play-once and empty patterns are fine";
}

}  // namespace
}  // namespace engine
