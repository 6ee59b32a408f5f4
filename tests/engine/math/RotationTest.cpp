/*
 * Pins down the rotation conventions: which way each positive angle turns, the order in which
 * Euler angles combine, and the ranges in which they are read back. Results are compared as turned
 * vectors or as the angle between two rotations where possible, because different Euler angles can
 * describe the same rotation.
 */
#include <cmath>

#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/math/Rotation.h"

namespace engine {
namespace {

bool Near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
  return glm::all(glm::epsilonEqual(a, b, eps));
}

TEST(Rotation, YawTurnsForwardTowardsPlusX) {
  for (float yaw : {0.0f, 30.0f, 90.0f, 180.0f, 270.0f, -45.0f}) {
    const float r = glm::radians(yaw);
    EXPECT_TRUE(Near(Euler(0, yaw, 0) * kForward, {std::sin(r), 0, std::cos(r)})) << yaw;
  }
  // Positive pitch tips forward down; positive roll turns right (x) towards up... about +z.
  EXPECT_TRUE(Near(Euler(90, 0, 0) * kForward, {0, -1, 0}));
  EXPECT_TRUE(Near(Euler(0, 0, 90) * kRight, {0, 1, 0}));
}

TEST(Rotation, EulerAnglesApplyZThenXThenY) {
  const glm::quat q = Euler(30, 60, 45);
  const glm::quat composed = AngleAxis(60, kUp) * AngleAxis(30, kRight) * AngleAxis(45, kForward);
  // A quaternion and its negative are the same rotation, so only the size of the dot product
  // counts.
  EXPECT_GT(std::abs(glm::dot(q, composed)), 0.99999f);
}

TEST(Rotation, ToEulerRoundTripsIntoZeroTo360) {
  const glm::vec3 cases[] = {{0, 0, 0}, {10, 20, 30}, {-10, -20, -30}, {80, 359, 1}, {45, 180, 270}};
  for (const glm::vec3& e : cases) {
    const glm::vec3 back = ToEuler(Euler(e));
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(back[i], 0.0f);
      EXPECT_LT(back[i], 360.0f);
    }
    EXPECT_LT(AngleBetween(Euler(back), Euler(e)), 1e-2f) << e.x << "," << e.y << "," << e.z;
    // Away from the pole the yaw itself must survive, wrapped: -20 comes back as 340.
    EXPECT_NEAR(WrapDegrees360(e.y), back.y, 1e-3f);
  }
  // At the pole the roll folds into the yaw.
  const glm::vec3 pole = ToEuler(Euler(90, 10, 20));
  // With the pitch at 90, roll turns about the same vertical axis as yaw but the other way, so yaw
  // 10 and roll 20 become yaw -10, read as 350, with no roll.
  EXPECT_NEAR(pole.x, 90, 1e-2);
  EXPECT_NEAR(pole.z, 0, 1e-2);
  EXPECT_LT(AngleBetween(Euler(pole), Euler(90, 10, 20)), 0.1f);
}

TEST(Rotation, LookRotationPointsForwardAndKeepsUp) {
  const glm::vec3 dirs[] = {{1, 0, 0}, {0, 0, -1}, {1, 1, 1}, {-3, 0.5f, 2}};
  for (const glm::vec3& d : dirs) {
    const glm::quat q = LookRotation(d);
    EXPECT_TRUE(Near(q * kForward, glm::normalize(d)));
    EXPECT_NEAR((q * kRight).y, 0.0f, 1e-5f) << "no roll: right stays level";
    EXPECT_GT((q * kUp).y, 0.0f);
  }
  EXPECT_TRUE(Near(ToEuler(LookRotation({1, 0, 0})), {0, 90, 0}));
  // A zero vector has no direction to normalize, and the result leaves forward unchanged.
  EXPECT_TRUE(Near(LookRotation({0, 0, 0}) * kForward, kForward));
  EXPECT_TRUE(Near(LookRotation({0, 1, 0}) * kForward, kUp)) << "forward along up still works";
}

TEST(Rotation, SlerpTakesTheShortArcAndClamps) {
  const glm::quat a = Euler(0, 350, 0), b = Euler(0, 10, 0);
  EXPECT_NEAR(ToEuler(Slerp(a, b, 0.5f)).y, 0.0f, 1e-2f);
  // A quarter of the 20 degree arc from 350 is 355, which wraps to -5; the long way round would
  // give 265.
  EXPECT_NEAR(WrapDegrees180(ToEuler(Slerp(a, b, 0.25f)).y), -5.0f, 1e-2f);
  EXPECT_LT(AngleBetween(Slerp(a, b, 2.0f), b), 1e-2f);
  EXPECT_NEAR(AngleBetween(a, b), 20.0f, 1e-2f);
  EXPECT_NEAR(WrapDegrees180(ToEuler(SlerpUnclamped(Euler(0, 0, 0), Euler(0, 10, 0), 2.0f)).y), 20.0f, 1e-2f);
}

}  // namespace
}  // namespace engine
