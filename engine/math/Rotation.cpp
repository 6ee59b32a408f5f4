#include "engine/math/Rotation.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_access.hpp>
#include <glm/mat3x3.hpp>

namespace engine {

glm::quat AngleAxis(float degrees, const glm::vec3& axis) {
  const float len = glm::length(axis);
  if (len < 1e-12f) return glm::quat(1, 0, 0, 0);
  return glm::angleAxis(glm::radians(degrees), axis / len);
}

glm::quat Euler(const glm::vec3& degrees) {
  // qy * qx * qz multiplied out on the half angles: one sincos per axis and no normalisation, as
  // this runs for every rotation a script sets.
  const glm::vec3 half = glm::radians(degrees) * 0.5f;
  const float cx = std::cos(half.x), sx = std::sin(half.x);
  const float cy = std::cos(half.y), sy = std::sin(half.y);
  const float cz = std::cos(half.z), sz = std::sin(half.z);
  return glm::quat(cy * cx * cz + sy * sx * sz,   // w
                   cz * cy * sx + cx * sy * sz,   // x
                   cz * cx * sy - cy * sx * sz,   // y
                   cy * cx * sz - cz * sy * sx);  // z
}

float WrapDegrees360(float degrees) {
  float r = std::fmod(degrees, 360.0f);
  if (r < 0) r += 360.0f;
  // fmod of a tiny negative value can round to exactly 360.
  if (r >= 360.0f) r -= 360.0f;
  return r;
}

float WrapDegrees180(float degrees) {
  float r = WrapDegrees360(degrees);
  return r > 180.0f ? r - 360.0f : r;
}

glm::vec3 ToEuler(const glm::quat& rotation) {
  // For R = Ry(y) Rx(x) Rz(z): m(1,2) = -sin x, m(0,2) = sin y cos x, m(2,2) = cos y cos x,
  // m(1,0) = sin z cos x, m(1,1) = cos z cos x (row, column).
  const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
  auto at = [&m](int row, int col) { return m[col][row]; };  // glm is column-major
  const float sx = std::clamp(-at(1, 2), -1.0f, 1.0f);
  float x, y, z;
  if (std::abs(sx) < 0.99999f) {
    x = std::asin(sx);
    y = std::atan2(at(0, 2), at(2, 2));
    z = std::atan2(at(1, 0), at(1, 1));
  } else {
    // Gimbal lock: only y ± z is defined; keep it all in y.
    x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
    y = std::atan2(-at(2, 0), at(0, 0));
    z = 0;
  }
  return {WrapDegrees360(glm::degrees(x)), WrapDegrees360(glm::degrees(y)),
          WrapDegrees360(glm::degrees(z))};
}

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
  const float flen = glm::length(forward);
  if (flen < 1e-6f) return glm::quat(1, 0, 0, 0);
  const glm::vec3 f = forward / flen;
  glm::vec3 right = glm::cross(up, f);
  if (glm::length(right) < 1e-6f) {
    // Forward is parallel to up: any perpendicular up will do; pick one that is stable.
    right = glm::cross(std::abs(f.y) < 0.9f ? kUp : kForward, f);
  }
  right = glm::normalize(right);
  const glm::vec3 u = glm::cross(f, right);
  glm::mat3 basis;
  basis[0] = right;  // columns: the images of x, y and z
  basis[1] = u;
  basis[2] = f;
  return glm::normalize(glm::quat_cast(basis));
}

glm::quat SlerpUnclamped(const glm::quat& from, const glm::quat& to, float t) {
  glm::quat b = to;
  float cosTheta = glm::dot(from, to);
  if (cosTheta < 0) {  // take the shorter arc
    b = -to;
    cosTheta = -cosTheta;
  }
  if (cosTheta > 0.9995f) {
    return glm::normalize(from + (b - from) * t);
  }
  const float theta = std::acos(cosTheta);
  const float s = std::sin(theta);
  return glm::normalize(from * (std::sin((1 - t) * theta) / s) + b * (std::sin(t * theta) / s));
}

glm::quat Slerp(const glm::quat& from, const glm::quat& to, float t) {
  return SlerpUnclamped(from, to, std::clamp(t, 0.0f, 1.0f));
}

float AngleBetween(const glm::quat& a, const glm::quat& b) {
  const float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
  return glm::degrees(2.0f * std::acos(d));
}

}  // namespace engine
