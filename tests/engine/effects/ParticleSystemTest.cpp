/*
 * Checks the life of a particle effect as game time passes: emission ends first, the particles
 * already out live on, and only then is the effect no longer alive. The fixture holds one world
 * with one smoke system, and the tests move time by stepping its loop. They also cover looping,
 * stopping, clearing, pausing and hiding the object.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/time/Clock.h"
#include "engine/time/FrameLoop.h"

namespace engine {
namespace {

class ParticleSystemTest : public ::testing::Test {
 protected:
  // Members are built in declaration order, so the world must stay declared first: the loop and
  // both references are made from it.
  ParticleSystemTest()
      : loop(world),
        smokeObject(world.CreateObject("Smoke")),
        smoke(smokeObject.AddComponent<ParticleSystem>()) {
    world.Frame(0);  // game time starts at 0
  }

  // Counts the frames stepped until the predicate turns false. The limit ends the wait if it never
  // does, and the caller's comparison then fails instead of hanging.
  template <class Pred>
  long FramesWhile(Pred pred, long limit = 100000) {
    long frames = 0;
    while (pred() && frames < limit) {
      loop.StepFrame();
      ++frames;
    }
    return frames;
  }

  World world;
  FrameLoop loop;
  GameObject& smokeObject;
  ParticleSystem& smoke;
};

TEST_F(ParticleSystemTest, BurstStopsAfterItsDurationAndItsParticlesAfterTheirLifetime) {
  smoke.duration = 0.5;
  smoke.startLifetime = 0.25;
  smoke.Play();
  // At 5 ms a frame, 0.5 s of emission is 100 frames, and the 0.25 s lifetime below adds 50 more.
  EXPECT_EQ(FramesWhile([&] { return smoke.IsPlaying(); }), 100);
  EXPECT_TRUE(smoke.IsAlive()) << "the last particles are still out";
  EXPECT_NEAR(smoke.ElapsedSincePlay(), 0.5, 1e-9);
  EXPECT_EQ(FramesWhile([&] { return smoke.IsAlive(); }), 50);
  // Once the last particle is gone the elapsed time reads 0 again, not 0.75.
  EXPECT_EQ(smoke.ElapsedSincePlay(), 0);

  smoke.Play();
  loop.RunFor(0.25);
  world.clock().SetTimeScale(Clock::kPausedTimeScale);
  loop.RunFor(30.0);
  EXPECT_TRUE(smoke.IsPlaying()) << "a paused game holds the effect";
  EXPECT_NEAR(smoke.ElapsedSincePlay(), 0.25, 1e-3);
  EXPECT_EQ(smoke.PlayCount(), 2);
}

TEST_F(ParticleSystemTest, LoopPlaysUntilStoppedPlayRestartsAndClearEmpties) {
  smoke.loop = true;
  smoke.Play();
  loop.RunFor(3.0);
  EXPECT_TRUE(smoke.IsPlaying());
  EXPECT_NEAR(smoke.ElapsedSincePlay(), 3.0, 1e-9);

  smoke.Play();
  EXPECT_EQ(smoke.ElapsedSincePlay(), 0) << "every Play is a new burst";
  EXPECT_EQ(smoke.PlayCount(), 2);

  loop.RunFor(0.1);
  smoke.Stop();
  EXPECT_FALSE(smoke.IsPlaying());
  EXPECT_TRUE(smoke.IsAlive());
  loop.RunFor(0.1);
  smoke.Clear();
  EXPECT_FALSE(smoke.IsAlive());

  smoke.Play();
  smoke.Clear();
  EXPECT_TRUE(smoke.IsPlaying()) << "Clear removes particles, not the emission";
}

TEST_F(ParticleSystemTest, HiddenSystemDoesNotPlayAndShowingReplaysAPlayOnAwakeSystem) {
  smokeObject.SetActive(false);
  smoke.Play();
  EXPECT_FALSE(smoke.IsPlaying());
  EXPECT_EQ(smoke.PlayCount(), 0) << "a hidden effect shows nothing, so it did not play";

  auto tmpl = GameObject::CreateTemplate("Confetti");
  tmpl->AddComponent<ParticleSystem>().playOnAwake = true;
  GameObject& confettiObject = world.Instantiate(*tmpl);
  auto& confetti = *confettiObject.GetComponent<ParticleSystem>();
  EXPECT_TRUE(confetti.IsPlaying());
  loop.RunFor(0.5);

  confettiObject.SetActive(false);
  EXPECT_FALSE(confetti.IsAlive()) << "hiding clears it";
  confettiObject.SetActive(true);
  EXPECT_TRUE(confetti.IsPlaying());
  EXPECT_EQ(confetti.ElapsedSincePlay(), 0);
  // One play came from instantiating the template and one from showing the object again.
  EXPECT_EQ(confetti.PlayCount(), 2);
}

}  // namespace
}  // namespace engine
