// Every ease against its textbook closed form, written here again independently (in double, in
// terms of the progress p = t / d), so a slip in either copy shows up as a mismatch.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>

#include "engine/tween/Ease.h"

namespace engine {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kS = 1.70158;  // default overshoot

double Bounce(double p) {
  // The four parabolic hops of the classic out-bounce, each ending on 1.
  const double n = 7.5625, d = 2.75;
  if (p < 1 / d) return n * p * p;
  if (p < 2 / d) return n * std::pow(p - 1.5 / d, 2) + 0.75;
  if (p < 2.5 / d) return n * std::pow(p - 2.25 / d, 2) + 0.9375;
  return n * std::pow(p - 2.625 / d, 2) + 0.984375;
}

// Elastic with amplitude a >= 1 and period `per` given in units of the duration (d = 1 here).
double ElasticOut(double p, double a, double per) {
  const double s = per / (2 * kPi) * std::asin(1 / a);
  return a * std::pow(2, -10 * p) * std::sin((p - s) * 2 * kPi / per) + 1;
}
double ElasticIn(double p, double a, double per) {
  const double s = per / (2 * kPi) * std::asin(1 / a);
  return -a * std::pow(2, 10 * (p - 1)) * std::sin((p - 1 - s) * 2 * kPi / per);
}

struct EaseCase {
  Ease ease;
  std::function<double(double)> f;  // progress of p in (0, 1), duration 1
};

const std::vector<EaseCase>& Cases() {
  static const std::vector<EaseCase> cases = {
      {Ease::Linear, [](double p) { return p; }},
      {Ease::InSine, [](double p) { return 1 - std::cos(p * kPi / 2); }},
      {Ease::OutSine, [](double p) { return std::sin(p * kPi / 2); }},
      {Ease::InOutSine, [](double p) { return (1 - std::cos(kPi * p)) / 2; }},
      {Ease::InQuad, [](double p) { return p * p; }},
      {Ease::OutQuad, [](double p) { return 1 - (1 - p) * (1 - p); }},
      {Ease::InOutQuad,
       [](double p) { return p < 0.5 ? 2 * p * p : 1 - std::pow(-2 * p + 2, 2) / 2; }},
      {Ease::InCubic, [](double p) { return std::pow(p, 3); }},
      {Ease::OutCubic, [](double p) { return 1 - std::pow(1 - p, 3); }},
      {Ease::InOutCubic,
       [](double p) { return p < 0.5 ? 4 * std::pow(p, 3) : 1 - std::pow(-2 * p + 2, 3) / 2; }},
      {Ease::InQuart, [](double p) { return std::pow(p, 4); }},
      {Ease::OutQuart, [](double p) { return 1 - std::pow(1 - p, 4); }},
      {Ease::InOutQuart,
       [](double p) { return p < 0.5 ? 8 * std::pow(p, 4) : 1 - std::pow(-2 * p + 2, 4) / 2; }},
      {Ease::InQuint, [](double p) { return std::pow(p, 5); }},
      {Ease::OutQuint, [](double p) { return 1 - std::pow(1 - p, 5); }},
      {Ease::InOutQuint,
       [](double p) { return p < 0.5 ? 16 * std::pow(p, 5) : 1 - std::pow(-2 * p + 2, 5) / 2; }},
      {Ease::InExpo, [](double p) { return std::pow(2, 10 * p - 10); }},
      {Ease::OutExpo, [](double p) { return 1 - std::pow(2, -10 * p); }},
      {Ease::InOutExpo,
       [](double p) {
         return p < 0.5 ? std::pow(2, 20 * p - 10) / 2 : (2 - std::pow(2, -20 * p + 10)) / 2;
       }},
      {Ease::InCirc, [](double p) { return 1 - std::sqrt(1 - p * p); }},
      {Ease::OutCirc, [](double p) { return std::sqrt(1 - std::pow(p - 1, 2)); }},
      {Ease::InOutCirc,
       [](double p) {
         return p < 0.5 ? (1 - std::sqrt(1 - std::pow(2 * p, 2))) / 2
                        : (std::sqrt(1 - std::pow(-2 * p + 2, 2)) + 1) / 2;
       }},
      {Ease::InElastic, [](double p) { return ElasticIn(p, kS, 0.3); }},
      {Ease::OutElastic, [](double p) { return ElasticOut(p, kS, 0.3); }},
      {Ease::InOutElastic,
       [](double p) {
         // Two halves of the 0.45-period curve, each squeezed into half the time.
         return p < 0.5 ? ElasticIn(2 * p, kS, 0.45) / 2
                        : (1 + ElasticOut(2 * p - 1, kS, 0.45)) / 2;
       }},
      {Ease::InBack, [](double p) { return (kS + 1) * std::pow(p, 3) - kS * p * p; }},
      {Ease::OutBack,
       [](double p) { return 1 + (kS + 1) * std::pow(p - 1, 3) + kS * std::pow(p - 1, 2); }},
      {Ease::InOutBack,
       [](double p) {
         const double c = kS * 1.525;
         return p < 0.5 ? std::pow(2 * p, 2) * ((c + 1) * 2 * p - c) / 2
                        : (std::pow(2 * p - 2, 2) * ((c + 1) * (2 * p - 2) + c) + 2) / 2;
       }},
      {Ease::InBounce, [](double p) { return 1 - Bounce(1 - p); }},
      {Ease::OutBounce, [](double p) { return Bounce(p); }},
      {Ease::InOutBounce,
       [](double p) {
         return p < 0.5 ? (1 - Bounce(1 - 2 * p)) / 2 : (1 + Bounce(2 * p - 1)) / 2;
       }},
  };
  return cases;
}

TEST(EaseTest, NamedEasesMatchTheirClosedForms) {
  ASSERT_EQ(Cases().size(), 31u);
  for (const EaseCase& c : Cases()) {
    for (double p : {0.1, 0.25, 0.5, 0.75, 0.9}) {
      // A duration other than 1 checks that time is normalised (and, for Elastic, that the
      // default period scales with the duration).
      const float d = 2.0f;
      EXPECT_NEAR(Evaluate(c.ease, static_cast<float>(p) * d, d), c.f(p), 2e-5)
          << EaseName(c.ease) << " at p=" << p;
    }
  }
}

TEST(EaseTest, NamedEasesStartAtZeroAndEndAtOneExactly) {
  for (const EaseCase& c : Cases()) {
    EXPECT_EQ(Evaluate(c.ease, 0.0f, 0.7f), 0.0f) << EaseName(c.ease);
    EXPECT_EQ(Evaluate(c.ease, 0.7f, 0.7f), 1.0f) << EaseName(c.ease);
    // Time outside the tween is clamped; no duration means "already there".
    EXPECT_EQ(Evaluate(c.ease, -1.0f, 0.7f), 0.0f) << EaseName(c.ease);
    EXPECT_EQ(Evaluate(c.ease, 5.0f, 0.7f), 1.0f) << EaseName(c.ease);
    EXPECT_EQ(Evaluate(c.ease, 0.0f, 0.0f), 1.0f) << EaseName(c.ease);
  }
}

TEST(EaseTest, ParametersChangeBackAndElasticAsDocumented) {
  // Overshoot 0 turns Back into a plain cubic.
  EXPECT_NEAR(Evaluate(Ease::InBack, 0.5f, 1.0f, 0.0f), 0.125, 1e-6);
  // A bigger overshoot dips further below 0.
  EXPECT_LT(Evaluate(Ease::InBack, 0.3f, 1.0f, 3.0f), Evaluate(Ease::InBack, 0.3f, 1.0f));
  // An explicit elastic period (in seconds) and amplitude.
  EXPECT_NEAR(Evaluate(Ease::OutElastic, 0.4f, 2.0f, 2.0f, 0.5f), ElasticOut(0.2, 2.0, 0.25), 2e-5);
  // Amplitudes below 1 behave as 1 (the curve must still reach its target).
  EXPECT_NEAR(Evaluate(Ease::OutElastic, 0.3f, 1.0f, 0.2f),
              Evaluate(Ease::OutElastic, 0.3f, 1.0f, 1.0f), 1e-6);
  EXPECT_NEAR(Evaluate(Ease::OutElastic, 0.3f, 1.0f, 1.0f), ElasticOut(0.3, 1.0, 0.3), 2e-5);
}

// Flash, per the definition in Ease.h: N ramps between levels 0, 1, 0, 1, ... with interior
// levels pulled by `period`.
double FlashReference(Ease ease, double p, int n, double period) {
  const double f = n % 2 == 1 ? 1.0 : 0.0;
  auto level = [&](int j) {
    if (j == 0) return 0.0;
    if (j == n) return f;
    const double plain = j % 2 == 1 ? 1.0 : 0.0;
    if (period > 0) return f + (plain - f) * (1 - period * j / n);
    if (period < 0) return plain * (1 + period * (n - j) / static_cast<double>(n));
    return plain;
  };
  const int k = std::min(n, static_cast<int>(std::floor(p * n)) + 1);
  const double u = p * n - (k - 1);
  double shaped = u;
  if (ease == Ease::InFlash) shaped = u * u;
  if (ease == Ease::OutFlash) shaped = 1 - (1 - u) * (1 - u);
  if (ease == Ease::InOutFlash) shaped = u < 0.5 ? 2 * u * u : 1 - 2 * (1 - u) * (1 - u);
  return level(k - 1) + (level(k) - level(k - 1)) * shaped;
}

TEST(EaseTest, FlashFamilyFollowsItsDefinition) {
  for (Ease e : {Ease::Flash, Ease::InFlash, Ease::OutFlash, Ease::InOutFlash}) {
    for (int n : {1, 2, 3, 6}) {
      for (double period : {0.0, 0.5, 1.0, -0.5}) {
        for (double p : {0.1, 0.25, 0.4, 0.5, 0.6, 0.75, 0.95}) {
          EXPECT_NEAR(Evaluate(e, static_cast<float>(p * 3), 3.0f, static_cast<float>(n),
                               static_cast<float>(period)),
                      FlashReference(e, p, n, period), 1e-5)
              << EaseName(e) << " n=" << n << " period=" << period << " p=" << p;
        }
        // End points never move: 0 at the start, 1 at the end for odd counts, 0 for even.
        EXPECT_EQ(Evaluate(e, 0.0f, 3.0f, static_cast<float>(n), static_cast<float>(period)), 0.0f);
        EXPECT_EQ(Evaluate(e, 3.0f, 3.0f, static_cast<float>(n), static_cast<float>(period)),
                  n % 2 == 1 ? 1.0f : 0.0f);
      }
    }
  }
  // Five undamped flashes: up at 0.1 (ramp 1 done halfway), full at 0.2, back to 0 at 0.4.
  EXPECT_NEAR(Evaluate(Ease::Flash, 0.1f, 1.0f, 5.0f), 0.5, 1e-6);
  EXPECT_NEAR(Evaluate(Ease::Flash, 0.2f, 1.0f, 5.0f), 1.0, 1e-6);
  EXPECT_NEAR(Evaluate(Ease::Flash, 0.4f, 1.0f, 5.0f), 0.0, 1e-6);
  // Damped towards the end value: the trough at 0.4 no longer reaches 0.
  EXPECT_NEAR(Evaluate(Ease::Flash, 0.4f, 1.0f, 5.0f, 1.0f), 0.4, 1e-6);
}

TEST(EaseTest, NamesRoundTripAndUnknownNamesAreRejected) {
  std::set<std::string> seen;
  for (int i = 0; i < kEaseCount; ++i) {
    const auto e = static_cast<Ease>(i);
    const std::string name(EaseName(e));
    EXPECT_TRUE(seen.insert(name).second) << name;
    EXPECT_EQ(ParseEase(name), e) << name;
  }
  EXPECT_EQ(EaseName(Ease::OutBounce), "OutBounce");
  EXPECT_EQ(EaseName(Ease::Flash), "Flash");
  EXPECT_EQ(static_cast<int>(Ease::Flash), 31);  // content stores eases by these numbers
  EXPECT_EQ(ParseEase("inoutsine"), Ease::InOutSine);
  EXPECT_FALSE(ParseEase("OutQuadd").has_value());
  EXPECT_FALSE(ParseEase("").has_value());
  EXPECT_EQ(EaseName(static_cast<Ease>(99)), "Unknown");
}

}  // namespace
}  // namespace engine
