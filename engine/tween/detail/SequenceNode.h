#pragma once
// Internal to the tween module: the timeline behind a Sequence handle (see Sequence.h for the
// behaviour). Items are kept sorted by time, ties in the order they were added; that order is the
// timeline order for rendering tweens and firing callbacks.

#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/detail/TweenNode.h"

namespace engine::tween_detail {

class SequenceNode final : public TweenNode {
 public:
  struct Item {
    double time = 0;
    std::shared_ptr<TweenNode> tween;  // or
    std::function<void()> callback;
    bool fired = false;  // this pass
  };

  explicit SequenceNode(Tweens& owner);

  // Building; each logs and refuses what it cannot do (returns false).
  enum class Place { Append, Prepend, Join, Insert };
  bool AddTween(const std::shared_ptr<TweenNode>& tween, Place place, double atTime);
  bool AddCallback(std::function<void()> callback, double atTime);  // atTime < 0: at the end
  bool AddInterval(double seconds, bool prepend);

  void Render(int loop, double position) override;
  void Rewind() override;
  void BeginLoop(int loop) override;
  void ResetPass() override;
  void OnKilled() override;
  void SetIncrementOffset(int offset) override;
  bool IsSequence() const override { return true; }

 private:
  bool CanBuild(const char* what) const;
  void InsertSorted(Item item);
  void Shift(double seconds);
  void RenderTimeline(double tau);
  void RenderChild(Item& item, double tau);
  void SetChildOffsets(int offset);

  std::vector<Item> items_;
  double lastTweenTime_ = 0;  // where Join places a tween
  double lastTau_ = 0;        // timeline time last shown
};

}  // namespace engine::tween_detail
