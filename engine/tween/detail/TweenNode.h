#pragma once
// Internal to the tween module: the state and timing shared by every tween and sequence.
//
// Ownership: the manager (Tweens) owns root nodes through shared pointers and a sequence owns its
// children the same way; handles (Tween, Sequence) hold weak pointers, so a handle to a killed and
// freed node simply finds nothing. Dead nodes stay allocated until the manager's next Update, so
// raw pointers held during a call (the target index, a kill-by-target snapshot, a callback that is
// running) never dangle.
//
// Time: `elapsed` counts seconds since the node started (after its delay) across all loops, as a
// double so that thousands of fixed steps add up without drift. Every jump in time bumps `epoch`;
// code that fires callbacks checks Valid(epoch) afterwards and stops if a callback killed,
// restarted or completed the node (or jumped it again) in the meantime.

#include <cstdint>
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <variant>
#include <vector>

#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"

namespace engine {
class Tweens;
}

namespace engine::tween_detail {

// Fixed steps are floats (1/200 s is not exact): a time within this of a boundary counts as on it,
// so 200 steps of 0.005f complete a 1 s tween on the 200th step and not the 201st.
inline constexpr double kTimeEpsilon = 1e-6;

using FromValue = std::variant<float, glm::vec2, glm::vec3, glm::vec4, glm::quat>;

// Each callback lives on the heap so that replacing it from inside a callback never moves the
// function object that is running; the replaced one is parked in `retired` until it returns.
struct TweenCallbacks {
  using Slot = std::unique_ptr<std::function<void()>>;
  Slot onStart;
  Slot onUpdate;
  Slot onStepComplete;
  Slot onComplete;
  Slot onKill;
  int firingDepth = 0;
  std::vector<Slot> retired;
};

class TweenNode {
 public:
  TweenNode(Tweens& owner, double duration);
  virtual ~TweenNode() = default;
  TweenNode(const TweenNode&) = delete;
  TweenNode& operator=(const TweenNode&) = delete;

  // --- time (see the header comment) ---
  // Root nodes only: one manager update of `dt` seconds on this node's clock.
  void Advance(double dt);
  // Moves to `t` seconds after the start, firing loop and completion callbacks on the way.
  void GotoElapsed(double t);
  // Reads start values and fires OnStart; once per node.
  void Start();
  // Jumps to the end (the end of the current loop for endless loops) and fires OnComplete.
  void CompleteNow();
  // Back to the start, delay included, and playing.
  void RestartNow();
  // Silently back to elapsed 0, showing the start values if the node has started.
  virtual void Rewind();

  double TotalDuration() const;
  // The time this node takes inside a sequence: its delay plus all its loops.
  double SpanInParent() const { return delay + TotalDuration(); }
  bool Valid(uint32_t e) const { return alive && epoch == e; }
  // The ease's progress for a position inside loop `loop` (mirrored on Yoyo's backward loops).
  float EasedProgress(int loop, double position) const;
  // How many whole changes an Incremental tween adds in loop `loop`.
  int Cycle(int loop) const;

  // --- behaviour of each kind ---
  virtual void Startup() {}
  virtual void Render(int loop, double position) = 0;
  virtual void BeginLoop(int /*loop*/) {}
  virtual void ResetPass() {}
  virtual void OnKilled() {}
  virtual bool SetFrom(const FromValue& /*value*/, bool /*setImmediately*/) { return false; }
  virtual void SetIncrementOffset(int offset) { incrementOffset = offset; }
  virtual bool IsSequence() const { return false; }

  TweenCallbacks& Callbacks();
  void SetCallback(TweenCallbacks::Slot TweenCallbacks::*which, std::function<void()> fn);
  void Fire(TweenCallbacks::Slot TweenCallbacks::*which);

  Tweens* owner;
  const void* target = nullptr;
  int id = 0;
  int targetSlot = -1;  // index in the manager's per-target list, -1 when not listed

  double duration;
  double delay = 0;
  int loops = 1;  // -1: endless
  LoopType loopType = LoopType::Restart;
  Ease ease = Ease::OutQuad;
  float overshoot = kDefaultOvershoot;
  float period = 0;
  bool independent = false;  // runs on real time
  bool autoKill = true;
  bool relative = false;

  bool alive = true;
  bool playing = true;
  bool nested = false;   // owned by a sequence
  bool started = false;  // start values read, OnStart fired
  bool delayDone = false;
  bool finished = false;  // reached the end of its last loop
  bool rendered = false;  // has applied a value at least once

  double delayElapsed = 0;
  double elapsed = 0;
  int completed = 0;  // whole loops completed
  int incrementOffset = 0;
  uint32_t epoch = 0;

  std::unique_ptr<TweenCallbacks> callbacks;  // allocated when the first callback is set
};

}  // namespace engine::tween_detail
