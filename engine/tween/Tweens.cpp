/*
 * Owns the tweens and sequences, advances them and ends them. A factory builds a node and passes
 * it to Adopt, which parks it in pending_; the next Update moves it into running_ and advances it
 * on game or real time. byTarget_ keeps raw pointers beside that owning storage, so a node leaves
 * the index when it is killed, while its memory is released later by Compact. busy_ counts the
 * updates and kills in progress; while it is above zero Compact does nothing, which lets callbacks
 * create or kill tweens in the middle of a loop.
 */
#include "engine/tween/Tweens.h"

#include <utility>

#include "engine/log/Log.h"
#include "engine/tween/detail/RotationTweener.h"
#include "engine/tween/detail/SequenceNode.h"
#include "engine/tween/detail/ShakeTweener.h"
#include "engine/tween/detail/TweenNode.h"
#include "engine/tween/detail/ValueTweener.h"

namespace engine {

using tween_detail::RotationTweener;
using tween_detail::SequenceNode;
using tween_detail::ShakeTweener;
using tween_detail::TweenCallbacks;
using tween_detail::TweenNode;
using tween_detail::ValueTweener;

Tweens::Tweens() = default;

Tweens::~Tweens() {
  // No callbacks: the objects they would touch may be gone already.
  for (auto& n : running_) n->alive = false;
  for (auto& n : pending_) n->alive = false;
  // The index holds raw pointers, so it is emptied before the nodes are released.
  byTarget_.clear();
  running_.clear();
  pending_.clear();
}

Tween Tweens::Adopt(std::shared_ptr<TweenNode> node, const void* target) {
  ++activeCount_;
  if (target) SetNodeTarget(*node, target);
  // Taken before the move empties `node`. The handle is weak and pending_ is the owner, so a tween
  // keeps running when its caller drops the handle.
  std::weak_ptr<TweenNode> handle = node;
  pending_.push_back(std::move(node));
  return Tween(std::move(handle));
}

void Tweens::Update(float gameDt, float realDt) {
  // An inner Update would append to running_ and could reallocate it under the outer loop.
  if (busy_ > 0) {
    LogError("Tweens: Update called from inside a tween callback; ignored");
    return;
  }
  if (needsCompact_) Compact();
  ++busy_;
  // Tweens created since the last update join now; those created by callbacks below wait in
  // pending_ for the next update.
  for (auto& n : pending_) {
    // A nested tween is left out: its sequence shares ownership of it and drives it.
    if (n->alive && !n->nested) running_.push_back(std::move(n));
  }
  pending_.clear();
  // Adopt adds only to pending_ and Compact refuses to run while busy_ is set, so running_ keeps
  // its size and these indexes stay valid whatever the callbacks do.
  const size_t count = running_.size();
  for (size_t i = 0; i < count; ++i) {
    TweenNode& n = *running_[i];
    // Tested per tween, because a callback of an earlier one may have killed, paused or nested
    // this one during the same pass.
    if (!n.alive || n.nested || !n.playing || n.finished) continue;
    n.Advance(n.independent ? realDt : gameDt);
  }
  --busy_;
  if (needsCompact_) Compact();
}

void Tweens::Compact() {
  if (busy_ > 0) return;
  // Stable: the update order (creation order) must not change.
  std::erase_if(running_, [](const auto& n) { return !n->alive || n->nested; });
  std::erase_if(pending_, [](const auto& n) { return !n->alive || n->nested; });
  needsCompact_ = false;
}

Tween Tweens::To(TweenGetter<float> getter, TweenSetter<float> setter, float endValue,
                 float duration, const void* target) {
  return Adopt(std::make_shared<ValueTweener<float>>(*this, std::move(getter), std::move(setter),
                                                     endValue, duration),
               target);
}

Tween Tweens::To(TweenGetter<glm::vec2> getter, TweenSetter<glm::vec2> setter,
                 const glm::vec2& endValue, float duration, const void* target) {
  return Adopt(std::make_shared<ValueTweener<glm::vec2>>(*this, std::move(getter),
                                                         std::move(setter), endValue, duration),
               target);
}

Tween Tweens::To(TweenGetter<glm::vec3> getter, TweenSetter<glm::vec3> setter,
                 const glm::vec3& endValue, float duration, const void* target) {
  return Adopt(std::make_shared<ValueTweener<glm::vec3>>(*this, std::move(getter),
                                                         std::move(setter), endValue, duration),
               target);
}

Tween Tweens::To(TweenGetter<glm::vec4> getter, TweenSetter<glm::vec4> setter,
                 const glm::vec4& endValue, float duration, const void* target) {
  return Adopt(std::make_shared<ValueTweener<glm::vec4>>(*this, std::move(getter),
                                                         std::move(setter), endValue, duration),
               target);
}

Tween Tweens::To(TweenGetter<glm::quat> getter, TweenSetter<glm::quat> setter,
                 const glm::quat& endValue, float duration, const void* target) {
  return Adopt(std::make_shared<ValueTweener<glm::quat>>(*this, std::move(getter),
                                                         std::move(setter), endValue, duration),
               target);
}

Tween Tweens::Float(float from, float to, float duration, std::function<void(float)> onValue) {
  TweenSetter<float> setter;
  // An empty onValue leaves the setter empty too; a wrapper around it would throw
  // std::bad_function_call when called.
  if (onValue) setter = [fn = std::move(onValue)](const float& v) { fn(v); };
  auto node =
      std::make_shared<ValueTweener<float>>(*this, nullptr, std::move(setter), to, duration);
  // There is no getter to read a start value from, so it is fixed here; false means it is not
  // applied yet.
  node->SetFrom(from, false);
  return Adopt(std::move(node), nullptr);
}

Tween Tweens::Rotate(TweenGetter<glm::quat> getter, TweenSetter<glm::quat> setter,
                     const glm::vec3& eulerDegrees, float duration, RotateMode mode,
                     const void* target) {
  return Adopt(std::make_shared<RotationTweener>(*this, std::move(getter), std::move(setter),
                                                 eulerDegrees, duration, mode),
               target);
}

Tween Tweens::Shake(TweenGetter<glm::vec3> getter, TweenSetter<glm::vec3> setter, float duration,
                    const glm::vec3& strength, int vibrato, float randomness, bool snapping,
                    bool fadeOut, const void* target) {
  auto offsets =
      ShakeTweener::ShakeOffsets(random_, duration, strength, vibrato, randomness, fadeOut);
  return Adopt(std::make_shared<ShakeTweener>(*this, std::move(getter), std::move(setter),
                                              std::move(offsets), duration, snapping),
               target);
}

Tween Tweens::Shake(TweenGetter<glm::vec3> getter, TweenSetter<glm::vec3> setter, float duration,
                    float strength, int vibrato, float randomness, bool snapping, bool fadeOut,
                    const void* target) {
  // The single strength is used for all three axes, so z shakes as well.
  return Shake(std::move(getter), std::move(setter), duration, glm::vec3(strength), vibrato,
               randomness, snapping, fadeOut, target);
}

Tween Tweens::Punch(TweenGetter<glm::vec3> getter, TweenSetter<glm::vec3> setter,
                    const glm::vec3& punch, float duration, int vibrato, float elasticity,
                    const void* target) {
  // Nothing is drawn from random_, so adding a punch does not change the shakes created after it.
  auto offsets = ShakeTweener::PunchOffsets(duration, punch, vibrato, elasticity);
  return Adopt(std::make_shared<ShakeTweener>(*this, std::move(getter), std::move(setter),
                                              std::move(offsets), duration, false),
               target);
}

Tween Tweens::DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale) {
  // A sequence holding one callback at `delay`: it fires once per loop, like any sequence
  // callback, and the handle controls it like any tween.
  auto node = std::make_shared<SequenceNode>(*this);
  // Clamped because AddCallback takes a negative time to mean the current end of the timeline.
  node->AddCallback(std::move(callback), delay < 0 ? 0.0 : static_cast<double>(delay));
  node->independent = ignoreTimeScale;
  return Adopt(std::move(node), nullptr);
}

Sequence Tweens::NewSequence() {
  Tween t = Adopt(std::make_shared<SequenceNode>(*this), nullptr);
  return Sequence(t.node_);
}

// Ends one node, optionally jumping to its end first. The node is only marked and unindexed; the
// owning pointer stays in its list until Compact, so `node` remains valid while the callbacks
// below run.
void Tweens::KillNode(TweenNode& node, bool complete) {
  if (!node.alive) return;
  ++busy_;
  if (complete && !node.finished) node.CompleteNow();  // may already remove it (auto-kill)
  if (node.alive) {
    // Cleared before any callback, so a callback that kills this node again returns at the first
    // check and OnKill fires once.
    node.alive = false;
    node.playing = false;
    Unindex(node);
    // A nested node was already taken off the count by OnNested.
    if (!node.nested) --activeCount_;
    needsCompact_ = true;
    // A sequence kills its children here, so their OnKill callbacks come before its own.
    node.OnKilled();
    node.Fire(&TweenCallbacks::onKill);
  }
  --busy_;
}

void Tweens::SetNodeTarget(TweenNode& node, const void* target) {
  // Must come before target is overwritten, since Unindex finds the list through the old target.
  Unindex(node);
  node.target = target;
  if (!target || !node.alive) return;
  auto& list = byTarget_[target];
  node.targetSlot = static_cast<int>(list.size());
  list.push_back(&node);
}

// Removes the node in constant time by moving the last entry into its slot: taking A out of [A, B,
// C] gives [C, B], and C's targetSlot becomes 0. The list therefore does not keep creation order.
// A targetSlot of -1 means the node is not indexed.
void Tweens::Unindex(TweenNode& node) {
  if (node.targetSlot < 0) return;
  const auto it = byTarget_.find(node.target);
  if (it != byTarget_.end()) {
    auto& list = it->second;
    const auto slot = static_cast<size_t>(node.targetSlot);
    if (slot < list.size() && list[slot] == &node) {
      list[slot] = list.back();
      list[slot]->targetSlot = static_cast<int>(slot);
      list.pop_back();
      if (list.empty()) byTarget_.erase(it);
    }
  }
  node.targetSlot = -1;
}

// From here the node counts as part of its sequence. Its entry in running_ or pending_ is dropped
// by a later Compact or Update, not now, because this may be called in the middle of a loop.
void Tweens::OnNested(TweenNode& node) {
  node.nested = true;
  --activeCount_;
  needsCompact_ = true;
}

int Tweens::Kill(const void* target, bool complete) {
  if (!target) return 0;
  const auto it = byTarget_.find(target);
  if (it == byTarget_.end()) return 0;
  // Take the whole list first: callbacks fired while killing may add tweens for this target
  // (those survive) or kill some of these (skipped below).
  std::vector<TweenNode*> list = std::move(it->second);
  byTarget_.erase(it);
  // The nodes' list is gone, so their slots are cleared to make Unindex skip them.
  for (TweenNode* n : list) n->targetSlot = -1;
  ++busy_;
  int killed = 0;
  for (TweenNode* n : list) {
    // Killing a sequence also kills its children, so a child sharing this target may already be
    // dead here; it is then not counted.
    if (!n->alive) continue;
    KillNode(*n, complete);
    ++killed;
  }
  --busy_;
  return killed;
}

int Tweens::KillById(int id, bool complete) {
  // Collected first, because a callback that creates a tween grows pending_ and would invalidate
  // the iterators. Nested tweens are passed over even when their id matches.
  std::vector<TweenNode*> list;
  for (const auto* v : {&running_, &pending_}) {
    for (const auto& n : *v) {
      if (n->alive && !n->nested && n->id == id) list.push_back(n.get());
    }
  }
  ++busy_;
  int killed = 0;
  for (TweenNode* n : list) {
    if (!n->alive) continue;
    KillNode(*n, complete);
    ++killed;
  }
  --busy_;
  return killed;
}

// Only root nodes are listed, since a sequence takes its children with it. Tweens created by
// callbacks during the kill are not in the list and survive.
int Tweens::KillAll(bool complete) {
  std::vector<TweenNode*> list;
  list.reserve(running_.size() + pending_.size());
  for (const auto* v : {&running_, &pending_}) {
    for (const auto& n : *v) {
      if (n->alive && !n->nested) list.push_back(n.get());
    }
  }
  ++busy_;
  int killed = 0;
  for (TweenNode* n : list) {
    if (!n->alive) continue;
    KillNode(*n, complete);
    ++killed;
  }
  --busy_;
  return killed;
}

int Tweens::CountFor(const void* target) const {
  if (!target) return 0;
  const auto it = byTarget_.find(target);
  // Killed nodes are unindexed at once, so the list size needs no check for dead entries.
  return it == byTarget_.end() ? 0 : static_cast<int>(it->second.size());
}

}  // namespace engine
