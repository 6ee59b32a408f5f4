#pragma once
// How a vehicle of a board is drawn: its body colour. Kept apart from Vehicle, which is about the
// route and the rules, so looks can grow (bodies, decals) without touching gameplay.

#include <array>
#include <cstddef>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"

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

  // The default colour of the vehicle at `index` in its board's list.
  static glm::vec4 PaletteColor(size_t index) { return kPalette[index % kPalette.size()]; }

  glm::vec4 color = kPalette[0];  // RGBA, 0 to 1
};

}  // namespace game
