/*
 * Interpolates a rotation between a start and an end that Startup fixes once. Render computes each
 * result from those stored values and never from the previous frame, so positions can be rendered
 * in any order without drift. Euler angles are kept beside the quaternions because a quaternion
 * cannot hold whole turns.
 */
#include "engine/tween/detail/RotationTweener.h"

#include <utility>

#include "engine/math/Rotation.h"
#include "engine/tween/detail/ValueTweener.h"

namespace engine::tween_detail {

RotationTweener::RotationTweener(Tweens& owner, std::function<glm::quat()> getter,
                                 std::function<void(const glm::quat&)> setter,
                                 const glm::vec3& eulerDegrees, double duration, RotateMode mode)
    : TweenNode(owner, duration),
      getter_(std::move(getter)),
      setter_(std::move(setter)),
      euler_(eulerDegrees),
      mode_(mode) {}

void RotationTweener::Startup() {
  start_ = Normalized(hasFrom_ ? from_ : (getter_ ? getter_() : glm::quat(1, 0, 0, 0)));
  // Angles given as a From value are kept as they are (-90 stays -90) for FastBeyond360.
  startEuler_ = hasFromEuler_ ? fromEuler_ : ToEuler(start_);
  // Relative mode adds angles: a start of 90 with euler_ 30 ends at 120. The two Add modes use
  // euler_ directly and ignore this result.
  endEuler_ = relative ? startEuler_ + euler_ : euler_;
  end_ = Euler(endEuler_);
}

void RotationTweener::Render(int loop, double position) {
  if (!setter_) return;
  const float e = EasedProgress(loop, position);
  const auto cycles = static_cast<float>(Cycle(loop));
  glm::quat q;
  switch (mode_) {
    case RotateMode::Fast:
      q = Mix(start_, end_, e);
      if (cycles != 0) q = AddCycles(q, start_, end_, static_cast<int>(cycles));
      break;
    case RotateMode::FastBeyond360: {
      // Whole turns survive here because the angles, not the rotations, are interpolated.
      const glm::vec3 change = endEuler_ - startEuler_;
      // The exact start rotation is used at zero, avoiding a round trip through angles. From 0 to
      // 720 degrees, e = 0.25 gives 180, where Fast would see equal ends.
      q = e == 0.0f && cycles == 0 ? start_ : Euler(startEuler_ + change * (e + cycles));
      break;
    }
    case RotateMode::WorldAxisAdd:
      // Multiplying on the left turns about the world axes, on the right about the object's own.
      // With euler_ 90, e = 0.5 and 2 cycles the turn is 225 degrees.
      q = Euler(euler_ * (e + cycles)) * start_;
      break;
    case RotateMode::LocalAxisAdd:
      q = start_ * Euler(euler_ * (e + cycles));
      break;
  }
  setter_(q);
}

bool RotationTweener::SetFrom(const FromValue& value, bool setImmediately) {
  if (const glm::quat* q = std::get_if<glm::quat>(&value)) {
    from_ = *q;
    // Drops angles from an earlier From call, so Startup derives them from this quaternion.
    hasFromEuler_ = false;
  } else if (const glm::vec3* angles = std::get_if<glm::vec3>(&value)) {
    from_ = Euler(*angles);
    fromEuler_ = *angles;
    hasFromEuler_ = true;
  } else {
    return false;
  }
  hasFrom_ = true;
  if (setImmediately && setter_) setter_(from_);
  return true;
}

}  // namespace engine::tween_detail
