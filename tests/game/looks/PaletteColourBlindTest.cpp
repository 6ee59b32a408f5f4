// Colour-blind mode's promise, checked on the real palette and the real pattern of each colour:
// every two palette colours are told apart under protanopia, deuteranopia and tritanopia (and
// normal vision) by their colour, or else by patterns that differ in shape whichever way the two
// vehicles face; and every pattern stands out from the colour it is drawn on.
//
// Colours are simulated with the matrices of Machado, Oliveira and Fernandes (2009) at severity
// 1.0, applied in linear RGB, and compared by CIEDE2000. Two colours collide below a difference of
// kCollision: below about 10 two colours side by side already read as shades of one, and the
// differences a glance needs grow as marks get smaller (Stone, Szafir and Setlur, 2014). A car is
// a small mark on a phone, shaded differently on each face and seldom next to the one it could be
// taken for, so a collision here is anything under half as much again.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <gtest/gtest.h>

#include "game/gameplay/RoofPattern.h"
#include "game/gameplay/VehicleLook.h"
#include "tests/game/looks/ColourVision.h"

namespace game::testing {
namespace {

constexpr double kCollision = 15.0;
// How far apart two patterns are: the share of their combined ink that only one of them has, in
// the turn of one against the other where they are most alike (the same mark scores 0, stripes
// against the same stripes turned into bars too). Any two patterns must be more than near copies;
// two that go on colours some player confuses must differ in at least half their ink.
constexpr double kDistinctInk = 1.0 / 3.0;
constexpr double kDistinctInkForLookalikes = 0.5;

using Kind = RoofPattern::Kind;

std::string PaletteName(size_t i) {
  static const char* const kNames[] = {"red", "blue", "amber", "green", "violet", "orange", "teal", "pink"};
  static_assert(std::size(kNames) == VehicleLook::kPalette.size());
  return kNames[i];
}

// --- the colour science itself ------------------------------------------------------------------

TEST(ColourVision, DeltaE2000MatchesThePublishedTestPairs) {
  // From the test data of Sharma, Wu and Dalal (2005): hue, chroma and lightness terms, the blue
  // region's rotation term, the hue wrap-around and near-neutral colours.
  struct Pair {
    glm::dvec3 a, b;
    double deltaE;
  };
  const Pair pairs[] = {
      {{50.0, 2.6772, -79.7751}, {50.0, 0.0, -82.7485}, 2.0425},
      {{50.0, 3.1571, -77.2803}, {50.0, 0.0, -82.7485}, 2.8615},
      {{50.0, 2.8361, -74.0200}, {50.0, 0.0, -82.7485}, 3.4412},
      {{50.0, 0.0, 0.0}, {50.0, -1.0, 2.0}, 2.3669},
      {{50.0, 2.49, -0.001}, {50.0, -2.49, 0.0009}, 7.1792},
      {{50.0, 2.5, 0.0}, {73.0, 25.0, -18.0}, 27.1492},
      {{50.0, 2.5, 0.0}, {61.0, -5.0, 29.0}, 22.8977},
      {{50.0, 2.5, 0.0}, {56.0, -27.0, -3.0}, 31.9030},
      {{50.0, 2.5, 0.0}, {58.0, 24.0, 15.0}, 19.4535},
      {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
      {{2.0776, 0.0795, -1.1350}, {0.9033, -0.0636, -0.5514}, 0.9082},
  };
  for (const Pair& p : pairs) {
    EXPECT_NEAR(DeltaE2000(p.a, p.b), p.deltaE, 1e-4) << p.a.x << "," << p.a.y << "," << p.a.z;
    EXPECT_NEAR(DeltaE2000(p.b, p.a), p.deltaE, 1e-4) << "the difference is symmetric";
  }
}

TEST(ColourVision, TheSimulationsKeepGreysAndDichromatsSeeAPlane) {
  for (const Vision& v : kVisions) {
    SCOPED_TRACE(std::string(v.name));
    for (float grey : {0.0f, 0.5f, 1.0f}) {
      const glm::dvec3 seen = Seen(v, {grey, grey, grey, 1.0f});
      EXPECT_NEAR(seen.x, seen.y, 1e-5);
      EXPECT_NEAR(seen.y, seen.z, 1e-5);
      EXPECT_NEAR(seen.x, ToLinear(grey), 1e-5);
    }
  }
  // A red-green dichromat has two kinds of cone left: the simulation folds colour space flat.
  for (const Vision* v : {&kProtanopia, &kDeuteranopia}) {
    const auto& m = v->matrix;
    const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                       m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                       m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    EXPECT_NEAR(det, 0.0, 1e-5) << v->name;
  }
}

// --- the palette ---------------------------------------------------------------------------------

struct Collision {
  std::string vision, a, b;
  double deltaE;
};

std::vector<Collision> CollidingPairs(const Vision& vision) {
  std::vector<Collision> out;
  const auto& palette = VehicleLook::kPalette;
  for (size_t i = 0; i < palette.size(); ++i) {
    for (size_t j = i + 1; j < palette.size(); ++j) {
      const double d = SeenDifference(vision, palette[i], palette[j]);
      if (d < kCollision) out.push_back({std::string(vision.name), PaletteName(i), PaletteName(j), d});
    }
  }
  return out;
}

TEST(PaletteColourBlind, ListsThePairsThatCollideWithoutPatterns) {
  size_t colourBlind = 0;
  for (const Vision& v : kVisions) {
    const std::vector<Collision> pairs = CollidingPairs(v);
    for (const Collision& c : pairs) {
      std::printf("  %-13s %-7s %-7s dE00 %5.1f\n", c.vision.c_str(), c.a.c_str(), c.b.c_str(), c.deltaE);
    }
    if (&v == &kVisions[0]) {
      EXPECT_TRUE(pairs.empty()) << "with normal vision every palette colour stands apart by itself";
    } else {
      colourBlind += pairs.size();
    }
  }
  // Were there none, the patterns would be there for nothing; this is what they are for.
  EXPECT_GT(colourBlind, 0u);
}

// The ink of a pattern on a grid over its square, turned by `quarterTurns` right angles.
constexpr int kGrid = 64;
using Ink = std::vector<int>;  // per cell, how many polygons cover it

bool Inside(const RoofPattern::Polygon& p, glm::vec2 q) {
  // On the same side of every edge, whichever way round the corners go.
  int sign = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    const glm::vec2 a = p[i], b = p[(i + 1) % p.size()];
    const float cross = (b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x);
    const int s = cross > 0.0f ? 1 : cross < 0.0f ? -1 : 0;
    if (s == 0) continue;
    if (sign != 0 && s != sign) return false;
    sign = s;
  }
  return true;
}

Ink Rasterise(Kind kind, int quarterTurns = 0) {
  Ink ink(kGrid * kGrid, 0);
  for (int y = 0; y < kGrid; ++y) {
    for (int x = 0; x < kGrid; ++x) {
      glm::vec2 q((static_cast<float>(x) + 0.5f) / kGrid - 0.5f, (static_cast<float>(y) + 0.5f) / kGrid - 0.5f);
      for (int t = 0; t < quarterTurns; ++t) q = {q.y, -q.x};  // the point turned back instead
      int& cell = ink[static_cast<size_t>(y * kGrid + x)];
      for (const RoofPattern::Polygon& p : RoofPattern::Shape(kind)) cell += Inside(p, q);
    }
  }
  return ink;
}

// The share of two marks' combined ink that only one of them has.
double InkDistance(const Ink& a, const Ink& b) {
  size_t either = 0, one = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    either += a[i] > 0 || b[i] > 0;
    one += (a[i] > 0) != (b[i] > 0);
  }
  return either ? static_cast<double>(one) / static_cast<double>(either) : 0.0;
}

// The least difference between two patterns over every turn of the second.
double LeastInkDistance(Kind a, Kind b) {
  double least = 1.0;
  const Ink first = Rasterise(a);
  for (int t = 0; t < 4; ++t) least = std::min(least, InkDistance(first, Rasterise(b, t)));
  return least;
}

TEST(PaletteColourBlind, EveryPairIsToldApartByColourOrByPatternForEveryone) {
  const auto& palette = VehicleLook::kPalette;
  for (const Vision& v : kVisions) {
    for (size_t i = 0; i < palette.size(); ++i) {
      for (size_t j = i + 1; j < palette.size(); ++j) {
        if (SeenDifference(v, palette[i], palette[j]) >= kCollision) continue;
        // The patterns a vehicle of each colour really gets.
        const Kind a = VehicleLook::PatternFor(palette[i]), b = VehicleLook::PatternFor(palette[j]);
        EXPECT_NE(a, b) << PaletteName(i) << " and " << PaletteName(j) << " look alike with " << v.name
                        << " and share the pattern " << RoofPattern::Name(a);
        if (a != b) {
          EXPECT_GE(LeastInkDistance(a, b), kDistinctInkForLookalikes)
              << PaletteName(i) << " and " << PaletteName(j) << " look alike with " << v.name << ", and so do "
              << RoofPattern::Name(a) << " and " << RoofPattern::Name(b) << " when one vehicle is turned";
        }
      }
    }
  }
}

TEST(PaletteColourBlind, EveryPaletteColourHasAPatternOfItsOwn) {
  for (size_t i = 0; i < VehicleLook::kPalette.size(); ++i) {
    EXPECT_EQ(VehicleLook::PatternFor(VehicleLook::PaletteColor(i)), VehicleLook::kPalettePatterns[i]);
    for (size_t j = 0; j < i; ++j) EXPECT_NE(VehicleLook::kPalettePatterns[i], VehicleLook::kPalettePatterns[j]);
  }
}

// A colour a board file names gets the pattern of the palette colour it would be taken for.
TEST(PaletteColourBlind, AColourOfTheBoardsOwnTakesThePatternOfTheNearestPaletteColour) {
  struct Case {
    glm::vec4 color;
    size_t nearest;
  };
  const Case cases[] = {
      {{0.8f, 0.25f, 0.25f, 1.0f}, 0},   // a darker red
      {{0.25f, 0.55f, 0.85f, 1.0f}, 1},  // a paler blue
      {{0.95f, 0.49f, 0.23f, 0.5f}, 5},  // orange, half see-through: the alpha does not count
      {{0.1f, 0.7f, 0.7f, 1.0f}, 6},     // teal
  };
  for (const Case& c : cases) {
    EXPECT_EQ(VehicleLook::PatternFor(c.color), VehicleLook::kPalettePatterns[c.nearest]) << PaletteName(c.nearest);
  }
}

TEST(PaletteColourBlind, ThePatternsDifferInShapeWhicheverWayTheVehiclesFace) {
  for (Kind a : RoofPattern::kKinds) {
    for (Kind b : RoofPattern::kKinds) {
      if (static_cast<int>(b) <= static_cast<int>(a)) continue;
      EXPECT_GE(LeastInkDistance(a, b), kDistinctInk) << RoofPattern::Name(a) << " and " << RoofPattern::Name(b);
    }
  }
}

// What the drawing relies on: convex pieces (drawn as fans), inside their square, none over
// another (a see-through badge would show darker where two meet), and enough ink to be seen.
TEST(PaletteColourBlind, EveryPatternIsConvexPiecesInsideItsSquareThatDoNotOverlap) {
  for (Kind kind : RoofPattern::kKinds) {
    SCOPED_TRACE(std::string(RoofPattern::Name(kind)));
    for (const RoofPattern::Polygon& p : RoofPattern::Shape(kind)) {
      ASSERT_GE(p.size(), 3u);
      int turn = 0;
      for (size_t i = 0; i < p.size(); ++i) {
        const glm::vec2 a = p[i], b = p[(i + 1) % p.size()], c = p[(i + 2) % p.size()];
        EXPECT_LE(std::abs(a.x), 0.5f);
        EXPECT_LE(std::abs(a.y), 0.5f);
        const float cross = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
        const int s = cross > 1e-6f ? 1 : cross < -1e-6f ? -1 : 0;
        EXPECT_TRUE(s == 0 || turn == 0 || s == turn) << "a concave corner";
        if (s != 0) turn = s;
      }
    }
    const Ink ink = Rasterise(kind);
    size_t covered = 0, twice = 0;
    for (int n : ink) {
      covered += n > 0;
      twice += n > 1;
    }
    // Cells on a shared edge count for both neighbours: allow the edges, not an area.
    EXPECT_LE(twice, static_cast<size_t>(kGrid));
    EXPECT_GT(static_cast<double>(covered) / (kGrid * kGrid), 0.2) << "too little ink to make out";
  }
}

TEST(PaletteColourBlind, EveryPatternStandsOutFromItsColourForEveryone) {
  for (const Vision& v : kVisions) {
    for (size_t i = 0; i < VehicleLook::kPalette.size(); ++i) {
      const glm::vec4 body = VehicleLook::kPalette[i];
      const double tone = Luminance(Seen(v, RoofPattern::ToneOn(body))), paint = Luminance(Seen(v, body));
      const double ratio = (std::max(tone, paint) + 0.05) / (std::min(tone, paint) + 0.05);
      EXPECT_GE(ratio, RoofPattern::kMinContrast) << PaletteName(i) << " with " << v.name;
    }
  }
}

}  // namespace
}  // namespace game::testing
