/*
 * Plays child tweens and callbacks on one timeline, held as items sorted by time. Adding items
 * extends the duration and is refused once the sequence has started. Render turns a loop position
 * into a timeline time, and RenderTimeline moves from lastTau_ to it, firing the callbacks it
 * crosses and placing each child. BeginLoop and Rewind put children back and rearm callbacks. A
 * callback may kill or rewind the sequence itself, so the epoch is checked after each item.
 */
#include "engine/tween/detail/SequenceNode.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/log/Log.h"
#include "engine/tween/Tweens.h"

namespace engine::tween_detail {

SequenceNode::SequenceNode(Tweens& owner) : TweenNode(owner, 0.0) { ease = Ease::Linear; }

bool SequenceNode::CanBuild(const char* what) const {
  if (!alive) return false;
  if (started) {
    LogError(std::string("Sequence: cannot ") + what + " once the sequence has started");
    return false;
  }
  return true;
}

void SequenceNode::InsertSorted(Item item) {
  // upper_bound puts an item after those with an equal time, so they run in the order they were
  // added.
  const auto at = std::upper_bound(items_.begin(), items_.end(), item.time,
                                   [](double t, const Item& i) { return t < i.time; });
  items_.insert(at, std::move(item));
}

void SequenceNode::Shift(double seconds) {
  for (Item& i : items_) i.time += seconds;
  duration += seconds;
  // Moves along with the items, so a later Join still lines up with the same tween.
  lastTweenTime_ += seconds;
}

// Places a tween on the timeline. Appending spans 2 and 3 starts them at 0 and 2; joining a span
// of 4 also starts at 2 and stretches the duration to 6; prepending a span of 1 then moves
// everything by 1, making it 7.
bool SequenceNode::AddTween(const std::shared_ptr<TweenNode>& tween, Place place, double atTime) {
  if (!CanBuild("add a tween")) return false;
  if (!tween || !tween->alive) {
    LogError("Sequence: cannot add a tween that is no longer active");
    return false;
  }
  if (tween.get() == this || tween->owner != owner) {
    LogError("Sequence: cannot add a sequence to itself or a tween of another manager");
    return false;
  }
  if (tween->nested) {
    LogError("Sequence: the tween already belongs to a sequence");
    return false;
  }
  if (tween->started) {
    LogError("Sequence: cannot add a tween that has already started");
    return false;
  }
  // Settled before the span is read, because an endless tween would leave the timeline without an
  // end.
  if (tween->loops < 0) {
    LogWarning("Sequence: a nested tween cannot loop forever; it plays once");
    tween->loops = 1;
  }
  // Comes after all the checks, so a refused tween stays with the manager and keeps running by
  // itself.
  owner->OnNested(*tween);
  tween->SetIncrementOffset(incrementOffset);

  const double span = tween->SpanInParent();
  Item item;
  item.tween = tween;
  switch (place) {
    case Place::Append:
      item.time = duration;
      break;
    case Place::Join:
      item.time = lastTweenTime_;
      break;
    case Place::Insert:
      item.time = std::max(0.0, atTime);
      break;
    case Place::Prepend:
      Shift(span);
      item.time = 0;
      break;
  }
  lastTweenTime_ = item.time;
  duration = std::max(duration, item.time + span);
  if (place == Place::Prepend) {
    // Goes in front even of items at time 0, which InsertSorted would place ahead of it when the
    // span is zero.
    items_.insert(items_.begin(), std::move(item));
  } else {
    InsertSorted(std::move(item));
  }
  return true;
}

bool SequenceNode::AddCallback(std::function<void()> callback, double atTime) {
  if (!CanBuild("add a callback")) return false;
  Item item;
  item.time = atTime < 0 ? duration : atTime;
  item.callback = std::move(callback);
  if (!item.callback) return true;  // nothing to call: keeps the timeline as it was
  duration = std::max(duration, item.time);
  InsertSorted(std::move(item));
  return true;
}

bool SequenceNode::AddInterval(double seconds, bool prepend) {
  if (!CanBuild("add an interval")) return false;
  seconds = std::max(0.0, seconds);
  if (prepend) {
    Shift(seconds);
  } else {
    // lastTweenTime_ stays, so a Join after the interval still starts with the last tween, not
    // after the gap.
    duration += seconds;
  }
  return true;
}

void SequenceNode::Render(int loop, double position) {
  // Odd Yoyo loops run mirrored: with duration 4, position 1 maps to 3.
  const bool backward = loopType == LoopType::Yoyo && loop % 2 == 1;
  const double raw = backward ? duration - position : position;
  double tau = 0;
  if (duration > 0) {
    // Linear (the default) maps time to itself; going through float would blur callback times.
    tau = ease == Ease::Linear
              ? raw
              : duration * Evaluate(ease, static_cast<float>(raw), static_cast<float>(duration),
                                    overshoot, period);
  }
  RenderTimeline(tau);
}

void SequenceNode::RenderTimeline(double tau) {
  const uint32_t e = epoch;
  // Going backwards (a Yoyo pass, or an ease swinging back) visits items in reverse so that of
  // two tweens writing the same value the earlier one is shown last.
  const bool backward = tau < lastTau_;
  // The window is widened at both ends so rounding cannot step over a callback, and one at time 0
  // fires on the first step. Neighbouring windows overlap, so `fired` keeps a callback at their
  // border from firing twice.
  const double lo = std::min(lastTau_, tau) - kTimeEpsilon;
  const double hi = std::max(lastTau_, tau) + kTimeEpsilon;
  const size_t n = items_.size();
  for (size_t k = 0; k < n; ++k) {
    Item& item = items_[backward ? n - 1 - k : k];
    if (item.callback) {
      if (!item.fired && item.time >= lo && item.time <= hi) {
        item.fired = true;
        item.callback();
        // Returns without storing tau, so the lastTau_ set by a Rewind inside the callback is
        // kept.
        if (!Valid(e)) return;
      }
    } else {
      RenderChild(item, tau);
      if (!Valid(e)) return;
    }
  }
  lastTau_ = tau;
}

void SequenceNode::RenderChild(Item& item, double tau) {
  TweenNode& child = *item.tween;
  if (!child.alive) return;
  // With tau 3, an item at 1 and a delay of 0.5, the child is at 1.5. The clamp below makes a step
  // that jumps past the child land exactly on its end.
  const double local = tau - item.time - child.delay;
  if (local < -kTimeEpsilon) {
    // Not reached (any more): back to its start, in case the timeline went back over it.
    if (child.started && (child.elapsed > 0 || child.completed > 0 || child.finished)) {
      child.Rewind();
    }
    return;
  }
  const double t = std::clamp(local, 0.0, child.TotalDuration());
  if (!child.started) {
    const uint32_t ce = child.epoch;
    child.Start();  // the start value is read now that the timeline has reached the tween
    // OnStart may have killed or rewound the child, which makes the position computed above stale.
    if (!child.Valid(ce)) return;
  } else if (child.rendered && t == child.elapsed) {
    return;  // nothing changed for it in this step
  }
  child.GotoElapsed(t);
}

void SequenceNode::BeginLoop(int loop) {
  // A Yoyo pass starts where the last one ended, so its children and lastTau_ stay put. Other
  // loops rewind in reverse order, leaving the earliest child's start value on a shared target.
  if (loopType != LoopType::Yoyo) {
    if (loopType == LoopType::Incremental) SetChildOffsets(incrementOffset + loop);
    for (size_t k = items_.size(); k-- > 0;) {
      Item& item = items_[k];
      if (item.tween && item.tween->alive && item.tween->started) item.tween->Rewind();
    }
    lastTau_ = 0;
  }
  ResetPass();
}

void SequenceNode::Rewind() {
  // Makes a RenderTimeline that is still on the call stack stop at its next check.
  ++epoch;
  elapsed = 0;
  completed = 0;
  finished = false;
  if (loopType == LoopType::Incremental) SetChildOffsets(incrementOffset);
  for (size_t k = items_.size(); k-- > 0;) {
    Item& item = items_[k];
    if (item.tween && item.tween->alive && item.tween->started) item.tween->Rewind();
  }
  ResetPass();
  lastTau_ = 0;
}

void SequenceNode::ResetPass() {
  for (Item& item : items_) {
    item.fired = false;
    if (item.tween) item.tween->ResetPass();
  }
}

void SequenceNode::OnKilled() {
  for (Item& item : items_) {
    // Children are killed without completing, whatever was asked for the sequence; with
    // `complete`, KillNode has already run CompleteNow on it.
    if (item.tween && item.tween->alive) owner->KillNode(*item.tween, false);
  }
}

void SequenceNode::SetIncrementOffset(int offset) {
  incrementOffset = offset;
  // An Incremental sequence adds its own finished loops: offset 2 with 3 loops completed gives its
  // children 5. Nested sequences pass the sum further down in the same way.
  SetChildOffsets(offset + (loopType == LoopType::Incremental ? completed : 0));
}

void SequenceNode::SetChildOffsets(int offset) {
  for (Item& item : items_) {
    if (item.tween) item.tween->SetIncrementOffset(offset);
  }
}

}  // namespace engine::tween_detail
