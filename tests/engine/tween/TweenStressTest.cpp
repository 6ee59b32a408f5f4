// Random use of the whole API, with callbacks that kill, complete, restart and create tweens in
// the middle of updates. After every frame the manager's books must agree with the handles: the
// active count with the live top-level handles, CountFor with the live handles of each target.
// Sanitizer builds turn any use of a freed tween into a failure here.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/tween/Tweens.h"

namespace engine {
namespace {

// Drives one tween manager from a seeded stream of numbers. A frame makes up to three random
// changes from outside, then runs an update whose callbacks draw from the same stream and make
// further changes, so later choices depend on the order in which callbacks ran. Created handles go
// into one of two lists, top-level or nested, and stay there after they die; the check recounts
// the live ones after the frame.
class Harness {
 public:
  explicit Harness(uint32_t seed) : state_(seed) {}

  void Frame() {
    const int actions = static_cast<int>(Next(4));
    for (int i = 0; i < actions; ++i) Act(false);
    const float dt = static_cast<float>(Next(300)) / 1000.0f;
    const bool paused = Next(5) == 0;
    // One frame in five nearly stops game time while real time runs on, so tweens set to real time
    // part ways with the rest.
    tweens_.Update(paused ? dt * 1e-6f : dt, dt);
  }

  void Check() const {
    int live = 0;
    for (const Tween& t : roots_) live += t.IsActive() ? 1 : 0;
    EXPECT_EQ(tweens_.ActiveCount(), live);
    for (const float& v : values_) {
      int count = 0;
      // Nested tweens count for their target but not in ActiveCount, hence both lists here and
      // only roots_ above.
      for (const auto* list : {&roots_, &nested_}) {
        for (const Tween& t : *list) count += (t.IsActive() && t.Target() == &v) ? 1 : 0;
      }
      EXPECT_EQ(tweens_.CountFor(&v), count);
    }
  }

 private:
  // `n` must not be zero. The state wraps at 32 bits, and the shift drops the low bits, which
  // repeat soonest. Seed 1 gives state 1015568748, shifted 3967065, so Next(4) is 1.
  uint32_t Next(uint32_t n) {
    state_ = state_ * 1664525u + 1013904223u;
    return (state_ >> 8) % n;
  }
  float* Value() { return &values_[Next(static_cast<uint32_t>(values_.size()))]; }
  // Often returns a dead handle, which puts calls on finished tweens under test too.
  Tween Pick() {
    if (roots_.empty()) return Tween();
    return roots_[Next(static_cast<uint32_t>(roots_.size()))];
  }

  Tween MakeTween(bool forSequence) {
    float* v = Value();
    Tween t = tweens_.To([v] { return *v; }, [v](const float& n) { *v = n; },
                         static_cast<float>(Next(10)), static_cast<float>(Next(5)) * 0.1f, v);
    if (Next(3) == 0) t.SetDelay(static_cast<float>(Next(3)) * 0.1f);
    // Inside a sequence the loop count stays finite; only a top-level tween may loop endlessly.
    if (Next(3) == 0)
      t.SetLoops(forSequence ? 2 : (Next(2) ? -1 : 3), static_cast<LoopType>(Next(3)));
    if (Next(4) == 0) t.SetUpdate(true);
    if (Next(3) == 0)
      t.OnUpdate([this] {
        if (Next(20) == 0) Act(true);
      });
    if (Next(3) == 0) t.OnComplete([this] { Act(true); });
    if (Next(4) == 0)
      t.OnKill([this] {
        if (Next(3) == 0) Act(true);
      });
    return t;
  }

  // One random thing; `inCallback` keeps callbacks from recursing without end.
  void Act(bool inCallback) {
    // Callbacks act at depths 1 to 3; a fourth level undoes its increment and returns, or the
    // limit would shrink for good.
    if (inCallback && ++depth_ > 3) {
      --depth_;
      return;
    }
    switch (Next(10)) {
      case 0:
      case 1:
        roots_.push_back(MakeTween(false));
        break;
      case 2: {
        Sequence s = tweens_.NewSequence();
        if (Next(2)) s.SetTarget(Value());
        if (Next(3) == 0) s.SetLoops(Next(2) ? -1 : 2, static_cast<LoopType>(Next(3)));
        const int parts = 1 + static_cast<int>(Next(3));
        for (int i = 0; i < parts; ++i) {
          Tween t = MakeTween(true);
          nested_.push_back(t);
          switch (Next(4)) {
            case 0:
              s.Append(t);
              break;
            case 1:
              s.Join(t);
              break;
            case 2:
              s.Insert(static_cast<float>(Next(5)) * 0.1f, t);
              break;
            default:
              s.Prepend(t);
              break;
          }
          if (Next(2)) s.InsertCallback(static_cast<float>(Next(5)) * 0.1f, [this] { Act(true); });
        }
        roots_.push_back(s);
        break;
      }
      case 3:
        tweens_.Kill(Value(), Next(2) == 0);
        break;
      case 4:
        Pick().Complete();
        break;
      case 5:
        Pick().Restart();
        break;
      case 6:
        Pick().Kill(Next(2) == 0);
        break;
      case 7: {
        Tween t = Pick();
        if (Next(2))
          t.Pause();
        else
          t.Play();
        break;
      }
      case 8:
        roots_.push_back(
            tweens_.DelayedCall(static_cast<float>(Next(4)) * 0.1f, [this] { Act(true); }));
        break;
      default:
        // About one action in 300 clears everything, rare enough for tweens to pile up in between.
        if (Next(30) == 0) tweens_.KillAll(Next(2) == 0);
        break;
    }
    if (inCallback) --depth_;
  }

  Tweens tweens_;
  // Never resized: setters and targets hold pointers to these elements.
  std::vector<float> values_ = std::vector<float>(8, 0.0f);
  std::vector<Tween> roots_;
  std::vector<Tween> nested_;
  uint32_t state_;
  int depth_ = 0;
};

TEST(TweenStressTest, BooksStayConsistentUnderRandomUse) {
  for (uint32_t seed : {1u, 2u, 3u, 4u}) {
    SCOPED_TRACE(seed);
    Harness h(seed);
    for (int frame = 0; frame < 400; ++frame) {
      h.Frame();
      h.Check();
      // Stops at the first bad frame, with the seed in the trace.
      if (::testing::Test::HasFailure()) return;
    }
  }
}

}  // namespace
}  // namespace engine
