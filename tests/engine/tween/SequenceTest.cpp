// Sequences: placing tweens, intervals and callbacks on a timeline, and playing it with eases,
// loops and kills.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/tween/Tweens.h"

namespace engine {
namespace {

struct Values {
  float p = 0, j = 0, a = 0, b = 0, c = 0, w = 0;
};

class SequenceTest : public ::testing::Test {
 protected:
  // Every way of placing things, in an order where later steps move earlier ones. The timeline
  // that results (seconds):
  //   p [0.25, 0.75]  j [0.25, 0.75]  a [0.75, 1.75]  w [1.25, 2.25]  b [1.75, 3.75]
  //   c [1.75, 2.75]; callbacks zero 0, afterA 1.75, two 2.75, end 4.25; duration 4.25
  Sequence NewSequence(Values& v) {
    Sequence s = tweens.NewSequence();
    s.Append(Ramp(v.a, 1.0f));         // a [0, 1]
    s.AppendCallback(Note("afterA"));  // at 1
    s.Append(Ramp(v.b, 2.0f));         // b [1, 3]
    s.Join(Ramp(v.c, 1.0f));           // c [1, 2]
    s.AppendInterval(0.5f);            // duration 3.5
    s.Insert(0.5f, Ramp(v.w, 1.0f));   // w [0.5, 1.5]
    s.InsertCallback(2.0f, Note("two"));
    s.Prepend(Ramp(v.p, 0.5f));  // everything + 0.5, p [0, 0.5]
    s.PrependInterval(0.25f);    // everything + 0.25
    s.Join(Ramp(v.j, 0.5f));     // with p
    s.AppendCallback(Note("end"));
    s.InsertCallback(0.0f, Note("zero"));
    return s;
  }

  // A linear 0 -> 1 tween of `v` (or to `to`), read from and written to `v`.
  Tween Ramp(float& v, float duration, float to = 1.0f) {
    return tweens.To([&v] { return v; }, [&v](const float& n) { v = n; }, to, duration)
        .SetEase(Ease::Linear);
  }
  std::function<void()> Note(const char* name) {
    return [this, name] { calls.emplace_back(name); };
  }
  void Step(float dt) { tweens.Update(dt, dt); }

  Tweens tweens;
  std::vector<std::string> calls;
};

TEST_F(SequenceTest, TimelinePlacesTweensIntervalsAndCallbacks) {
  Values v;
  Sequence seq = NewSequence(v);
  EXPECT_FLOAT_EQ(seq.Duration(), 4.25f);

  Step(0.5f);
  EXPECT_NEAR(v.p, 0.5f, 1e-5);
  EXPECT_NEAR(v.j, 0.5f, 1e-5);  // joined with the prepended tween
  EXPECT_EQ(v.a, 0.0f);
  EXPECT_EQ(calls, std::vector<std::string>({"zero"}));

  Step(1.0f);  // 1.5
  EXPECT_EQ(v.p, 1.0f);
  EXPECT_NEAR(v.a, 0.75f, 1e-5);
  EXPECT_NEAR(v.w, 0.25f, 1e-5);
  EXPECT_EQ(v.b, 0.0f);

  Step(0.75f);  // 2.25
  EXPECT_EQ(v.a, 1.0f);
  EXPECT_NEAR(v.b, 0.25f, 1e-5);
  EXPECT_NEAR(v.c, 0.5f, 1e-5);
  EXPECT_EQ(v.w, 1.0f);
  EXPECT_EQ(calls, std::vector<std::string>({"zero", "afterA"}));

  Step(1.75f);  // 4.0: everything has ended, the final callback not yet
  EXPECT_EQ(v.b, 1.0f);
  EXPECT_EQ(v.c, 1.0f);
  EXPECT_TRUE(seq.IsActive());
  Step(0.25f);
  EXPECT_EQ(calls, std::vector<std::string>({"zero", "afterA", "two", "end"}));
  EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceTest, OneLargeStepCrossesEveryCallbackInOrder) {
  Values v;
  NewSequence(v);
  Step(100.0f);
  EXPECT_EQ(calls, std::vector<std::string>({"zero", "afterA", "two", "end"}));
  EXPECT_EQ(v.a, 1.0f);
  EXPECT_EQ(v.b, 1.0f);
  EXPECT_EQ(v.w, 1.0f);
}

TEST_F(SequenceTest, SequenceEaseMapsTheTimelineAndNestedEasesStayTheirOwn) {
  float linear = 0, own = 0;
  Sequence seq = tweens.NewSequence().SetEase(Ease::InQuad);
  seq.Append(Ramp(linear, 1.0f));
  Step(0.5f);
  EXPECT_NEAR(linear, 0.25f, 1e-5);

  Sequence plain = tweens.NewSequence();  // Linear by default
  plain.Append(Ramp(own, 1.0f).SetEase(Ease::OutQuad));
  Step(0.5f);
  EXPECT_NEAR(own, 0.75f, 1e-5);
}

TEST_F(SequenceTest, NestedTweenReadsItsStartWhenReached) {
  float x = 0;
  Sequence seq = tweens.NewSequence();
  seq.Append(Ramp(x, 1.0f, 1.0f)).AppendInterval(0.5f).Append(Ramp(x, 1.0f, 3.0f));
  Step(1.25f);
  EXPECT_EQ(x, 1.0f);
  x = 10;       // moved by someone else before the second tween is reached
  Step(0.75f);  // 2.0: the second tween is half a second in, from 10
  EXPECT_NEAR(x, 10 + (3 - 10) * 0.5f, 1e-5);

  // In one step across both, the second starts from the first's end value.
  float y = 0;
  Sequence again = tweens.NewSequence();
  again.Append(Ramp(y, 1.0f, 1.0f)).Append(Ramp(y, 1.0f, 3.0f));
  Step(1.5f);
  EXPECT_NEAR(y, 2.0f, 1e-5);
}

TEST_F(SequenceTest, LoopsOfASequence) {
  // Two tweens of the same value, 0 -> 1 -> 2. Sample the middle of the second pass.
  struct Case {
    LoopType type;
    float at1_5;  // pass 2, 0.5 s in
    float at2_5;  // pass 2, 1.5 s in
    float end;
  };
  const Case cases[] = {
      {LoopType::Restart, 0.5f, 1.5f, 2.0f},
      {LoopType::Yoyo, 1.5f, 0.5f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    float x = 0;
    int steps = 0;
    Sequence seq = tweens.NewSequence().SetLoops(2, c.type).OnStepComplete([&] { ++steps; });
    seq.Append(Ramp(x, 1.0f, 1.0f)).Append(Ramp(x, 1.0f, 2.0f));
    Step(1.5f);
    EXPECT_NEAR(x, 1.5f, 1e-5);
    Step(1.0f);  // 2.5 = pass 2 at 0.5
    EXPECT_NEAR(x, c.at1_5, 1e-5);
    Step(1.0f);  // pass 2 at 1.5
    EXPECT_NEAR(x, c.at2_5, 1e-5);
    Step(0.5f);
    EXPECT_EQ(x, c.end);
    EXPECT_EQ(steps, 2);
    EXPECT_FALSE(seq.IsActive());
  }

  // A restarted pass shows the first tween's start even before the timeline reaches it again.
  float r = 0;
  Sequence restart = tweens.NewSequence().SetLoops(2);
  restart.AppendInterval(0.5f).Append(Ramp(r, 0.5f, 1.0f)).Append(Ramp(r, 0.5f, 2.0f));
  Step(1.75f);
  EXPECT_EQ(r, 0.0f);

  // Incremental: every nested tween moves on by its own change each pass.
  float x = 0, y = 0;
  Sequence seq = tweens.NewSequence().SetLoops(3, LoopType::Incremental);
  seq.Append(Ramp(x, 1.0f)).Append(Ramp(y, 1.0f));
  Step(2.5f);  // pass 2 at 0.5
  EXPECT_NEAR(x, 1.5f, 1e-5);
  EXPECT_EQ(y, 1.0f);
  Step(3.5f);
  EXPECT_EQ(x, 3.0f);
  EXPECT_EQ(y, 3.0f);
}

TEST_F(SequenceTest, CallbacksFireOncePerPassInTimelineOrder) {
  Sequence seq = tweens.NewSequence().SetLoops(2, LoopType::Yoyo);
  seq.AppendInterval(2.0f).InsertCallback(0.5f, Note("A")).InsertCallback(1.5f, Note("B"));
  Step(4.0f);  // both passes at once: forwards, then backwards
  EXPECT_EQ(calls, std::vector<std::string>({"A", "B", "B", "A"}));

  // An ease that swings past the end still fires a callback at the end once.
  calls.clear();
  Sequence swing = tweens.NewSequence().SetEase(Ease::OutBack).SetLoops(3);
  swing.AppendInterval(1.0f).AppendCallback(Note("end"));
  for (int i = 0; i < 30; ++i) Step(0.1f);
  EXPECT_EQ(calls, std::vector<std::string>({"end", "end", "end"}));
}

TEST_F(SequenceTest, KillingInsideASequence) {
  float a = 0, b = 0;
  int target = 0;
  bool childKilled = false;
  Sequence seq = tweens.NewSequence();
  Tween ta = Ramp(a, 1.0f).SetTarget(&target).OnKill([&] { childKilled = true; });
  Tween tb = Ramp(b, 1.0f);
  seq.Append(ta).Join(tb);
  EXPECT_EQ(tweens.ActiveCount(), 1);  // the nested tweens belong to the sequence
  Step(0.25f);
  EXPECT_EQ(tweens.CountFor(&target), 1);
  EXPECT_EQ(tweens.Kill(&target), 1);  // e.g. its object was destroyed
  EXPECT_TRUE(childKilled);
  Step(0.25f);
  EXPECT_NEAR(a, 0.25f, 1e-5);  // stopped
  EXPECT_NEAR(b, 0.5f, 1e-5);   // the rest goes on
  EXPECT_TRUE(seq.IsActive());

  seq.Kill();
  EXPECT_FALSE(tb.IsActive());
  EXPECT_EQ(tweens.ActiveCount(), 0);

  // A callback inside the timeline that kills its own sequence.
  float c = 0;
  Sequence self = tweens.NewSequence();
  self.Append(Ramp(c, 1.0f))
      .InsertCallback(0.5f, [&] { self.Kill(); })
      .AppendCallback(Note("after"));
  Step(2.0f);
  EXPECT_FALSE(self.IsActive());
  EXPECT_TRUE(calls.empty());
}

TEST_F(SequenceTest, RefusesWhatItCannotOwn) {
  LogCapture log;
  float x = 0;
  Tween t = Ramp(x, 1.0f);
  Sequence first = tweens.NewSequence();
  Sequence second = tweens.NewSequence();
  first.Append(t);
  second.Append(t);
  EXPECT_TRUE(log.Contains("already belongs to a sequence"));
  EXPECT_FLOAT_EQ(second.Duration(), 0.0f);

  Step(0.5f);
  EXPECT_NEAR(x, 0.5f, 1e-5);  // advanced once per update, by its sequence only
  float other = 0;
  first.Append(Ramp(other, 1.0f));
  EXPECT_TRUE(log.Contains("has started"));
  t.Pause();  // controlled by the sequence
  EXPECT_TRUE(log.Contains("ignored on a tween inside a sequence"));
  Step(0.25f);
  EXPECT_NEAR(x, 0.75f, 1e-5);
}

TEST_F(SequenceTest, DelayAndRealTime) {
  float x = 0;
  Sequence seq = tweens.NewSequence().SetDelay(0.5f).SetUpdate(true);
  seq.Append(Ramp(x, 1.0f));
  tweens.Update(0.75f * 1e-6f, 0.75f);
  EXPECT_NEAR(x, 0.25f, 1e-5);
}

}  // namespace
}  // namespace engine
