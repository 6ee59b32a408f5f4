#pragma once
// Small vector helpers in the game's conventions.

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

namespace engine {

// `from` moved straight towards `to` by at most `maxStep` (`to` itself once it is that near).
inline glm::vec3 MoveTowards(const glm::vec3& from, const glm::vec3& to, float maxStep) {
  const glm::vec3 d = to - from;
  const float len = glm::length(d);
  if (len <= maxStep || len == 0.0f) return to;
  return from + d / len * maxStep;
}

}  // namespace engine
