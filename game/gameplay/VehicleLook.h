#pragma once
// How a vehicle of a board is drawn: its body colour, and the roof pattern that colour-blind mode
// adds to it. Kept apart from Vehicle, which is about the route and the rules, so looks can grow
// (bodies, decals) without touching gameplay.

#include <array>
#include <cstddef>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "game/gameplay/RoofPattern.h"

namespace game {

class VehicleLook : public engine::Component {
 public:
  // The colours a board gets when its file names none: saturated but not loud, and neighbours in
  // the list differ in hue so that vehicles placed next to each other in a file stand apart.
  static constexpr std::array<glm::vec4, 8> kPalette = {{
      {0.839f, 0.271f, 0.255f, 1.0f},  // red       #d64541
      {0.200f, 0.533f, 0.820f, 1.0f},  // blue      #3388d1
      {0.957f, 0.702f, 0.180f, 1.0f},  // amber     #f4b32e
      {0.204f, 0.686f, 0.443f, 1.0f},  // green     #34af71
      {0.576f, 0.376f, 0.788f, 1.0f},  // violet    #9360c9
      {0.941f, 0.486f, 0.227f, 1.0f},  // orange    #f07c3a
      {0.133f, 0.678f, 0.710f, 1.0f},  // teal      #22adb5
      {0.906f, 0.408f, 0.616f, 1.0f},  // pink      #e7689d
  }};

  // Colour-blind mode's pattern for each colour of the palette, in its order. Colours that look
  // alike to some colour-blind player (blue and violet, green and teal, orange and pink, amber
  // and orange...) get patterns far apart in shape; the patterns most alike (ring and frame, dots
  // and grid) go to colours that nobody confuses.
  static constexpr std::array<RoofPattern::Kind, kPalette.size()> kPalettePatterns = {{
      RoofPattern::Kind::Stripes,  // red
      RoofPattern::Kind::Ring,     // blue
      RoofPattern::Kind::Dots,     // amber
      RoofPattern::Kind::Checker,  // green
      RoofPattern::Kind::Grid,     // violet
      RoofPattern::Kind::Frame,    // orange
      RoofPattern::Kind::Saltire,  // teal
      RoofPattern::Kind::Star,     // pink
  }};

  // The default colour of the vehicle at `index` in its board's list.
  static glm::vec4 PaletteColor(size_t index) { return kPalette[index % kPalette.size()]; }

  // The pattern of a vehicle of `rgba`: its palette entry's, and for a colour of the board's own
  // the pattern of the palette colour nearest to it, which is the one it would be taken for.
  static RoofPattern::Kind PatternFor(const glm::vec4& rgba) {
    size_t nearest = 0;
    float best = -1.0f;
    for (size_t i = 0; i < kPalette.size(); ++i) {
      const glm::vec4 d = kPalette[i] - rgba;
      const float distance = d.x * d.x + d.y * d.y + d.z * d.z;
      if (best < 0.0f || distance < best) {
        best = distance;
        nearest = i;
      }
    }
    return kPalettePatterns[nearest];
  }
  RoofPattern::Kind Pattern() const { return PatternFor(color); }

  glm::vec4 color = kPalette[0];  // RGBA, 0 to 1
};

}  // namespace game
