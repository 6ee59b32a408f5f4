#pragma once
// A handle to a sequence: tweens, intervals and callbacks placed on one timeline that plays as a
// single tween (made by Tweens::NewSequence()).
//
// Building: Append places a tween at the current end; Join places it at the start of the most
// recently appended, joined, inserted or prepended tween; Insert at a given time; Prepend at 0,
// pushing everything else later. Intervals add empty time; callbacks fire at a time. A tween added
// to a sequence belongs to it: it is no longer updated on its own, it must not have started yet,
// and it can belong to one sequence only. A sequence cannot be changed once it has started.
//
// Playing: the sequence's ease (Linear by default) maps the sequence's own time to the timeline
// time; nested tweens keep their own eases. A nested tween reads its start value when the
// timeline first reaches it. Callbacks fire once per pass, in timeline order, when the timeline
// crosses their time, even when one step crosses several; on a Yoyo pass going backwards they
// fire again in reverse order. Tweens whose span the timeline did not touch in a step are left
// alone, so of two tweens writing the same value in turn, the one the timeline is in wins.

#include <functional>
#include <memory>
#include <utility>

#include "engine/tween/Tween.h"

namespace engine {

class Sequence : public Tween {
 public:
  Sequence() = default;

  Sequence& Append(const Tween& tween);
  Sequence& AppendInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> callback);
  Sequence& Prepend(const Tween& tween);
  Sequence& PrependInterval(float seconds);
  Sequence& Insert(float atTime, const Tween& tween);
  Sequence& InsertCallback(float atTime, std::function<void()> callback);
  Sequence& Join(const Tween& tween);

  // The options of Tween, returning the sequence so that building can go on in the same chain.
  Sequence& SetEase(Ease ease, float overshootOrAmplitude = kDefaultOvershoot,
                    float period = 0.0f) {
    Tween::SetEase(ease, overshootOrAmplitude, period);
    return *this;
  }
  Sequence& SetDelay(float seconds) {
    Tween::SetDelay(seconds);
    return *this;
  }
  Sequence& SetLoops(int loops, LoopType loopType = LoopType::Restart) {
    Tween::SetLoops(loops, loopType);
    return *this;
  }
  Sequence& SetUpdate(bool independentOfTimeScale) {
    Tween::SetUpdate(independentOfTimeScale);
    return *this;
  }
  Sequence& SetTarget(const void* target) {
    Tween::SetTarget(target);
    return *this;
  }
  Sequence& SetId(int id) {
    Tween::SetId(id);
    return *this;
  }
  Sequence& SetAutoKill(bool autoKill) {
    Tween::SetAutoKill(autoKill);
    return *this;
  }
  Sequence& OnStart(std::function<void()> callback) {
    Tween::OnStart(std::move(callback));
    return *this;
  }
  Sequence& OnUpdate(std::function<void()> callback) {
    Tween::OnUpdate(std::move(callback));
    return *this;
  }
  Sequence& OnStepComplete(std::function<void()> callback) {
    Tween::OnStepComplete(std::move(callback));
    return *this;
  }
  Sequence& OnComplete(std::function<void()> callback) {
    Tween::OnComplete(std::move(callback));
    return *this;
  }
  Sequence& OnKill(std::function<void()> callback) {
    Tween::OnKill(std::move(callback));
    return *this;
  }

 private:
  friend class Tweens;
  explicit Sequence(std::weak_ptr<tween_detail::TweenNode> node) : Tween(std::move(node)) {}
};

}  // namespace engine
