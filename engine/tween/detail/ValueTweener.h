#pragma once
// Internal to the tween module: a tween of one value (float, vec2, vec3, vec4 or quat) through a
// getter and a setter.

#include <cmath>
#include <functional>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <utility>

#include "engine/math/Rotation.h"
#include "engine/tween/detail/TweenNode.h"

namespace engine::tween_detail {

// Interpolation that lands exactly on both ends (a * (1 - e) + b * e, not a + (b - a) * e), so a
// finished tween leaves precisely its end value. e may be outside [0, 1] (Back, Elastic).
template <class T>
T Mix(const T& a, const T& b, float e) {
  return a * (1.0f - e) + b * e;
}
inline glm::quat Mix(const glm::quat& a, const glm::quat& b, float e) {
  if (e == 0.0f) return a;
  if (e == 1.0f) return b;
  return SlerpUnclamped(a, b, e);
}

template <class T>
T RelativeEnd(const T& start, const T& by) {
  return start + by;
}
inline glm::quat RelativeEnd(const glm::quat& start, const glm::quat& by) { return start * by; }

// `value` moved on by `cycles` whole changes from start to end (Incremental loops).
template <class T>
T AddCycles(const T& value, const T& start, const T& end, int cycles) {
  return value + (end - start) * static_cast<float>(cycles);
}
inline glm::quat AddCycles(const glm::quat& value, const glm::quat& start, const glm::quat& end,
                           int cycles) {
  const glm::quat step = glm::normalize(end * glm::inverse(start));
  const float angle = glm::angle(step);
  if (angle < 1e-7f) return value;
  return glm::angleAxis(angle * static_cast<float>(cycles), glm::axis(step)) * value;
}

template <class T>
T Normalized(const T& v) {
  return v;
}
// A rotation written by game code may be a raw, non-unit value; tweening it as is would scale it.
inline glm::quat Normalized(const glm::quat& q) {
  const float len = glm::length(q);
  if (!(len > 1e-12f)) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  return q / len;
}

template <class T>
class ValueTweener final : public TweenNode {
 public:
  ValueTweener(Tweens& owner, std::function<T()> getter, std::function<void(const T&)> setter,
               const T& endValue, double duration)
      : TweenNode(owner, duration),
        getter_(std::move(getter)),
        setter_(std::move(setter)),
        endValue_(endValue) {}

  void Startup() override {
    start_ = Normalized(hasFrom_ ? from_ : (getter_ ? getter_() : T{}));
    end_ = relative ? RelativeEnd(start_, endValue_) : endValue_;
  }

  void Render(int loop, double position) override {
    if (!setter_) return;
    const T v = Mix(start_, end_, EasedProgress(loop, position));
    const int cycles = Cycle(loop);
    setter_(cycles == 0 ? v : AddCycles(v, start_, end_, cycles));
  }

  bool SetFrom(const FromValue& value, bool setImmediately) override {
    const T* v = std::get_if<T>(&value);
    if (!v) return false;
    from_ = *v;
    hasFrom_ = true;
    if (setImmediately && setter_) setter_(from_);
    return true;
  }

 private:
  std::function<T()> getter_;
  std::function<void(const T&)> setter_;
  T endValue_;
  T from_{};
  bool hasFrom_ = false;
  T start_{};
  T end_{};
};

}  // namespace engine::tween_detail
