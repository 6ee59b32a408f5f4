// Single tweens: the time model, options, loops, clocks, callbacks, kills and handle safety.

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/tween/Tweens.h"

namespace engine {
namespace {

class TweenTest : public ::testing::Test {
 protected:
  // A linear float tween of x, so values are easy to predict.
  Tween MoveX(float to, float duration, const void* target = nullptr) {
    return tweens.To([this] { return x; }, [this](const float& v) { x = v; }, to, duration, target)
        .SetEase(Ease::Linear);
  }
  void Step(float dt) { tweens.Update(dt, dt); }

  Tweens tweens;
  float x = 0;
};

TEST_F(TweenTest, ElapsedTimeCarriesOverExactly) {
  int completed = 0;
  Tween t = MoveX(10, 1.0f).OnComplete([&] { ++completed; });
  const float expected[] = {3, 6, 9};
  for (float e : expected) {
    Step(0.3f);
    EXPECT_NEAR(x, e, 1e-4);
    EXPECT_TRUE(t.IsActive());
  }
  Step(0.3f);  // 1.2 s: done, exactly on the end value
  EXPECT_EQ(x, 10.0f);
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(t.IsActive());

  // The game's fixed step is not exact in float; 200 steps still make exactly one second.
  x = 0;
  completed = 0;
  MoveX(1, 1.0f).OnComplete([&] { ++completed; });
  for (int i = 0; i < 199; ++i) Step(1.0f / 200.0f);
  EXPECT_EQ(completed, 0);
  Step(1.0f / 200.0f);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(x, 1.0f);
}

TEST_F(TweenTest, TweenMadeDuringAnUpdateStartsOnTheNextOne) {
  float y = 0;
  bool made = false;
  MoveX(100, 10.0f).OnUpdate([&] {
    if (made) return;
    made = true;
    tweens.To([&] { return y; }, [&](const float& v) { y = v; }, 1.0f, 1.0f).SetEase(Ease::Linear);
  });
  Step(0.25f);
  EXPECT_TRUE(made);
  EXPECT_EQ(y, 0.0f);  // not advanced by the update that created it
  EXPECT_EQ(x, 2.5f);  // the tween made before the first update was
  Step(0.25f);
  EXPECT_NEAR(y, 0.25f, 1e-6);  // a full step, not less
}

TEST_F(TweenTest, StartValueIsReadWhenTheDelayEnds) {
  int started = 0;
  MoveX(10, 1.0f).SetDelay(0.5f).OnStart([&] { ++started; });
  Step(0.2f);
  EXPECT_EQ(x, 0.0f);
  EXPECT_EQ(started, 0);
  x = 5;       // changed during the delay: this is where the tween starts from
  Step(0.4f);  // 0.1 s past the delay counts for the tween
  EXPECT_EQ(started, 1);
  EXPECT_NEAR(x, 5.5f, 1e-5);
  Step(0.9f);
  EXPECT_EQ(x, 10.0f);
}

TEST_F(TweenTest, FromAndRelativeChangeTheEnds) {
  x = 7;
  MoveX(10, 1.0f).From(2.0f);
  Step(0.5f);
  EXPECT_NEAR(x, 6.0f, 1e-5);  // 2 -> 10, halfway
  tweens.KillAll();

  x = 3;
  Tween t = MoveX(4, 1.0f).SetRelative();
  Step(1.0f);
  EXPECT_EQ(x, 7.0f);

  x = 1;
  MoveX(4, 1.0f).From(9.0f, true);
  EXPECT_EQ(x, 9.0f);  // applied at once

  LogCapture log;
  MoveX(4, 1.0f).From(glm::vec3(1));  // wrong type: refused, tween unchanged
  EXPECT_TRUE(log.Contains("does not match"));
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
  tweens.To([this] { return x; }, [this](const float& v) { x = v; }, 1.0f, 1.0f);
  Step(0.5f);
  EXPECT_NEAR(x, 0.75f, 1e-6);
}

TEST_F(TweenTest, LoopTypes) {
  struct Case {
    LoopType type;
    float at[3];  // value at 0.25 s into each of the three loops
    float end;
  };
  const Case cases[] = {
      {LoopType::Restart, {0.25f, 0.25f, 0.25f}, 1.0f},
      {LoopType::Yoyo, {0.25f, 0.75f, 0.25f}, 1.0f},
      {LoopType::Incremental, {0.25f, 1.25f, 2.25f}, 3.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    x = 0;
    int steps = 0;
    Tween t = MoveX(1, 1.0f).SetLoops(3, c.type).OnStepComplete([&] { ++steps; });
    Step(0.25f);
    EXPECT_NEAR(x, c.at[0], 1e-5);
    Step(1.0f);
    EXPECT_NEAR(x, c.at[1], 1e-5);
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(t.CompletedLoops(), 1);
    Step(1.0f);
    EXPECT_NEAR(x, c.at[2], 1e-5);
    Step(0.75f);
    EXPECT_EQ(x, c.end);
    EXPECT_EQ(steps, 3);
    EXPECT_FALSE(t.IsActive());
  }
  // One big step across two loop ends keeps the remainder.
  x = 0;
  int steps = 0;
  MoveX(1, 1.0f).SetLoops(3, LoopType::Incremental).OnStepComplete([&] { ++steps; });
  Step(2.25f);
  EXPECT_NEAR(x, 2.25f, 1e-5);
  EXPECT_EQ(steps, 2);
}

TEST_F(TweenTest, EndlessLoopsRunUntilCompletedOrKilled) {
  Tween t = MoveX(1, 1.0f).SetLoops(-1, LoopType::Yoyo);
  for (int i = 0; i < 41; ++i) Step(0.25f);  // 10.25 s: loop 10 (forward), 0.25 in
  EXPECT_TRUE(t.IsPlaying());
  EXPECT_EQ(t.CompletedLoops(), 10);
  EXPECT_NEAR(x, 0.25f, 1e-5);
  EXPECT_TRUE(std::isinf(t.Duration()));
  EXPECT_NEAR(t.ElapsedPercentage(), 0.25f, 1e-5);
  Step(1.0f);  // loop 11 (backward), 0.25 in
  EXPECT_NEAR(x, 0.75f, 1e-5);
  t.Complete();  // ends the loop it is in: a backward loop ends on the start value
  EXPECT_EQ(x, 0.0f);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, GameTimeStandsStillWhilePausedButRealTimeRunsOn) {
  float real = 0;
  int calls = 0, gameCalls = 0;
  MoveX(1, 1.0f);
  tweens.To([&] { return real; }, [&](const float& v) { real = v; }, 1.0f, 1.0f)
      .SetEase(Ease::Linear)
      .SetUpdate(true);
  tweens.DelayedCall(0.5f, [&] { ++calls; });
  tweens.DelayedCall(
      0.5f, [&] { ++gameCalls; }, false);
  const float scale = 1e-6f;  // the game's pause
  for (int i = 0; i < 4; ++i) tweens.Update(0.1f * scale, 0.1f);
  EXPECT_EQ(calls, 0);
  tweens.Update(0.1f * scale, 0.1f);
  EXPECT_EQ(calls, 1);  // 0.5 s of real time
  for (int i = 0; i < 5; ++i) tweens.Update(0.1f * scale, 0.1f);
  EXPECT_EQ(real, 1.0f);
  EXPECT_LT(x, 1e-5f);
  EXPECT_EQ(gameCalls, 0);
  EXPECT_EQ(calls, 1);
}

TEST_F(TweenTest, CallbacksFireInOrder) {
  std::vector<std::string> log;
  MoveX(1, 1.0f)
      .SetLoops(2)
      .OnStart([&] { log.push_back("start"); })
      .OnUpdate([&] { log.push_back("update"); })
      .OnStepComplete([&] { log.push_back("step"); })
      .OnComplete([&] { log.push_back("complete"); })
      .OnKill([&] { log.push_back("kill"); });
  Step(0.5f);
  Step(2.0f);  // crosses the first loop's end and finishes
  const std::vector<std::string> expected = {"start", "update",   "step", "update",
                                             "step",  "complete", "kill"};
  EXPECT_EQ(log, expected);
}

TEST_F(TweenTest, PausePlayRestartComplete) {
  Tween t = MoveX(10, 1.0f).SetDelay(0.5f);
  Step(0.75f);
  EXPECT_NEAR(x, 2.5f, 1e-5);
  t.Pause();
  EXPECT_FALSE(t.IsPlaying());
  Step(1.0f);
  EXPECT_NEAR(x, 2.5f, 1e-5);
  t.Play();
  Step(0.25f);
  EXPECT_NEAR(x, 5.0f, 1e-5);
  EXPECT_NEAR(t.Elapsed(), 0.5f, 1e-6);

  t.Restart();  // back to the start value, and the delay runs again
  EXPECT_EQ(x, 0.0f);
  Step(0.5f);
  EXPECT_EQ(x, 0.0f);
  Step(0.25f);
  EXPECT_NEAR(x, 2.5f, 1e-5);

  int completed = 0;
  t.OnComplete([&] { ++completed; });
  t.Complete();
  EXPECT_EQ(x, 10.0f);
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(t.IsActive());

  // Kept after completion: it waits at the end and can play again.
  x = 0;
  Tween kept = MoveX(2, 1.0f).SetAutoKill(false);
  Step(1.5f);
  EXPECT_TRUE(kept.IsActive());
  EXPECT_TRUE(kept.IsComplete());
  EXPECT_FALSE(kept.IsPlaying());
  kept.Restart();
  Step(0.5f);
  EXPECT_NEAR(x, 1.0f, 1e-5);
  kept.Kill();
  EXPECT_FALSE(kept.IsActive());
}

TEST_F(TweenTest, KillByTarget) {
  int a = 0, b = 0;
  float ya = 0, yb = 0;
  auto setA = [&](const float& v) { ya = v; };
  int killedCallbacks = 0;
  for (int i = 0; i < 3; ++i) {
    tweens.To([&] { return ya; }, setA, 1.0f, 1.0f, &a).OnKill([&] { ++killedCallbacks; });
  }
  tweens.To([&] { return yb; }, [&](const float& v) { yb = v; }, 1.0f, 1.0f).SetTarget(&b);
  tweens.To([&] { return yb; }, [&](const float& v) { yb = v; }, 1.0f, 1.0f, &b).SetTarget(&a);
  MoveX(1, 1.0f);
  EXPECT_EQ(tweens.CountFor(&a), 4);
  EXPECT_EQ(tweens.CountFor(&b), 1);
  EXPECT_EQ(tweens.ActiveCount(), 6);
  Step(0.5f);
  EXPECT_EQ(tweens.Kill(&a), 4);
  EXPECT_EQ(killedCallbacks, 3);
  EXPECT_EQ(tweens.CountFor(&a), 0);
  EXPECT_EQ(tweens.Kill(&a), 0);
  EXPECT_EQ(tweens.ActiveCount(), 2);
  const float frozen = ya;
  Step(0.25f);
  EXPECT_EQ(ya, frozen);
  EXPECT_NEAR(x, 0.75f, 1e-5);

  // With complete: straight to the end value first.
  int done = 0;
  MoveX(5, 1.0f, &b).OnComplete([&] { ++done; });
  EXPECT_EQ(tweens.Kill(&b, true), 2);
  EXPECT_EQ(x, 5.0f);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(tweens.Kill(nullptr), 0);
}

TEST_F(TweenTest, CallbacksMayKillAndCreateTweensDuringUpdate) {
  float y = 0, z = 0;
  Tween other;
  Tween self;
  Tween created;
  self = MoveX(1, 1.0f).OnUpdate([&] {
    self.Kill();   // itself, mid-update
    other.Kill();  // one that has not been updated yet this frame
    created = tweens.To([&] { return z; }, [&](const float& v) { z = v; }, 1.0f, 1.0f, &z)
                  .SetEase(Ease::Linear);
  });
  other = tweens.To([&] { return y; }, [&](const float& v) { y = v; }, 1.0f, 1.0f);
  Step(0.5f);
  EXPECT_FALSE(self.IsActive());
  EXPECT_FALSE(other.IsActive());
  EXPECT_EQ(y, 0.0f);
  EXPECT_TRUE(created.IsActive());
  EXPECT_EQ(tweens.ActiveCount(), 1);
  Step(0.5f);
  EXPECT_NEAR(z, 0.5f, 1e-6);

  // Killing everything from a callback, then making a new tween in OnKill.
  int kills = 0;
  for (int i = 0; i < 5; ++i) {
    MoveX(1, 1.0f).OnUpdate([&] { tweens.KillAll(); }).OnKill([&] { ++kills; });
  }
  created.OnKill([&] { MoveX(3, 1.0f); });
  Step(0.1f);
  EXPECT_EQ(kills, 5);
  EXPECT_EQ(tweens.ActiveCount(), 1);  // the one made by OnKill

  // Completing from inside its own update, and Kill(target) of a tween whose callback kills.
  Tween c = MoveX(10, 1.0f, &y).OnUpdate([&] { c.Complete(); });
  Step(0.1f);
  EXPECT_EQ(x, 10.0f);
  EXPECT_FALSE(c.IsActive());
  MoveX(1, 1.0f, &y).OnKill([&] { tweens.Kill(&y); });
  MoveX(1, 1.0f, &y);
  EXPECT_EQ(tweens.Kill(&y), 2);
  EXPECT_EQ(tweens.CountFor(&y), 0);
}

TEST_F(TweenTest, OldHandlesAreHarmless) {
  Tween t = MoveX(1, 1.0f).SetId(4);
  Tween copy = t;
  EXPECT_TRUE(copy == t);
  t.Kill();
  // Every call on a dead handle is a no-op with neutral answers.
  copy.SetEase(Ease::InBack).SetDelay(1).SetLoops(3).SetTarget(&x).OnComplete([] {}).From(1.0f);
  copy.Pause();
  copy.Play();
  copy.Restart();
  copy.Complete();
  copy.Kill(true);
  EXPECT_FALSE(copy.IsActive());
  EXPECT_FALSE(copy.IsPlaying());
  EXPECT_EQ(copy.Elapsed(), 0.0f);
  EXPECT_EQ(copy.Duration(), 0.0f);
  EXPECT_EQ(copy.Target(), nullptr);
  EXPECT_EQ(tweens.CountFor(&x), 0);
  Step(1.0f);
  EXPECT_EQ(x, 0.0f);

  Tween none;
  none.Complete();
  EXPECT_FALSE(none.IsActive());

  // A handle that outlives its manager.
  Tween orphan;
  {
    Tweens local;
    orphan = local.Float(0, 1, 1, [](float) {});
    local.Update(0.1f, 0.1f);
    EXPECT_TRUE(orphan.IsActive());
  }
  EXPECT_FALSE(orphan.IsActive());
  orphan.Kill();
}

TEST_F(TweenTest, ValueKinds) {
  std::vector<int> steps;
  tweens.Float(0, 100, 1.0f, [&](float v) { steps.push_back(static_cast<int>(v + 0.5f)); })
      .SetEase(Ease::Linear);
  glm::vec4 colour(1, 0, 0, 1);
  tweens
      .To([&] { return colour; }, [&](const glm::vec4& v) { colour = v; }, glm::vec4(0, 0, 1, 0),
          1.0f)
      .SetEase(Ease::Linear);
  glm::quat q(1, 0, 0, 0);
  const glm::quat end = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
  tweens.To([&] { return q; }, [&](const glm::quat& v) { q = v; }, end, 1.0f).SetEase(Ease::Linear);
  Step(0.5f);
  EXPECT_EQ(steps, std::vector<int>({50}));
  EXPECT_NEAR(colour.x, 0.5f, 1e-6);
  EXPECT_NEAR(colour.z, 0.5f, 1e-6);
  EXPECT_NEAR(colour.w, 0.5f, 1e-6);
  EXPECT_NEAR(glm::degrees(glm::angle(q)), 45.0f, 1e-3);
  Step(0.5f);
  EXPECT_EQ(steps.back(), 100);
  EXPECT_EQ(colour, glm::vec4(0, 0, 1, 0));
  EXPECT_EQ(q, end);
}

}  // namespace
}  // namespace engine
