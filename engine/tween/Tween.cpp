/*
 * Implements the tween handle as a thin layer over a weakly held TweenNode. Each option, control
 * and query locks the node first; if it is gone or killed, setters and controls do nothing and
 * queries return a neutral value such as 0, false or null. Most options are written straight into
 * the node, while changing the target and killing go through its owner. Pause, Play, Restart and
 * Complete also refuse tweens nested in a sequence.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "engine/log/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/detail/TweenNode.h"

namespace engine {

using tween_detail::TweenCallbacks;
using tween_detail::TweenNode;

// A killed node can still be in memory while someone holds a shared pointer to it, so expiry alone
// is not enough and alive is tested too. The returned pointer keeps the node in memory while the
// caller works on it.
std::shared_ptr<TweenNode> Tween::Lock() const {
  std::shared_ptr<TweenNode> node = node_.lock();
  if (node && !node->alive) return nullptr;
  return node;
}

Tween& Tween::SetEase(Ease ease, float overshootOrAmplitude, float period) {
  if (auto n = Lock()) {
    n->ease = ease;
    n->overshoot = overshootOrAmplitude;
    n->period = period;
  }
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  // Negative delays become 0, and so does NaN, because std::max keeps its first argument when the
  // comparison is false.
  if (auto n = Lock()) n->delay = std::max(0.0, static_cast<double>(seconds));
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType loopType) {
  if (auto n = Lock()) {
    // Leaves just two kinds of count, positive or -1 for endless: 0 becomes 1 and -5 becomes -1.
    // ElapsedPercentage relies on this when it tests loops > 0.
    if (loops == 0) loops = 1;
    if (loops < 0) loops = -1;
    n->loops = loops;
    n->loopType = loopType;
  }
  return *this;
}

Tween& Tween::SetUpdate(bool independentOfTimeScale) {
  if (auto n = Lock()) n->independent = independentOfTimeScale;
  return *this;
}

Tween& Tween::SetTarget(const void* target) {
  // Unlike the other options, the target is set through the owner, so Tweens learns of the change;
  // do not write the field directly here.
  if (auto n = Lock()) n->owner->SetNodeTarget(*n, target);
  return *this;
}

Tween& Tween::SetId(int id) {
  if (auto n = Lock()) n->id = id;
  return *this;
}

Tween& Tween::SetRelative(bool relative) {
  if (auto n = Lock()) n->relative = relative;
  return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
  if (auto n = Lock()) n->autoKill = autoKill;
  return *this;
}

namespace {

// Shared end of the From overloads. SetFrom returns false if the value's type is not the tween's
// own, for example a float given to a vec3 tween, and that is logged instead of being converted.
void SetFromValue(TweenNode* n, const tween_detail::FromValue& value, bool setImmediately) {
  if (!n) return;
  if (!n->SetFrom(value, setImmediately)) {
    LogError("Tween: From() value does not match the tween's value type");
  }
}

}  // namespace

Tween& Tween::From(float value, bool setImmediately) {
  // The temporary shared pointer from Lock() lives until the end of this statement, so the raw
  // pointer stays valid for the whole call.
  SetFromValue(Lock().get(), value, setImmediately);
  return *this;
}
Tween& Tween::From(const glm::vec2& value, bool setImmediately) {
  SetFromValue(Lock().get(), value, setImmediately);
  return *this;
}
Tween& Tween::From(const glm::vec3& value, bool setImmediately) {
  SetFromValue(Lock().get(), value, setImmediately);
  return *this;
}
Tween& Tween::From(const glm::vec4& value, bool setImmediately) {
  SetFromValue(Lock().get(), value, setImmediately);
  return *this;
}
Tween& Tween::From(const glm::quat& value, bool setImmediately) {
  SetFromValue(Lock().get(), value, setImmediately);
  return *this;
}

Tween& Tween::OnStart(std::function<void()> callback) {
  // The pointer to member names the callback slot, so one SetCallback serves all five events.
  if (auto n = Lock()) n->SetCallback(&TweenCallbacks::onStart, std::move(callback));
  return *this;
}
Tween& Tween::OnUpdate(std::function<void()> callback) {
  if (auto n = Lock()) n->SetCallback(&TweenCallbacks::onUpdate, std::move(callback));
  return *this;
}
Tween& Tween::OnStepComplete(std::function<void()> callback) {
  if (auto n = Lock()) n->SetCallback(&TweenCallbacks::onStepComplete, std::move(callback));
  return *this;
}
Tween& Tween::OnComplete(std::function<void()> callback) {
  if (auto n = Lock()) n->SetCallback(&TweenCallbacks::onComplete, std::move(callback));
  return *this;
}
Tween& Tween::OnKill(std::function<void()> callback) {
  if (auto n = Lock()) n->SetCallback(&TweenCallbacks::onKill, std::move(callback));
  return *this;
}

namespace {

// Controls on a nested tween would fight the sequence that drives it.
std::shared_ptr<TweenNode> ControllableRoot(std::shared_ptr<TweenNode> n, const char* what) {
  // A null node passes through without a warning, so callers need one test for both dead and
  // nested tweens.
  if (n && n->nested) {
    LogWarning(std::string("Tween: ") + what + "() ignored on a tween inside a sequence");
    return nullptr;
  }
  return n;
}

}  // namespace

void Tween::Pause() {
  // Only the flag changes; elapsed time is kept, so Play goes on from the same point.
  if (auto n = ControllableRoot(Lock(), "Pause")) n->playing = false;
}

void Tween::Play() {
  if (auto n = ControllableRoot(Lock(), "Play")) {
    // A finished tween that was kept stays at its end when Play is called.
    if (!n->finished) n->playing = true;
  }
}

void Tween::Restart() {
  if (auto n = ControllableRoot(Lock(), "Restart")) n->RestartNow();
}

void Tween::Complete() {
  if (auto n = ControllableRoot(Lock(), "Complete")) {
    n->CompleteNow();
    // A finished tween that is kept (SetAutoKill(false)) waits at its end.
  }
}

void Tween::Kill(bool complete) {
  // Does not use ControllableRoot, so a nested tween can be killed although it cannot be paused.
  if (auto n = Lock()) n->owner->KillNode(*n, complete);
}

bool Tween::IsActive() const { return Lock() != nullptr; }

bool Tween::IsPlaying() const {
  auto n = Lock();
  // A nested tween reports false even while its sequence is running.
  return n && n->playing && !n->finished && !n->nested;
}

bool Tween::IsComplete() const {
  auto n = Lock();
  return n && n->finished;
}

float Tween::Elapsed(bool includeLoops) const {
  auto n = Lock();
  if (!n) return 0.0f;
  if (includeLoops) return static_cast<float>(n->elapsed);
  // At the end, the subtraction below would give 0 instead of a full loop: with a duration of 2,
  // elapsed 6 and 3 completed loops, 6 - 3 * 2 = 0.
  if (n->finished) return static_cast<float>(n->duration);
  return static_cast<float>(std::max(0.0, n->elapsed - n->completed * n->duration));
}

float Tween::Duration(bool includeLoops) const {
  auto n = Lock();
  if (!n) return 0.0f;
  return static_cast<float>(includeLoops ? n->TotalDuration() : n->duration);
}

float Tween::ElapsedPercentage(bool includeLoops) const {
  auto n = Lock();
  if (!n) return 0.0f;
  if (n->finished) return 1.0f;
  // Avoids dividing by zero for instant tweens, which read 0 until they finish and 1 afterwards.
  if (n->duration <= 0) return 0.0f;
  // Endless tweens have no total to divide by, so they fall through to the fraction of the current
  // loop. With a duration of 2, a total of 6, elapsed 5 and 2 completed loops, this branch gives 5
  // / 6 and the one below 0.5.
  if (includeLoops && n->loops > 0) {
    return static_cast<float>(std::clamp(n->elapsed / n->TotalDuration(), 0.0, 1.0));
  }
  const double inLoop = n->elapsed - n->completed * n->duration;
  return static_cast<float>(std::clamp(inLoop / n->duration, 0.0, 1.0));
}

int Tween::CompletedLoops() const {
  auto n = Lock();
  return n ? n->completed : 0;
}

float Tween::Delay() const {
  auto n = Lock();
  return n ? static_cast<float>(n->delay) : 0.0f;
}

const void* Tween::Target() const {
  auto n = Lock();
  return n ? n->target : nullptr;
}

int Tween::Id() const {
  auto n = Lock();
  return n ? n->id : 0;
}

// Compares ownership instead of locked pointers, so copies of a handle stay equal after the tween
// dies and handles to different dead tweens stay distinct. Two default handles are equal.
bool Tween::operator==(const Tween& other) const {
  return !node_.owner_before(other.node_) && !other.node_.owner_before(node_);
}

}  // namespace engine
