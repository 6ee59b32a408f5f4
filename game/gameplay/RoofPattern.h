#pragma once
// The marks of colour-blind mode: one pattern per palette colour, drawn on the top of every
// vehicle of that colour, so that two vehicles whose colours differ only in hue (and look alike to
// a colour-blind player) still differ in shape. Each pattern is a small badge: a few convex
// polygons inside a unit square, in the vehicle's own frame seen from above (x to its right, y
// towards its front), drawn in a light or a dark tone that stands out from the surface under it.
//
// The patterns differ from one another in their shape itself, not only in a turn: a vehicle may
// face any of the four directions of the board, so stripes and bars turned by a right angle would
// be the same mark on two vehicles. None of them points anywhere either: the vehicle's arrow is
// the only thing on a roof that says which way it goes. And each keeps most of its strokes off
// the badge's middle lines, where an arrow lying over a badge hides what is under it.

#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace game {

class RoofPattern {
 public:
  enum class Kind { Stripes, Dots, Grid, Ring, Checker, Frame, Saltire, Star };
  static constexpr size_t kCount = 8;
  static constexpr std::array<Kind, kCount> kKinds = {Kind::Stripes, Kind::Dots,  Kind::Grid,    Kind::Ring,
                                                      Kind::Checker, Kind::Frame, Kind::Saltire, Kind::Star};

  // A convex polygon, its corners in order (either way round), inside -0.5..0.5 on both axes.
  using Polygon = std::vector<glm::vec2>;

  // The pattern's badge as convex polygons that do not overlap (a mark drawn see-through, as on
  // a vehicle fading out, would otherwise show darker where two of them meet).
  static const std::vector<Polygon>& Shape(Kind kind);
  static std::string_view Name(Kind kind);

  // The tone a pattern is drawn in on a surface of `surface` colour: the light one wherever it
  // stands out enough, the dark one elsewhere. Light first, because a vehicle's glass, tyres and
  // the rim of its arrow are all dark, and a dark badge among them reads as one more of them.
  static glm::vec4 ToneOn(const glm::vec4& surface);
  // Enough: the contrast ratio that graphics which must be made out need (3:1, as WCAG 2.1 asks of
  // the parts of icons and controls), between relative luminances.
  static constexpr float kMinContrast = 3.0f;
  static constexpr glm::vec4 kLightTone{0.96f, 0.96f, 0.94f, 1.0f};
  static constexpr glm::vec4 kDarkTone{0.07f, 0.08f, 0.1f, 1.0f};

  // Relative luminance of an sRGB colour (0 black to 1 white), and the contrast ratio of two
  // luminances (1 to 21).
  static float RelativeLuminance(const glm::vec4& color);
  static float ContrastRatio(float luminanceA, float luminanceB);
};

}  // namespace game
