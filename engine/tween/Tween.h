#pragma once
// A handle to a tween (or, through Sequence, a sequence) made by engine::Tweens.
//
// Handles are cheap to copy and always safe: once the tween is killed or has completed, every
// call is a harmless no-op and IsActive() is false; queries then answer 0 / false. A default
// handle refers to nothing.
//
// Options return the handle so they chain: tweens.To(...).SetEase(Ease::OutBack).SetDelay(0.5f).
// Set a tween's options before adding it to a sequence: the sequence places it by its delay,
// duration and loops at that moment. Controls (Pause, Play, Restart, Complete) on a tween that
// belongs to a sequence are ignored with a warning: the sequence drives it. Kill() works on such a
// tween: it stops animating and the sequence goes on without it.
//
// Callback order within one update: OnStart (once, when the delay is over and the start value has
// been read), then for every loop boundary crossed OnStepComplete, then the new value is applied
// and OnUpdate fires, then at the very end OnStepComplete and OnComplete, then OnKill when the
// finished tween is removed.

#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>

#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"

namespace engine {

namespace tween_detail {
class TweenNode;
}

class Tween {
 public:
  Tween() = default;

  // Library default: OutQuad for tweens, Linear for sequences and shakes. See Ease.h for the
  // meaning of the two parameters.
  Tween& SetEase(Ease ease, float overshootOrAmplitude = kDefaultOvershoot, float period = 0.0f);
  Tween& SetDelay(float seconds);
  // loops: 1 plays once, -1 forever (0 and other negatives count as 1 and -1).
  Tween& SetLoops(int loops, LoopType loopType = LoopType::Restart);
  // true: runs on real time, unaffected by the time scale.
  Tween& SetUpdate(bool independentOfTimeScale);
  Tween& SetTarget(const void* target);
  Tween& SetId(int id);
  // The end value becomes start + end (for rotations: start angles + end angles).
  Tween& SetRelative(bool relative = true);
  // false: a finished tween stays (paused at its end) until killed, so it can be restarted.
  Tween& SetAutoKill(bool autoKill);

  // Starts from `value` instead of reading the getter when the tween starts; with
  // setImmediately the value is also applied right now. The type must match the tween's.
  Tween& From(float value, bool setImmediately = false);
  Tween& From(const glm::vec2& value, bool setImmediately = false);
  Tween& From(const glm::vec3& value, bool setImmediately = false);
  Tween& From(const glm::vec4& value, bool setImmediately = false);
  Tween& From(const glm::quat& value, bool setImmediately = false);

  Tween& OnStart(std::function<void()> callback);
  Tween& OnUpdate(std::function<void()> callback);
  Tween& OnStepComplete(std::function<void()> callback);
  Tween& OnComplete(std::function<void()> callback);
  Tween& OnKill(std::function<void()> callback);

  void Pause();
  void Play();
  // Back to the start value and the start of the delay, playing.
  void Restart();
  // Jumps to the end value (for endless loops: the end of the current loop) and fires
  // OnComplete; the tween is then removed unless SetAutoKill(false).
  void Complete();
  void Kill(bool complete = false);

  bool IsActive() const;
  bool IsPlaying() const;
  bool IsComplete() const;
  // Seconds since the start (after the delay); includeLoops false: within the current loop.
  float Elapsed(bool includeLoops = true) const;
  // One loop's duration, or all loops' (infinity for endless loops). The delay is not included.
  float Duration(bool includeLoops = true) const;
  // Elapsed / Duration in [0, 1]; for endless loops with includeLoops, the current loop's.
  float ElapsedPercentage(bool includeLoops = true) const;
  int CompletedLoops() const;
  float Delay() const;
  const void* Target() const;
  int Id() const;

  // Same tween (both empty counts as the same).
  bool operator==(const Tween& other) const;

 protected:
  friend class Tweens;
  friend class Sequence;
  explicit Tween(std::weak_ptr<tween_detail::TweenNode> node) : node_(std::move(node)) {}
  // The live node, or null.
  std::shared_ptr<tween_detail::TweenNode> Lock() const;

  std::weak_ptr<tween_detail::TweenNode> node_;
};

}  // namespace engine
