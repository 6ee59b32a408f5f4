/*
 * Builds tweens for a Transform by giving Tweens a getter, a setter and the value to reach, and
 * returns the resulting handle. The getter and setter hold a raw pointer to the Transform, so the
 * Transform must stay at its address for as long as the tween can run. The same pointer is passed
 * as the target, which is what lets the tweens be found and killed before the Transform goes away.
 * World-space and local variants differ only in which accessors the lambdas call.
 */
#include "engine/tween/TransformTweens.h"

#include <glm/gtc/quaternion.hpp>
#include <memory>

#include "engine/core/Transform.h"
#include "engine/math/Rotation.h"
#include "engine/tween/Tweens.h"

namespace engine {
namespace {

// One coordinate of a position, the other two left as they are at every step (so another tween
// may move them at the same time).
template <int Axis, bool World>
Tween MoveAxis(Tweens& tweens, Transform& transform, float to, float duration) {
  Transform* t = &transform;
  return tweens.To([t] { return (World ? t->Position() : t->LocalPosition())[Axis]; },
                   [t](const float& v) {
                     // The whole position is read again at each step instead of being remembered
                     // from the start. With a current position of (1, 2, 3), Axis 1 and v = 5, the
                     // write is (1, 5, 3), and an x changed by another tween in the meantime
                     // survives.
                     glm::vec3 p = World ? t->Position() : t->LocalPosition();
                     p[Axis] = v;
                     // Axis and World are template arguments, so the lambda captures nothing but
                     // the pointer and the branch is settled at compile time. The read above and
                     // this write must use the same space, or the two untouched coordinates would
                     // be converted wrongly under a parent.
                     if constexpr (World) {
                       t->SetPosition(p);
                     } else {
                       t->SetLocalPosition(p);
                     }
                   },
                   to, duration, t);
}

}  // namespace

// Writes all three coordinates at each step, unlike MoveX and its siblings. Run together with one
// of those on the same Transform, whichever writes last in a step decides the shared coordinate.
Tween Move(Tweens& tweens, Transform& transform, const glm::vec3& to, float duration) {
  Transform* t = &transform;
  return tweens.To([t] { return t->Position(); }, [t](const glm::vec3& v) { t->SetPosition(v); },
                   to, duration, t);
}
// The first template argument is the glm component index (0 is x, 1 is y, 2 is z) and the second
// selects world space.
Tween MoveX(Tweens& tweens, Transform& transform, float to, float duration) {
  return MoveAxis<0, true>(tweens, transform, to, duration);
}
Tween MoveY(Tweens& tweens, Transform& transform, float to, float duration) {
  return MoveAxis<1, true>(tweens, transform, to, duration);
}
Tween MoveZ(Tweens& tweens, Transform& transform, float to, float duration) {
  return MoveAxis<2, true>(tweens, transform, to, duration);
}

Tween LocalMove(Tweens& tweens, Transform& transform, const glm::vec3& to, float duration) {
  Transform* t = &transform;
  return tweens.To([t] { return t->LocalPosition(); },
                   [t](const glm::vec3& v) { t->SetLocalPosition(v); }, to, duration, t);
}
// The false selects the local position, so x here is measured in the parent's space and the motion
// follows the parent when it turns.
Tween LocalMoveX(Tweens& tweens, Transform& transform, float to, float duration) {
  return MoveAxis<0, false>(tweens, transform, to, duration);
}
Tween LocalMoveY(Tweens& tweens, Transform& transform, float to, float duration) {
  return MoveAxis<1, false>(tweens, transform, to, duration);
}
Tween LocalMoveZ(Tweens& tweens, Transform& transform, float to, float duration) {
  return MoveAxis<2, false>(tweens, transform, to, duration);
}

// The getter and setter exchange quaternions while the goal is given in Euler degrees; the mode
// goes along unchanged because Tweens::Rotate is where the two are brought together.
Tween Rotate(Tweens& tweens, Transform& transform, const glm::vec3& eulerDegrees, float duration,
             RotateMode mode) {
  Transform* t = &transform;
  return tweens.Rotate([t] { return t->Rotation(); },
                       [t](const glm::quat& q) { t->SetRotation(q); }, eulerDegrees, duration, mode,
                       t);
}

// Works on the rotation relative to the parent, so a parent that turns during the tween carries
// the object with it.
Tween LocalRotate(Tweens& tweens, Transform& transform, const glm::vec3& eulerDegrees,
                  float duration, RotateMode mode) {
  Transform* t = &transform;
  return tweens.Rotate([t] { return t->LocalRotation(); },
                       [t](const glm::quat& q) { t->SetLocalRotation(q); }, eulerDegrees, duration,
                       mode, t);
}

Tween Scale(Tweens& tweens, Transform& transform, const glm::vec3& to, float duration) {
  Transform* t = &transform;
  return tweens.To([t] { return t->LocalScale(); },
                   [t](const glm::vec3& v) { t->SetLocalScale(v); }, to, duration, t);
}

// The number is a scale to reach on each axis, not a factor: a scale of (1, 3, 1) tweened to 2
// ends at (2, 2, 2).
Tween Scale(Tweens& tweens, Transform& transform, float uniform, float duration) {
  return Scale(tweens, transform, glm::vec3(uniform), duration);
}

// Shakes the local position, so the object keeps following a parent that moves during the shake.
Tween ShakePosition(Tweens& tweens, Transform& transform, float duration, const glm::vec3& strength,
                    int vibrato, float randomness, bool snapping, bool fadeOut) {
  Transform* t = &transform;
  return tweens.Shake([t] { return t->LocalPosition(); },
                      [t](const glm::vec3& v) { t->SetLocalPosition(v); }, duration, strength,
                      vibrato, randomness, snapping, fadeOut, t);
}

// Spreads one strength over the three axes, so 0.5 becomes (0.5, 0.5, 0.5), and leaves the rest to
// the vector overload.
Tween ShakePosition(Tweens& tweens, Transform& transform, float duration, float strength,
                    int vibrato, float randomness, bool snapping, bool fadeOut) {
  return ShakePosition(tweens, transform, duration, glm::vec3(strength), vibrato, randomness,
                       snapping, fadeOut);
}

Tween ShakeRotation(Tweens& tweens, Transform& transform, float duration, const glm::vec3& strength,
                    int vibrato, float randomness, bool fadeOut) {
  // The shake moves Euler offsets from zero; the rotation it started from is captured when the
  // tween starts, and the offsets turn about the object's own axes. Offset zero gives back that
  // rotation exactly.
  Transform* t = &transform;
  // Shared ownership is needed because the getter writes this rotation and the setter reads it;
  // captured by value, each lambda would have its own copy and the setter would never see the
  // captured start. It holds the identity (w comes first) until the getter runs.
  auto start = std::make_shared<glm::quat>(1.0f, 0.0f, 0.0f, 0.0f);
  return tweens.Shake(
      [t, start] {
        *start = t->LocalRotation();
        // Zero is reported as the start value because the setter already multiplies by the stored
        // rotation. Returning the real angles would apply the starting rotation twice.
        return glm::vec3(0.0f);
      },
      [t, start](const glm::vec3& offset) { t->SetLocalRotation(*start * Euler(offset)); },
      duration, strength, vibrato, randomness, false, fadeOut, t);
}

Tween ShakeScale(Tweens& tweens, Transform& transform, float duration, const glm::vec3& strength,
                 int vibrato, float randomness, bool fadeOut) {
  // As in ShakeRotation, the false turns snapping off, since this function offers no such option.
  Transform* t = &transform;
  return tweens.Shake([t] { return t->LocalScale(); },
                      [t](const glm::vec3& v) { t->SetLocalScale(v); }, duration, strength, vibrato,
                      randomness, false, fadeOut, t);
}

// Punch takes the vector before the duration, whereas Shake takes the duration first.
Tween PunchScale(Tweens& tweens, Transform& transform, const glm::vec3& punch, float duration,
                 int vibrato, float elasticity) {
  Transform* t = &transform;
  return tweens.Punch([t] { return t->LocalScale(); },
                      [t](const glm::vec3& v) { t->SetLocalScale(v); }, punch, duration, vibrato,
                      elasticity, t);
}

// The punch vector is in the parent's space, since it acts on the local position: under a turned
// parent, (1, 0, 0) pushes along the parent's x axis, not the world's.
Tween PunchPosition(Tweens& tweens, Transform& transform, const glm::vec3& punch, float duration,
                    int vibrato, float elasticity) {
  Transform* t = &transform;
  return tweens.Punch([t] { return t->LocalPosition(); },
                      [t](const glm::vec3& v) { t->SetLocalPosition(v); }, punch, duration, vibrato,
                      elasticity, t);
}

}  // namespace engine
