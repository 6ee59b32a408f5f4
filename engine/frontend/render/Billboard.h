#pragma once
// A camera-facing quad in the world: sprites and particles are drawn as these.

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine::frontend {

enum class BillboardKind { Disc = 0, Coin = 1, Puff = 2 };

struct Billboard {
  glm::vec3 center{0.0f};
  float size = 1.0f;  // world units across
  glm::vec4 color{1.0f};
  BillboardKind kind = BillboardKind::Disc;
};

}  // namespace engine::frontend
