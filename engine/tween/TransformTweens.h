#pragma once
// Tweens of a Transform's position, rotation and scale. Each tween's target is the Transform's
// address, so Tweens::Kill(&transform) stops them, and the world does so when the object is
// destroyed. Start values are read when each tween starts, like any tween's.
//
// World-space functions (Move, Rotate) read and write the world pose through the parent chain;
// Local* and Scale work on the local values.

#include <glm/vec3.hpp>

#include "engine/tween/RotateMode.h"
#include "engine/tween/Tween.h"

namespace engine {

class Transform;
class Tweens;

Tween Move(Tweens& tweens, Transform& transform, const glm::vec3& to, float duration);
Tween MoveX(Tweens& tweens, Transform& transform, float to, float duration);
Tween MoveY(Tweens& tweens, Transform& transform, float to, float duration);
Tween MoveZ(Tweens& tweens, Transform& transform, float to, float duration);
Tween LocalMove(Tweens& tweens, Transform& transform, const glm::vec3& to, float duration);
Tween LocalMoveX(Tweens& tweens, Transform& transform, float to, float duration);
Tween LocalMoveY(Tweens& tweens, Transform& transform, float to, float duration);
Tween LocalMoveZ(Tweens& tweens, Transform& transform, float to, float duration);

// To Euler angles in degrees (or by them, in the Add modes); see RotateMode.
Tween Rotate(Tweens& tweens, Transform& transform, const glm::vec3& eulerDegrees, float duration,
             RotateMode mode = RotateMode::Fast);
Tween LocalRotate(Tweens& tweens, Transform& transform, const glm::vec3& eulerDegrees,
                  float duration, RotateMode mode = RotateMode::Fast);

// Local scale.
Tween Scale(Tweens& tweens, Transform& transform, const glm::vec3& to, float duration);
Tween Scale(Tweens& tweens, Transform& transform, float uniform, float duration);

// Shakes of the local position, rotation (offsets are Euler angles in degrees about the object's
// own axes) and scale; each ends exactly on the value it started from. See Tweens::Shake.
Tween ShakePosition(Tweens& tweens, Transform& transform, float duration,
                    const glm::vec3& strength = glm::vec3(1.0f), int vibrato = 10,
                    float randomness = 90.0f, bool snapping = false, bool fadeOut = true);
Tween ShakePosition(Tweens& tweens, Transform& transform, float duration, float strength,
                    int vibrato = 10, float randomness = 90.0f, bool snapping = false,
                    bool fadeOut = true);
Tween ShakeRotation(Tweens& tweens, Transform& transform, float duration,
                    const glm::vec3& strength = glm::vec3(90.0f), int vibrato = 10,
                    float randomness = 90.0f, bool fadeOut = true);
Tween ShakeScale(Tweens& tweens, Transform& transform, float duration,
                 const glm::vec3& strength = glm::vec3(1.0f), int vibrato = 10,
                 float randomness = 90.0f, bool fadeOut = true);
// Pushes the local scale by `punch` and springs back to it; see Tweens::Punch.
Tween PunchScale(Tweens& tweens, Transform& transform, const glm::vec3& punch, float duration,
                 int vibrato = 10, float elasticity = 1.0f);
Tween PunchPosition(Tweens& tweens, Transform& transform, const glm::vec3& punch, float duration,
                    int vibrato = 10, float elasticity = 1.0f);

}  // namespace engine
