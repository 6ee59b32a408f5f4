// Rotation tweens in each RotateMode, and shakes and punches.

#include <gtest/gtest.h>

#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/math/Rotation.h"
#include "engine/tween/Tweens.h"

namespace engine {
namespace {

class RotationTest : public ::testing::Test {
 protected:
  Tween Rotate(const glm::vec3& euler, RotateMode mode) {
    return tweens
        .Rotate([this] { return q; }, [this](const glm::quat& v) { q = v; }, euler, 1.0f, mode)
        .SetEase(Ease::Linear);
  }
  // Yaw of the current rotation: where forward points, in degrees.
  float Yaw() const {
    const glm::vec3 f = q * glm::vec3(0, 0, 1);
    return WrapDegrees360(glm::degrees(std::atan2(f.x, f.z)));
  }
  void Step(float dt) { tweens.Update(dt, dt); }

  Tweens tweens;
  glm::quat q{1, 0, 0, 0};
};

TEST_F(RotationTest, FastTakesTheShortWayAndBeyond360TheLongWay) {
  q = Euler(0, 350, 0);
  Rotate({0, 10, 0}, RotateMode::Fast);
  Step(0.5f);
  EXPECT_NEAR(WrapDegrees180(Yaw()), 0.0f, 1e-3);  // through 0, 20 degrees in all
  Step(0.5f);
  EXPECT_NEAR(Yaw(), 10.0f, 1e-3);

  q = Euler(0, 350, 0);
  Rotate({0, 10, 0}, RotateMode::FastBeyond360);
  Step(0.5f);
  EXPECT_NEAR(Yaw(), 180.0f, 1e-2);  // back through 180, 340 degrees in all
  Step(0.5f);
  EXPECT_NEAR(Yaw(), 10.0f, 1e-3);

  // A full turn: the rotation ends where it began, but went all the way round.
  q = glm::quat(1, 0, 0, 0);
  Rotate({0, 360, 0}, RotateMode::FastBeyond360);
  Step(0.25f);
  EXPECT_NEAR(Yaw(), 90.0f, 1e-2);
  Step(0.5f);
  EXPECT_NEAR(Yaw(), 270.0f, 1e-2);
}

TEST_F(RotationTest, AddModesRotateAboutWorldOrLocalAxes) {
  // Start pitched down 90 degrees about x; then add a yaw of 90.
  const glm::quat start = Euler(90, 0, 0);
  const glm::vec3 forwardAfterWorldYaw = Euler(0, 90, 0) * start * glm::vec3(0, 0, 1);
  const glm::vec3 forwardAfterLocalYaw = start * Euler(0, 90, 0) * glm::vec3(0, 0, 1);
  ASSERT_GT(glm::length(forwardAfterWorldYaw - forwardAfterLocalYaw), 0.5f);  // they differ

  q = start;
  Rotate({0, 90, 0}, RotateMode::WorldAxisAdd);
  Step(1.0f);
  EXPECT_NEAR(glm::length(q * glm::vec3(0, 0, 1) - forwardAfterWorldYaw), 0.0f, 1e-5);

  q = start;
  Rotate({0, 90, 0}, RotateMode::LocalAxisAdd);
  Step(1.0f);
  EXPECT_NEAR(glm::length(q * glm::vec3(0, 0, 1) - forwardAfterLocalYaw), 0.0f, 1e-5);

  // Adding 720 makes two full turns.
  q = glm::quat(1, 0, 0, 0);
  Rotate({0, 720, 0}, RotateMode::LocalAxisAdd);
  Step(0.375f);
  EXPECT_NEAR(Yaw(), 270.0f, 1e-2);
}

TEST_F(RotationTest, RelativeAndIncrementalRotations) {
  q = Euler(0, 30, 0);
  Rotate({0, 45, 0}, RotateMode::FastBeyond360).SetRelative();
  Step(1.0f);
  EXPECT_NEAR(Yaw(), 75.0f, 1e-3);

  q = glm::quat(1, 0, 0, 0);
  Rotate({0, 90, 0}, RotateMode::Fast).SetLoops(3, LoopType::Incremental);
  Step(1.5f);
  EXPECT_NEAR(Yaw(), 135.0f, 1e-2);
  Step(1.5f);
  EXPECT_NEAR(Yaw(), 270.0f, 1e-2);

  // A raw, non-unit start (written by game code) is normalised, not scaled along.
  q = glm::quat(0, 0, 0.5f, 0);  // 180 degrees about y, but of length 0.5
  Rotate({0, 0, 0}, RotateMode::Fast);
  Step(0.5f);
  EXPECT_NEAR(glm::length(q), 1.0f, 1e-5);
}

class ShakeTest : public ::testing::Test {
 protected:
  std::vector<glm::vec3> Record(uint64_t seed, const glm::vec3& strength, bool fadeOut = true) {
    Tweens tweens;
    tweens.SetSeed(seed);
    glm::vec3 v(1, 2, 3);
    tweens.Shake([&] { return v; }, [&](const glm::vec3& n) { v = n; }, 1.0f, strength, 10, 90,
                 false, fadeOut);
    std::vector<glm::vec3> out;
    for (int i = 0; i < 110; ++i) {
      tweens.Update(0.01f, 0.01f);
      out.push_back(v);
    }
    return out;
  }
};

TEST_F(ShakeTest, EndsOnTheStartAndRepeatsUnderTheSameSeed) {
  const glm::vec3 start(1, 2, 3);
  const auto a = Record(7, glm::vec3(2));
  const auto b = Record(7, glm::vec3(2));
  const auto c = Record(8, glm::vec3(2));
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  EXPECT_EQ(a.back(), start);
  float largest = 0;
  for (const glm::vec3& v : a) {
    const glm::vec3 d = v - start;
    largest = std::max(largest, glm::length(d));
    // Per axis never beyond the strength.
    EXPECT_LE(std::abs(d.x), 2.0f + 1e-4f);
    EXPECT_LE(std::abs(d.z), 2.0f + 1e-4f);
  }
  EXPECT_GT(largest, 0.5f);  // it did shake

  // Fading out: the last tenth moves much less than the first.
  auto spread = [&](const std::vector<glm::vec3>& r, size_t from, size_t to) {
    float m = 0;
    for (size_t i = from; i < to; ++i) m = std::max(m, glm::length(r[i] - start));
    return m;
  };
  EXPECT_LT(spread(a, 90, 100), spread(a, 0, 20) * 0.5f);

  // A flat strength keeps the shake in its plane.
  for (const glm::vec3& v : Record(3, glm::vec3(2, 2, 0))) EXPECT_EQ(v.z, 3.0f);
}

TEST_F(ShakeTest, SnappingAndPunch) {
  Tweens tweens;
  glm::vec3 v(0.5f, 0, 0);
  tweens.Shake([&] { return v; }, [&](const glm::vec3& n) { v = n; }, 1.0f, 10.0f, 10, 90, true);
  for (int i = 0; i < 99; ++i) {
    tweens.Update(0.01f, 0.01f);
    EXPECT_EQ(v, glm::round(v));
  }
  tweens.Update(0.01f, 0.01f);
  EXPECT_EQ(v, glm::vec3(0.5f, 0, 0));  // the start itself is not snapped

  // A punch goes out along its direction first, swings back past the start, and settles.
  glm::vec3 s(1);
  tweens.Punch([&] { return s; }, [&](const glm::vec3& n) { s = n; }, glm::vec3(0, 1, 0), 1.0f, 10,
               1.0f);
  std::vector<float> ys;
  for (int i = 0; i < 100; ++i) {
    tweens.Update(0.01f, 0.01f);
    ys.push_back(s.y);
    EXPECT_EQ(s.x, 1.0f);
  }
  EXPECT_NEAR(ys[9], 2.0f, 1e-4);  // full punch after the first tenth
  EXPECT_LT(ys[19], 1.0f);         // back past the start
  EXPECT_EQ(s, glm::vec3(1));
}

}  // namespace
}  // namespace engine
