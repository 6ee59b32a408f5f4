/*
 * Reduces two sRGB colours to one number: how far apart they look to a given kind of vision.
 * SeenDifference runs the whole chain: Seen decodes to linear light, applies the vision's matrix
 * and clamps, Lab converts the result, and DeltaE2000 compares the two. The stages are not
 * interchangeable, since the matrices, Lab and Luminance expect linear values, not sRGB ones.
 * Everything is stateless, and alpha is ignored.
 */
#pragma once
// Colour science for the palette checks: sRGB to linear light, the colour-vision deficiency
// simulations of Machado, Oliveira and Fernandes (2009) at severity 1.0 (full dichromacy), CIELAB
// (D65) and the CIEDE2000 colour difference.

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace game::testing {

// Each matrix row used here sums to 1 within rounding, so greys pass through unchanged and hues
// alone shift.
struct Vision {
  std::string_view name;
  // Linear RGB to linear RGB, rows first.
  std::array<std::array<double, 3>, 3> matrix;
};

inline constexpr Vision kNormalVision{"normal vision", {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}};
inline constexpr Vision kProtanopia{"protanopia",
                                    {{{0.152286, 1.052583, -0.204868},
                                      {0.114503, 0.786281, 0.099216},
                                      {-0.003882, -0.048116, 1.051998}}}};
inline constexpr Vision kDeuteranopia{"deuteranopia",
                                      {{{0.367322, 0.860646, -0.227968},
                                        {0.280085, 0.672501, 0.047413},
                                        {-0.011820, 0.042940, 0.968881}}}};
inline constexpr Vision kTritanopia{"tritanopia",
                                    {{{1.255528, -0.076749, -0.178779},
                                      {-0.078411, 0.930809, 0.147602},
                                      {0.004733, 0.691367, 0.303900}}}};
// Normal vision comes first as the identity matrix, so a loop over this array also checks the
// unsimulated colours.
inline constexpr std::array<Vision, 4> kVisions = {kNormalVision, kProtanopia, kDeuteranopia, kTritanopia};

// Near black the curve is a straight line; above 0.04045 it is a power, so 0.5 becomes about
// 0.214.
inline double ToLinear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

// An sRGB colour as `vision` sees it, in linear RGB (clamped to the displayable range, as a
// screen would show it).
inline glm::dvec3 Seen(const Vision& vision, const glm::vec4& srgb) {
  const double in[3] = {ToLinear(srgb.x), ToLinear(srgb.y), ToLinear(srgb.z)};
  glm::dvec3 out;
  for (int i = 0; i < 3; ++i) {
    const auto& row = vision.matrix[static_cast<size_t>(i)];
    // Rows can leave the range: pure red under protanopia gives -0.0039 for blue, which becomes 0.
    out[i] = std::clamp(row[0] * in[0] + row[1] * in[1] + row[2] * in[2], 0.0, 1.0);
  }
  return out;
}

inline double Luminance(const glm::dvec3& linear) { return 0.2126 * linear.x + 0.7152 * linear.y + 0.0722 * linear.z; }

// CIELAB under D65 of a linear RGB colour (sRGB primaries).
inline glm::dvec3 Lab(const glm::dvec3& rgb) {
  const double x = 0.4124564 * rgb.x + 0.3575761 * rgb.y + 0.1804375 * rgb.z;
  const double y = 0.2126729 * rgb.x + 0.7151522 * rgb.y + 0.0721750 * rgb.z;
  const double z = 0.0193339 * rgb.x + 0.1191920 * rgb.y + 0.9503041 * rgb.z;
  // The cube root's slope is infinite at 0, so small values use a line that meets it at 216/24389.
  // At 0 it gives 16/116, which makes L exactly 0 for black.
  auto f = [](double t) { return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0; };
  // Dividing by the white point makes all three 1 for white, hence L = 100 and a and b near 0.
  const double fx = f(x / 0.95047), fy = f(y / 1.0), fz = f(z / 1.08883);
  return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

// CIEDE2000 (Sharma, Wu and Dalal 2005), with kL = kC = kH = 1.
inline double DeltaE2000(const glm::dvec3& lab1, const glm::dvec3& lab2) {
  constexpr double kPi = 3.14159265358979323846;
  auto rad = [](double deg) { return deg * kPi / 180.0; };
  auto deg = [](double r) { return r * 180.0 / kPi; };
  const double c1 = std::hypot(lab1.y, lab1.z), c2 = std::hypot(lab2.y, lab2.z);
  const double cMean7 = std::pow((c1 + c2) / 2.0, 7.0);
  // Close to 0.5 for greyish pairs and close to 0 for vivid ones, so a is stretched by up to half
  // where chroma is low. The 25^7 term also keeps the division defined when both chromas are 0.
  const double g = 0.5 * (1.0 - std::sqrt(cMean7 / (cMean7 + std::pow(25.0, 7.0))));
  const double a1 = (1.0 + g) * lab1.y, a2 = (1.0 + g) * lab2.y;
  const double cp1 = std::hypot(a1, lab1.z), cp2 = std::hypot(a2, lab2.z);
  auto hue = [&](double b, double a) {
    // A grey has no hue; 0 stands in for it, and the mean hue below relies on that.
    if (b == 0.0 && a == 0.0) return 0.0;
    const double h = deg(std::atan2(b, a));
    return h < 0.0 ? h + 360.0 : h;
  };
  const double hp1 = hue(lab1.z, a1), hp2 = hue(lab2.z, a2);
  const double dL = lab2.x - lab1.x, dC = cp2 - cp1;
  double dh = 0.0;
  if (cp1 * cp2 != 0.0) {
    dh = hp2 - hp1;
    // Takes the short way round the circle: from 350 to 10 the raw -340 becomes 20.
    if (dh > 180.0) dh -= 360.0;
    if (dh < -180.0) dh += 360.0;
  }
  const double dH = 2.0 * std::sqrt(cp1 * cp2) * std::sin(rad(dh / 2.0));
  const double lMean = (lab1.x + lab2.x) / 2.0, cpMean = (cp1 + cp2) / 2.0;
  // With a grey in the pair the sum is kept, because the grey adds 0 and the sum is then the other
  // colour's hue.
  double hMean = hp1 + hp2;
  if (cp1 * cp2 != 0.0) {
    if (std::abs(hp1 - hp2) <= 180.0) {
      hMean = (hp1 + hp2) / 2.0;
    } else {
      // Hues more than 180 apart average across 0: 350 and 20 give (370 - 360) / 2 = 5, not 185.
      hMean = hp1 + hp2 < 360.0 ? (hp1 + hp2 + 360.0) / 2.0 : (hp1 + hp2 - 360.0) / 2.0;
    }
  }
  const double t = 1.0 - 0.17 * std::cos(rad(hMean - 30.0)) + 0.24 * std::cos(rad(2.0 * hMean)) +
                   0.32 * std::cos(rad(3.0 * hMean + 6.0)) - 0.20 * std::cos(rad(4.0 * hMean - 63.0));
  const double dTheta = 30.0 * std::exp(-std::pow((hMean - 275.0) / 25.0, 2.0));
  const double cpMean7 = std::pow(cpMean, 7.0);
  const double rc = 2.0 * std::sqrt(cpMean7 / (cpMean7 + std::pow(25.0, 7.0)));
  // Lightness differences count fully at a mean L of 50 and less towards black or white, where the
  // divisor reaches about 1.75.
  const double sl = 1.0 + 0.015 * std::pow(lMean - 50.0, 2.0) / std::sqrt(20.0 + std::pow(lMean - 50.0, 2.0));
  const double sc = 1.0 + 0.045 * cpMean, sh = 1.0 + 0.015 * cpMean * t;
  // Couples chroma and hue differences for blues: strongest at a mean hue of 275 and fading
  // quickly away from it.
  const double rt = -std::sin(rad(2.0 * dTheta)) * rc;
  return std::sqrt(std::pow(dL / sl, 2.0) + std::pow(dC / sc, 2.0) + std::pow(dH / sh, 2.0) +
                   rt * (dC / sc) * (dH / sh));
}

// How different two sRGB colours look to `vision`.
inline double SeenDifference(const Vision& vision, const glm::vec4& a, const glm::vec4& b) {
  return DeltaE2000(Lab(Seen(vision, a)), Lab(Seen(vision, b)));
}

}  // namespace game::testing
