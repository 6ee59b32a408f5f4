#include "engine/tween/detail/TweenNode.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/tween/Tweens.h"

namespace engine::tween_detail {

TweenNode::TweenNode(Tweens& owner, double duration)
    : owner(&owner), duration(std::max(0.0, duration)) {}

double TweenNode::TotalDuration() const {
  if (loops < 0) return std::numeric_limits<double>::infinity();
  return duration * loops;
}

float TweenNode::EasedProgress(int loop, double position) const {
  const bool backward = loopType == LoopType::Yoyo && loop % 2 == 1;
  const double time = backward ? duration - position : position;
  return Evaluate(ease, static_cast<float>(time), static_cast<float>(duration), overshoot, period);
}

int TweenNode::Cycle(int loop) const {
  return loopType == LoopType::Incremental ? incrementOffset + loop : incrementOffset;
}

void TweenNode::Start() {
  started = true;
  Startup();
  Fire(&TweenCallbacks::onStart);
}

void TweenNode::Advance(double dt) {
  if (!delayDone) {
    delayElapsed += dt;
    if (delayElapsed < delay - kTimeEpsilon) return;
    // The part of this step beyond the delay already counts for the tween itself.
    const double over = std::max(0.0, delayElapsed - delay);
    delayElapsed = delay;
    delayDone = true;
    if (!started) {
      const uint32_t e = epoch;
      Start();
      if (!Valid(e)) return;
    }
    GotoElapsed(elapsed + over);
    return;
  }
  GotoElapsed(elapsed + dt);
}

void TweenNode::GotoElapsed(double t) {
  const uint32_t e = ++epoch;
  // Endless loops of nothing would never get through a single update: play them once.
  if (duration <= 0 && loops < 0) loops = 1;
  t = std::clamp(t, 0.0, TotalDuration());

  bool finish = false;
  int loop = 0;
  double position = 0;
  const double loopStart = completed * duration;
  if (!finished && duration > 0 && t >= loopStart && t + kTimeEpsilon < loopStart + duration) {
    // Still inside the current loop (every frame but a few): no division or floor needed.
    loop = completed;
    position = t - loopStart;
  } else if (duration <= 0) {
    finish = true;
  } else {
    const double k = std::floor((t + kTimeEpsilon) / duration);
    if (loops >= 0 && k >= loops) {
      finish = true;
    } else {
      loop = static_cast<int>(std::min(k, static_cast<double>(INT_MAX - 1)));
      position = std::max(0.0, t - k * duration);
    }
  }
  const bool wasFinished = finished;
  const int targetLoop = finish ? loops : loop;

  // Each loop boundary crossed on the way shows that loop's end before the next one begins, so a
  // sequence fires the callbacks of every pass and OnStepComplete sees the loop's end value.
  while (completed < targetLoop) {
    if (finish && completed == loops - 1) break;  // the last loop ends below
    Render(completed, duration);
    if (!Valid(e)) return;
    ++completed;
    Fire(&TweenCallbacks::onStepComplete);
    if (!Valid(e)) return;
    BeginLoop(completed);
    if (!Valid(e)) return;
  }
  if (completed > targetLoop) {  // moved backwards (a sequence going back over a nested tween)
    completed = targetLoop;
    ResetPass();
  }

  elapsed = t;
  finished = finish;
  if (finish) {
    Render(loops - 1, duration);
  } else {
    Render(completed, position);
  }
  if (!Valid(e)) return;
  rendered = true;
  Fire(&TweenCallbacks::onUpdate);
  if (!Valid(e)) return;

  if (finish && !wasFinished) {
    completed = loops;
    Fire(&TweenCallbacks::onStepComplete);
    if (!Valid(e)) return;
    Fire(&TweenCallbacks::onComplete);
    if (!Valid(e)) return;
    if (!nested) {
      if (autoKill) {
        owner->KillNode(*this, false);
      } else {
        playing = false;
      }
    }
  }
}

void TweenNode::CompleteNow() {
  if (!alive || finished) return;
  const uint32_t e = epoch;
  if (!started) {
    Start();
    if (!Valid(e)) return;
  }
  delayDone = true;
  delayElapsed = delay;
  // Endless loops complete at the end of the loop they are in.
  if (loops < 0) loops = completed + 1;
  GotoElapsed(TotalDuration());
}

void TweenNode::RestartNow() {
  if (!alive) return;
  Rewind();
  delayElapsed = 0;
  delayDone = false;
  playing = true;
}

void TweenNode::Rewind() {
  ++epoch;
  elapsed = 0;
  completed = 0;
  finished = false;
  if (started && rendered) Render(0, 0);
}

TweenCallbacks& TweenNode::Callbacks() {
  if (!callbacks) callbacks = std::make_unique<TweenCallbacks>();
  return *callbacks;
}

void TweenNode::SetCallback(TweenCallbacks::Slot TweenCallbacks::*which, std::function<void()> fn) {
  TweenCallbacks& c = Callbacks();
  if (c.firingDepth > 0 && c.*which) c.retired.push_back(std::move(c.*which));
  if (fn) {
    c.*which = std::make_unique<std::function<void()>>(std::move(fn));
  } else {
    c.*which = nullptr;
  }
}

void TweenNode::Fire(TweenCallbacks::Slot TweenCallbacks::*which) {
  if (!callbacks) return;
  TweenCallbacks& c = *callbacks;
  std::function<void()>* fn = (c.*which).get();
  if (!fn) return;
  ++c.firingDepth;
  (*fn)();
  if (--c.firingDepth == 0 && !c.retired.empty()) c.retired.clear();
}

}  // namespace engine::tween_detail
