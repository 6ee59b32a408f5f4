#pragma once
// A "sprite" of the race screens: the widget kit draws icons as Font Awesome glyphs, so a picture
// is a glyph and its colour (and, for a badge, the colour of its disc).

#include <string>

#include <glm/vec4.hpp>

namespace game {

struct RaceSprite {
  std::string glyph;  // UTF-8 of a Font Awesome 4.7 glyph
  glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
};

}  // namespace game
