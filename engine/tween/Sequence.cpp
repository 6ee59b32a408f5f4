/*
 * Turns each building call into one request to the SequenceNode behind the handle, then returns
 * the same handle so that calls can be chained. The node is looked up again for every call, so
 * building on an empty or killed sequence changes nothing. Where an item lands on the timeline is
 * left to the node.
 */
#include "engine/tween/Sequence.h"

#include <memory>
#include <utility>

#include "engine/tween/detail/SequenceNode.h"

namespace engine {

using tween_detail::SequenceNode;
using tween_detail::TweenNode;
using Place = SequenceNode::Place;

namespace {

// Handles are only made as Sequence by Tweens::NewSequence, so the node is always a sequence;
// the check keeps a default or dead handle harmless.
SequenceNode* AsSequence(const std::shared_ptr<TweenNode>& node) {
  return node && node->IsSequence() ? static_cast<SequenceNode*>(node.get()) : nullptr;
}

}  // namespace

Sequence& Sequence::Append(const Tween& tween) {
  // The added tween is locked as well, so a dead tween handle reaches AddTween as null.
  if (SequenceNode* s = AsSequence(Lock())) s->AddTween(tween.Lock(), Place::Append, 0);
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (SequenceNode* s = AsSequence(Lock())) s->AddInterval(seconds, false);
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
  if (SequenceNode* s = AsSequence(Lock())) s->AddCallback(std::move(callback), -1.0);
  return *this;
}

Sequence& Sequence::Prepend(const Tween& tween) {
  if (SequenceNode* s = AsSequence(Lock())) s->AddTween(tween.Lock(), Place::Prepend, 0);
  return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
  if (SequenceNode* s = AsSequence(Lock())) s->AddInterval(seconds, true);
  return *this;
}

Sequence& Sequence::Insert(float atTime, const Tween& tween) {
  if (SequenceNode* s = AsSequence(Lock())) s->AddTween(tween.Lock(), Place::Insert, atTime);
  return *this;
}

Sequence& Sequence::InsertCallback(float atTime, std::function<void()> callback) {
  if (SequenceNode* s = AsSequence(Lock())) {
    // Negative times become 0 because AppendCallback passes -1.0 to ask for the end: without the
    // clamp, an atTime of -1 would look like an append.
    s->AddCallback(std::move(callback), atTime < 0 ? 0.0 : static_cast<double>(atTime));
  }
  return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
  if (SequenceNode* s = AsSequence(Lock())) s->AddTween(tween.Lock(), Place::Join, 0);
  return *this;
}

}  // namespace engine
