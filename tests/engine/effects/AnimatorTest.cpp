/*
 * Checks how an Animator stores named parameters and how an Animation keeps its play time. The
 * parameter tests only set and read values and run no frames. The play-time test drives a World
 * through a FrameLoop, because elapsed time follows game time, and switches the component off and
 * on to see that time reset. Its steps build on one another, so their order matters.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/effects/Animation.h"
#include "engine/effects/Animator.h"
#include "engine/time/Clock.h"
#include "engine/time/FrameLoop.h"

namespace engine {
namespace {

TEST(Animator, ParametersHoldWhatWasSetAndReadFalseOrZeroWhenNeverSet) {
  World world;
  auto& animator = world.CreateObject("Pedestrian").AddComponent<Animator>();
  EXPECT_FALSE(animator.GetBool("Walking"));
  EXPECT_EQ(animator.GetFloat("Speed"), 0);
  EXPECT_EQ(animator.GetInteger("Lane"), 0);
  EXPECT_FALSE(animator.GetTrigger("Hit"));
  EXPECT_FALSE(animator.HasParameter("Walking")) << "reading makes no parameter";

  animator.SetBool("Walking", true);
  animator.SetFloat("Speed", 2.5f);
  animator.SetInteger("Lane", -3);
  animator.SetTrigger("Hit");
  EXPECT_TRUE(animator.GetBool("Walking"));
  EXPECT_EQ(animator.GetFloat("Speed"), 2.5f);
  EXPECT_EQ(animator.GetInteger("Lane"), -3);
  EXPECT_TRUE(animator.GetTrigger("Hit"));
  EXPECT_FALSE(animator.GetBool("walking")) << "names are case-sensitive";

  animator.SetBool("Walking", false);
  EXPECT_FALSE(animator.GetBool("Walking"));
  // GetTrigger above only looked, so the trigger is still set here; ConsumeTrigger reads and
  // clears it in one call.
  EXPECT_TRUE(animator.ConsumeTrigger("Hit"));
  EXPECT_FALSE(animator.ConsumeTrigger("Hit")) << "a trigger fires once";
  animator.SetTrigger("Hit");
  animator.ResetTrigger("Hit");
  EXPECT_FALSE(animator.GetTrigger("Hit"));
}

TEST(AnimatorDeathTest, ParameterKeepsTheTypeItWasFirstSetWith) {
#ifdef NDEBUG
  // Skipping returns from the test here; without it the death checks below would fail, since
  // nothing would abort.
  GTEST_SKIP() << "the type check is an assertion, and this build compiles assertions out";
#endif
  World world;
  auto& animator = world.CreateObject("Pedestrian").AddComponent<Animator>();
  animator.SetBool("Walking", true);
  // The statement runs in a child process, so in this process the parameter is still a bool for
  // the second check.
  EXPECT_DEATH(animator.SetFloat("Walking", 1), "keeps the type");
  EXPECT_DEATH((void)animator.GetTrigger("Walking"), "keeps the type");
}

TEST(Animation, PlaysWhileEnabledOnGameTimeAndRestartsWhenEnabledAgain) {
  World world;
  FrameLoop loop(world);
  world.Frame(0);
  GameObject& body = world.CreateObject("Body");
  auto& idle = body.AddComponent<Animation>();
  idle.length = 0.5;
  EXPECT_TRUE(idle.IsPlaying()) << "plays as soon as it is enabled";
  loop.RunFor(0.6);
  EXPECT_NEAR(idle.Elapsed(), 0.6, 1e-9);
  // 0.6 s is one full loop of 0.5 s plus 0.1 s, and 0.1 / 0.5 = 0.2.
  EXPECT_NEAR(idle.NormalizedTime(), 0.2, 1e-9) << "loops every 0.5 s";

  idle.Play();
  EXPECT_NEAR(idle.Elapsed(), 0.6, 1e-9) << "Play on a playing idle keeps it going";
  world.clock().SetTimeScale(Clock::kPausedTimeScale);
  loop.RunFor(30.0);
  // Looser than the 1e-9 above: 30 s of paused running may still add up to a millisecond of game
  // time.
  EXPECT_NEAR(idle.Elapsed(), 0.6, 1e-3);
  world.clock().SetTimeScale(1);

  idle.SetEnabled(false);
  EXPECT_FALSE(idle.IsPlaying());
  EXPECT_EQ(idle.Elapsed(), 0);
  idle.Play();
  EXPECT_FALSE(idle.IsPlaying()) << "a disabled animation does not play";
  idle.SetEnabled(true);
  EXPECT_EQ(idle.Elapsed(), 0) << "its time starts with the next frame";
  loop.RunFor(0.1);
  EXPECT_NEAR(idle.Elapsed(), 0.1, 1e-9);

  idle.Stop();
  idle.playAutomatically = false;
  idle.SetEnabled(false);
  idle.SetEnabled(true);
  EXPECT_FALSE(idle.IsPlaying()) << "without playAutomatically it waits for Play";
}

}  // namespace
}  // namespace engine
