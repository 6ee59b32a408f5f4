#pragma once
// A flat picture in the world (coin sprites, markers). The frontend draws it in its colour.

#include <string>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"

namespace engine {

class SpriteRenderer : public Component {
 public:
  std::string sprite;             // the picture's name
  glm::vec4 color{1.0f};          // RGBA; alpha fades it
  float size = 1.0f;              // world units across
};

}  // namespace engine
