#pragma once
// Rotations in the game's convention: left-handed, y up, forward is +z, x is right.
// Euler angles are degrees applied z first, then x, then y (q = qy * qx * qz), so a yaw of θ turns
// forward (0,0,1) into (sin θ, 0, cos θ) and a positive pitch about x tips forward downwards.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

inline constexpr glm::vec3 kForward{0.0f, 0.0f, 1.0f};
inline constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
inline constexpr glm::vec3 kRight{1.0f, 0.0f, 0.0f};

// Rotation of `degrees` about `axis` (normalised here).
glm::quat AngleAxis(float degrees, const glm::vec3& axis);

// Rotation from Euler angles in degrees (z, then x, then y).
glm::quat Euler(const glm::vec3& degrees);
inline glm::quat Euler(float x, float y, float z) { return Euler(glm::vec3(x, y, z)); }

// Euler angles in degrees of a rotation, each in [0, 360). At the poles (pitch ±90°) the roll is
// folded into the yaw and reported as 0.
glm::vec3 ToEuler(const glm::quat& rotation);

// The rotation whose forward is `forward` and whose up is as close to `up` as possible.
// A zero forward gives the identity; a forward parallel to up keeps the forward and picks an up.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = kUp);

// Spherical interpolation along the shorter arc; t is clamped to [0, 1].
glm::quat Slerp(const glm::quat& from, const glm::quat& to, float t);
glm::quat SlerpUnclamped(const glm::quat& from, const glm::quat& to, float t);

// The angle in degrees between two rotations (0 to 180).
float AngleBetween(const glm::quat& a, const glm::quat& b);

// Wraps an angle in degrees into [0, 360).
float WrapDegrees360(float degrees);
// Wraps an angle in degrees into (-180, 180].
float WrapDegrees180(float degrees);

}  // namespace engine
