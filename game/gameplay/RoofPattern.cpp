#include "game/gameplay/RoofPattern.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace game {
namespace {

using Polygon = RoofPattern::Polygon;
constexpr float kPi = 3.14159265358979f;

// The badges fill most of their square but keep clear of its edges, so that a badge placed on a
// panel of the body never touches the panel's own edge.
constexpr float kReach = 0.46f;

// Corners of a dot: a badge is at most a few dozen pixels across, where ten corners already look
// round, and every triangle of a badge is drawn for every vehicle that carries it.
constexpr int kRoundSegments = 10;

Polygon Rect(float x0, float y0, float x1, float y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }

// A rectangle in a frame turned by `angle` (radians): `along` and `across` are its extents on the
// turned axes.
Polygon TurnedRect(float angle, float along0, float along1, float across0, float across1) {
  const glm::vec2 d(std::cos(angle), std::sin(angle)), n(-d.y, d.x);
  return {d * along0 + n * across0, d * along1 + n * across0, d * along1 + n * across1, d * along0 + n * across1};
}

Polygon Disc(glm::vec2 center, float radius, int segments) {
  Polygon p;
  for (int i = 0; i < segments; ++i) {
    const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
    p.push_back(center + radius * glm::vec2(std::cos(a), std::sin(a)));
  }
  return p;
}

std::vector<Polygon> Stripes() {
  // Two broad bands along the vehicle: broad enough to stay two at the size of a small car.
  return {Rect(-0.38f, -kReach, -0.14f, kReach), Rect(0.14f, -kReach, 0.38f, kReach)};
}

std::vector<Polygon> Dots() {
  std::vector<Polygon> out;
  for (float x : {-0.24f, 0.24f}) {
    for (float y : {-0.24f, 0.24f}) out.push_back(Disc({x, y}, 0.18f, kRoundSegments));
  }
  return out;
}

std::vector<Polygon> Grid() {
  // A hash: two bars each way, off the middle, so the strokes of an arrow over the badge leave
  // them in sight.
  constexpr float kNear = 0.15f, kFar = 0.29f;
  std::vector<Polygon> out = {Rect(-kFar, -kReach, -kNear, kReach), Rect(kNear, -kReach, kFar, kReach)};
  for (float y : {-kFar, kNear}) {
    out.push_back(Rect(-kReach, y, -kFar, y + kFar - kNear));
    out.push_back(Rect(-kNear, y, kNear, y + kFar - kNear));
    out.push_back(Rect(kFar, y, kReach, y + kFar - kNear));
  }
  return out;
}

std::vector<Polygon> Ring() {
  constexpr int kSegments = 2 * kRoundSegments;
  constexpr float kOuter = kReach, kInner = 0.26f;
  std::vector<Polygon> out;
  for (int i = 0; i < kSegments; ++i) {
    const float a0 = 2.0f * kPi * static_cast<float>(i) / kSegments;
    const float a1 = 2.0f * kPi * static_cast<float>(i + 1) / kSegments;
    const glm::vec2 u0(std::cos(a0), std::sin(a0)), u1(std::cos(a1), std::sin(a1));
    out.push_back({u0 * kInner, u0 * kOuter, u1 * kOuter, u1 * kInner});
  }
  return out;
}

std::vector<Polygon> Checker() {
  // Four by four, every other cell filled: a chequered flag.
  constexpr int kCells = 4;
  constexpr float kCell = 2.0f * kReach / kCells;
  std::vector<Polygon> out;
  for (int i = 0; i < kCells; ++i) {
    for (int j = 0; j < kCells; ++j) {
      if ((i + j) % 2 != 0) continue;
      const float x = -kReach + kCell * static_cast<float>(i), y = -kReach + kCell * static_cast<float>(j);
      out.push_back(Rect(x, y, x + kCell, y + kCell));
    }
  }
  return out;
}

std::vector<Polygon> Frame() {
  constexpr float kInner = 0.27f;
  return {Rect(-kReach, kInner, kReach, kReach), Rect(-kReach, -kReach, kReach, -kInner),
          Rect(-kReach, -kInner, -kInner, kInner), Rect(kInner, -kInner, kReach, kInner)};
}

std::vector<Polygon> Saltire() {
  // Two bars corner to corner: the square where they cross, then the four arms out of it.
  constexpr float h = 0.13f, length = 0.55f;
  constexpr float up = kPi / 4.0f, down = -kPi / 4.0f;
  return {TurnedRect(up, -h, h, -h, h),          TurnedRect(up, h, length, -h, h),
          TurnedRect(up, -length, -h, -h, h),    TurnedRect(down, h, length, -h, h),
          TurnedRect(down, -length, -h, -h, h)};
}

std::vector<Polygon> Star() {
  // Five points round a pentagon; one point to the front, like a sheriff's badge.
  constexpr float kOuter = 0.5f, kInner = 0.22f;
  glm::vec2 inner[5], outer[5];
  for (int i = 0; i < 5; ++i) {
    const float a = kPi / 2.0f + 2.0f * kPi * static_cast<float>(i) / 5.0f;
    outer[i] = kOuter * glm::vec2(std::cos(a), std::sin(a));
    const float b = a + kPi / 5.0f;
    inner[i] = kInner * glm::vec2(std::cos(b), std::sin(b));
  }
  // A five-pointed star of these radii reaches 0.5 up and about 0.4 down: moved down a little so
  // that it sits in the middle of its square.
  const glm::vec2 shift(0.0f, -0.05f);
  std::vector<Polygon> out;
  out.push_back({inner[0] + shift, inner[1] + shift, inner[2] + shift, inner[3] + shift, inner[4] + shift});
  for (int i = 0; i < 5; ++i) out.push_back({inner[(i + 4) % 5] + shift, outer[i] + shift, inner[i] + shift});
  return out;
}

float Linear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }

}  // namespace

const std::vector<Polygon>& RoofPattern::Shape(Kind kind) {
  static const std::array<std::vector<Polygon>, kCount> kShapes = {
      Stripes(), Dots(), Grid(), Ring(), Checker(), Frame(), Saltire(), Star(),
  };
  return kShapes[static_cast<size_t>(kind)];
}

std::string_view RoofPattern::Name(Kind kind) {
  switch (kind) {
    case Kind::Stripes: return "stripes";
    case Kind::Dots: return "dots";
    case Kind::Grid: return "grid";
    case Kind::Ring: return "ring";
    case Kind::Checker: return "checker";
    case Kind::Frame: return "frame";
    case Kind::Saltire: return "saltire";
    case Kind::Star: return "star";
  }
  return "?";
}

float RoofPattern::RelativeLuminance(const glm::vec4& color) {
  return 0.2126f * Linear(color.x) + 0.7152f * Linear(color.y) + 0.0722f * Linear(color.z);
}

float RoofPattern::ContrastRatio(float luminanceA, float luminanceB) {
  const float hi = std::max(luminanceA, luminanceB), lo = std::min(luminanceA, luminanceB);
  return (hi + 0.05f) / (lo + 0.05f);
}

glm::vec4 RoofPattern::ToneOn(const glm::vec4& surface) {
  const float l = RelativeLuminance(surface);
  return ContrastRatio(l, RelativeLuminance(kLightTone)) >= kMinContrast ? kLightTone : kDarkTone;
}

}  // namespace game
