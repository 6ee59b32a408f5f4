#pragma once
// The tween manager: creates tweens, sequences and delayed calls and advances them once per game
// frame. The game's world owns one (World::tweens()); tests make their own.
//
// Time model:
// - Update(gameDt, realDt) runs once per frame. A tween runs on game time unless
//   SetUpdate(true) puts it on real time; delayed calls run on real time by default, so they fire
//   while the game is paused (time scale 1e-6).
// - A tween created during a frame is first advanced by the next Update, never by the one that
//   is running; one created between frames is advanced by the next Update too.
// - Elapsed time carries over exactly: the part of a step past the delay, past a loop's end or
//   past the last loop is carried into what follows, never dropped or rounded to a frame.
// - Within one Update tweens advance in creation order, so of two tweens writing the same value
//   the newer one wins.
//
// Everything runs on the calling thread. Callbacks may create, kill or complete any tween,
// including the one that is calling back; the per-frame path allocates nothing for tweens that are
// simply running.

#include <cstdint>
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/tween/RotateMode.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenRandom.h"

namespace engine {

namespace tween_detail {
class TweenNode;
class SequenceNode;
}  // namespace tween_detail

template <class T>
using TweenGetter = std::function<T()>;
template <class T>
using TweenSetter = std::function<void(const T&)>;

class Tweens {
 public:
  Tweens();
  // Drops every tween without calling back: what they animate may already be gone.
  ~Tweens();
  Tweens(const Tweens&) = delete;
  Tweens& operator=(const Tweens&) = delete;

  void Update(float gameDt, float realDt);

  // Value tweens: from the getter's value when the tween starts (after its delay) to `endValue`.
  // `target` identifies what is animated for Kill(target) and may be null.
  Tween To(TweenGetter<float> getter, TweenSetter<float> setter, float endValue, float duration,
           const void* target = nullptr);
  Tween To(TweenGetter<glm::vec2> getter, TweenSetter<glm::vec2> setter, const glm::vec2& endValue,
           float duration, const void* target = nullptr);
  Tween To(TweenGetter<glm::vec3> getter, TweenSetter<glm::vec3> setter, const glm::vec3& endValue,
           float duration, const void* target = nullptr);
  // Colours are RGBA; every channel is interpolated.
  Tween To(TweenGetter<glm::vec4> getter, TweenSetter<glm::vec4> setter, const glm::vec4& endValue,
           float duration, const void* target = nullptr);
  // Shortest-path slerp.
  Tween To(TweenGetter<glm::quat> getter, TweenSetter<glm::quat> setter, const glm::quat& endValue,
           float duration, const void* target = nullptr);

  // A value that belongs to nothing: calls onValue with from..to. Round in onValue for integers.
  Tween Float(float from, float to, float duration, std::function<void(float)> onValue);

  // Turns a rotation to (or, in the Add modes, by) Euler angles in degrees.
  Tween Rotate(TweenGetter<glm::quat> getter, TweenSetter<glm::quat> setter,
               const glm::vec3& eulerDegrees, float duration, RotateMode mode = RotateMode::Fast,
               const void* target = nullptr);

  // Shakes a value around its start and ends exactly on it. About `vibrato` moves per second,
  // each in a random direction up to `randomness` degrees away from straight back; `strength` is
  // the largest offset per axis (a strength with z = 0 shakes in the xy plane only). `fadeOut`
  // shrinks the moves towards the end; `snapping` rounds the value to whole numbers. Directions
  // come from this manager's seeded generator, drawn when the shake is created. Shakes default to
  // the Linear ease so the moves keep an even pace.
  Tween Shake(TweenGetter<glm::vec3> getter, TweenSetter<glm::vec3> setter, float duration,
              const glm::vec3& strength, int vibrato = 10, float randomness = 90.0f,
              bool snapping = false, bool fadeOut = true, const void* target = nullptr);
  Tween Shake(TweenGetter<glm::vec3> getter, TweenSetter<glm::vec3> setter, float duration,
              float strength, int vibrato = 10, float randomness = 90.0f, bool snapping = false,
              bool fadeOut = true, const void* target = nullptr);
  // Pushes a value by `punch` and springs back through ever smaller swings to the start
  // (elasticity 0..1: how far each swing goes back past the start, relative to the previous one).
  Tween Punch(TweenGetter<glm::vec3> getter, TweenSetter<glm::vec3> setter, const glm::vec3& punch,
              float duration, int vibrato = 10, float elasticity = 1.0f,
              const void* target = nullptr);

  // Calls `callback` after `delay` seconds, on real time unless ignoreTimeScale is false.
  Tween DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale = true);

  Sequence NewSequence();

  // Kills every tween and sequence with this target, nested tweens included (a nested tween that
  // is killed stops animating but its sequence goes on). With `complete`, each jumps to its end
  // first. Returns how many were killed. A null target kills nothing.
  int Kill(const void* target, bool complete = false);
  // Kills every tween and sequence with this id (a linear scan).
  int KillById(int id, bool complete = false);
  int KillAll(bool complete = false);
  // Live tweens and sequences with this target, nested tweens included: what Kill(target) kills.
  int CountFor(const void* target) const;
  // Live top-level tweens and sequences (a nested tween counts as part of its sequence).
  int ActiveCount() const { return activeCount_; }

  // Reseeds the generator behind shakes; the same seed and the same calls give the same shakes.
  void SetSeed(uint64_t seed) { random_.Seed(seed); }

 private:
  friend class Tween;
  friend class Sequence;
  friend class tween_detail::TweenNode;
  friend class tween_detail::SequenceNode;

  Tween Adopt(std::shared_ptr<tween_detail::TweenNode> node, const void* target);
  void KillNode(tween_detail::TweenNode& node, bool complete);
  void SetNodeTarget(tween_detail::TweenNode& node, const void* target);
  void Unindex(tween_detail::TweenNode& node);
  // A root tween was handed to a sequence.
  void OnNested(tween_detail::TweenNode& node);
  void Compact();

  std::vector<std::shared_ptr<tween_detail::TweenNode>> running_;
  std::vector<std::shared_ptr<tween_detail::TweenNode>> pending_;  // created since the last Update
  std::unordered_map<const void*, std::vector<tween_detail::TweenNode*>> byTarget_;
  TweenRandom random_;
  int activeCount_ = 0;
  int busy_ = 0;  // inside Update or a kill: freeing nodes must wait
  bool needsCompact_ = false;
};

}  // namespace engine
