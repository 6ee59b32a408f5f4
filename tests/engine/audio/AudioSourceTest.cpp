/*
 * Steps a world frame by frame and checks how an audio source moves through its clip in game time.
 * Nothing is listened to: the tests read the source's position, playing flag and running
 * one-shots, and the entries its plays leave in AudioLog. That log is shared by the whole process,
 * so the fixture empties it before each test and the entry counts start from zero. Expected frame
 * counts follow from clip length divided by pitch times the 5 ms step.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioLog.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/time/Clock.h"
#include "engine/time/FrameLoop.h"

namespace engine {
namespace {

// A world stepping 5 ms frames with one source on "car" holding a 1 s clip. Frame 1 is a
// zero-length frame so game time starts at 0.
class AudioSourceTest : public ::testing::Test {
 protected:
  AudioSourceTest() : loop(world), car(world.CreateObject("car")), source(car.AddComponent<AudioSource>()) {
    AudioLog::Clear();
    source.clip = &engineClip;
    world.Frame(0);
  }

  // Frames run until the clip stops (or `limit`).
  long FramesUntilSilent(long limit = 100000) {
    // A silent source gives 0. The limit, 500 s of frames, turns a clip that never ends into a
    // wrong count instead of a hang.
    long frames = 0;
    while (source.IsPlaying() && frames < limit) {
      loop.StepFrame();
      ++frames;
    }
    return frames;
  }

  // The order of these members matters: the world must exist before the loop and the car, and the
  // car before its source. The clips come first so that they outlive the world, because the source
  // only points at them.
  AudioClip engineClip{"engine", 1.0};
  AudioClip hornClip{"horn", 0.2};
  World world;
  FrameLoop loop;
  GameObject& car;
  AudioSource& source;
};

TEST_F(AudioSourceTest, ClipEndsAfterItsLengthOfGameTimeScaledByPitch) {
  struct Case {
    float pitch;
    double length;
    long frames;  // 5 ms frames until it stops
  };
  // Pitch 2 covers 10 ms of clip a frame, so 1 s takes 100 frames; pitch 0.5 covers 2.5 ms, so
  // 0.25 s takes 100 as well. A 3 ms clip is shorter than one frame and still lasts one.
  for (const Case& c : {Case{1, 1.0, 200}, Case{2, 1.0, 100}, Case{0.5f, 0.25, 100}, Case{1, 0.003, 1}}) {
    SCOPED_TRACE("pitch " + std::to_string(c.pitch) + ", length " + std::to_string(c.length));
    AudioClip clip("clip", c.length);
    source.clip = &clip;
    source.pitch = c.pitch;
    source.Play();
    ASSERT_TRUE(source.IsPlaying());
    // The exact count also guards against rounding: if 200 steps of 0.005 summed to just under 1,
    // the clip would need a 201st frame.
    EXPECT_EQ(FramesUntilSilent(), c.frames) << "stops on the frame that reaches the end, not later";
    EXPECT_EQ(source.time, 0) << "a finished clip returns to its start";
  }
}

TEST_F(AudioSourceTest, PausedGameHoldsTheClipAndALoopingClipWraps) {
  source.Play();
  loop.RunFor(0.5);
  world.clock().SetTimeScale(Clock::kPausedTimeScale);
  loop.RunFor(60.0);
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_NEAR(source.time, 0.5, 1e-3) << "a minute of pause is 60 µs of game time";
  world.clock().SetTimeScale(1);
  // Half a second is left, which is 100 frames. The 60 µs gained in the pause are far less than a
  // frame and do not change the count.
  EXPECT_EQ(FramesUntilSilent(), 100);

  source.loop = true;
  source.Play();
  // 2.25 s wraps the 1 s clip twice. The remainder of 0.25 s must be kept, not reset to 0 at each
  // wrap.
  loop.RunFor(2.25);
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_NEAR(source.time, 0.25, 1e-9);
}

TEST_F(AudioSourceTest, PauseHoldsThePositionPlayResumesItAndRestartsAPlayingClip) {
  source.Play();
  loop.RunFor(0.3);
  source.Pause();
  EXPECT_FALSE(source.IsPlaying());
  loop.RunFor(1.0);
  EXPECT_NEAR(source.time, 0.3, 1e-9) << "real game time passing does not move a paused source";

  source.Play();
  ASSERT_EQ(AudioLog::Entries().size(), 2u);
  EXPECT_NEAR(AudioLog::Entries()[1].offset, 0.3, 1e-9) << "Play after Pause resumes";
  // The remaining 0.7 s takes 140 frames; a restart would have taken 200.
  EXPECT_EQ(FramesUntilSilent(), 140);

  source.Play();
  loop.RunFor(0.5);
  source.Play();
  EXPECT_EQ(source.time, 0) << "Play on a playing clip restarts it";
  // All 200 frames again, where resuming from 0.5 s would give 100.
  EXPECT_EQ(FramesUntilSilent(), 200);
}

TEST_F(AudioSourceTest, OneShotsOverlapTheClipEndOnTheirOwnAndAreRecordedAsOneShots) {
  source.loop = true;
  source.volume = 0.8f;
  source.Play();
  // The horns start at 0.1 s and 0.2 s and last 0.2 s each, so they end at 0.3 s and 0.4 s. The
  // checks below fall on those two moments.
  loop.RunFor(0.1);
  source.PlayOneShot(&hornClip, 0.5f);
  loop.RunFor(0.1);
  source.PlayOneShot(&hornClip);
  EXPECT_EQ(source.OneShots().size(), 2u);
  loop.RunFor(0.1);
  EXPECT_EQ(source.OneShots().size(), 1u) << "the first horn (0.2 s) has ended, the second not";
  loop.RunFor(0.1);
  EXPECT_TRUE(source.OneShots().empty());
  EXPECT_TRUE(source.IsPlaying()) << "one-shots leave the clip alone";
  EXPECT_NEAR(source.time, 0.4, 1e-9);

  const auto entries = AudioLog::Entries();
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_FALSE(entries[0].oneShot);
  EXPECT_TRUE(entries[0].loop);
  EXPECT_TRUE(entries[1].oneShot);
  EXPECT_EQ(entries[1].clip, "horn");
  EXPECT_FLOAT_EQ(entries[1].volume, 0.4f) << "scale times the source's volume";
  // Without a scale the one-shot plays at the source's own 0.8.
  EXPECT_FLOAT_EQ(entries[2].volume, 0.8f);
  EXPECT_EQ(AudioLog::Count("horn"), 2u);

  source.PlayOneShot(&hornClip);
  source.Stop();
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_TRUE(source.OneShots().empty()) << "Stop ends the one-shots too";

  // If the idle second were charged to the next one-shot, the 0.2 s horn would be over on its
  // first frame.
  loop.RunFor(1.0);
  source.PlayOneShot(&hornClip);
  loop.StepFrame();
  ASSERT_EQ(source.OneShots().size(), 1u) << "the silent second before does not count";
  EXPECT_NEAR(source.OneShots()[0].time, 0.005, 1e-9);
}

TEST_F(AudioSourceTest, MutedSourcePlaysAndEveryPlayIsStampedWithItsFrameAndObject) {
  loop.RunFor(0.25);
  source.mute = true;
  source.volume = 3;
  source.pitch = 1.5f;
  source.priority = 40;
  source.Play();
  EXPECT_TRUE(source.IsPlaying());
  ASSERT_EQ(AudioLog::Entries().size(), 1u);
  const AudioLogEntry& e = AudioLog::Entries()[0];
  // Muting is recorded as a flag of its own; the logged volume stays at the clamped 1 and does not
  // drop to 0.
  EXPECT_TRUE(e.muted);
  EXPECT_EQ(e.source, "car");
  EXPECT_EQ(e.clip, "engine");
  EXPECT_EQ(e.volume, 1.0f) << "clamped to 0..1";
  EXPECT_EQ(e.pitch, 1.5f);
  EXPECT_EQ(e.priority, 40);
  EXPECT_FALSE(e.fromManager);
  EXPECT_EQ(e.stamp.frame, world.clock().FrameCount());
  EXPECT_NEAR(e.stamp.time, 0.25, 1e-9);
}

TEST_F(AudioSourceTest, HiddenSourceNeitherPlaysNorKeepsPlaying) {
  LogCapture log;
  source.Play();
  car.SetActive(false);
  EXPECT_FALSE(source.IsPlaying()) << "deactivating the object stops its sound";
  source.Play();
  source.PlayOneShot(&hornClip);
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_TRUE(source.OneShots().empty());
  // The one entry is the play made before the car was hidden.
  EXPECT_EQ(AudioLog::Entries().size(), 1u) << "refused plays are not recorded";
  EXPECT_EQ(log.Count("AudioSource on 'car' cannot play: it is disabled or its object is inactive"), 2u);

  car.SetActive(true);
  source.clip = nullptr;
  source.Play();
  source.Play();
  EXPECT_FALSE(source.IsPlaying());
  // Unlike the warning for a hidden source, which came once for each of the two refused plays,
  // this one is not repeated.
  EXPECT_EQ(log.Count("AudioSource on 'car' has no clip to play"), 1u) << "warned once per source";
}

TEST_F(AudioSourceTest, CloneCopiesTheSettingsAndPlaysOnAwake) {
  auto tmpl = GameObject::CreateTemplate("music");
  auto& settings = tmpl->AddComponent<AudioSource>();
  settings.clip = &engineClip;
  settings.loop = true;
  settings.volume = 0.3f;
  settings.playOnAwake = true;
  EXPECT_FALSE(settings.IsPlaying()) << "a template does not play";

  GameObject& copy = world.Instantiate(*tmpl);
  auto* music = copy.GetComponent<AudioSource>();
  ASSERT_NE(music, nullptr);
  EXPECT_TRUE(music->IsPlaying());
  EXPECT_TRUE(music->loop);
  // Exactly one entry shows that the copy played on creation and that the template left none.
  ASSERT_EQ(AudioLog::Entries().size(), 1u);
  EXPECT_EQ(AudioLog::Entries()[0].source, "music");
  EXPECT_FLOAT_EQ(AudioLog::Entries()[0].volume, 0.3f);

  loop.RunFor(0.5);
  copy.SetActive(false);
  copy.SetActive(true);
  EXPECT_TRUE(music->IsPlaying()) << "shown again, it plays again";
  // Hiding stops the clip and does not pause it, so the 0.5 s already played is lost and the
  // second showing logs a new play.
  EXPECT_EQ(music->time, 0);
  EXPECT_EQ(AudioLog::Count("engine"), 2u);
}

}  // namespace
}  // namespace engine
