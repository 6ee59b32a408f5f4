/*
 * Maps a tween's elapsed time to an eased value. Evaluate turns time into progress p from 0 to 1
 * and picks a closed form; the flash eases take their own path, because they may end at 0 instead
 * of 1. The other eases start at exactly 0 and end at exactly 1, though the elastic and back
 * curves leave that range in between. A name table indexed by the enum's value serves the
 * conversions to and from text.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kHalfPi = kPi / 2.0f;
constexpr float kTwoPi = kPi * 2.0f;

// EaseName and ParseEase cast between index and Ease, so the order here must follow the enum; a
// name out of place would silently select another curve.
constexpr std::array<std::string_view, kEaseCount> kNames = {
    "Linear",       "InSine",  "OutSine",  "InOutSine",  "InQuad",     "OutQuad",
    "InOutQuad",    "InCubic", "OutCubic", "InOutCubic", "InQuart",    "OutQuart",
    "InOutQuart",   "InQuint", "OutQuint", "InOutQuint", "InExpo",     "OutExpo",
    "InOutExpo",    "InCirc",  "OutCirc",  "InOutCirc",  "InElastic",  "OutElastic",
    "InOutElastic", "InBack",  "OutBack",  "InOutBack",  "InBounce",   "OutBounce",
    "InOutBounce",  "Flash",   "InFlash",  "OutFlash",   "InOutFlash",
};

// Four parabolas of equal curvature. 7.5625 is 2.75 squared, so the first reaches 1 at p = 1/2.75;
// each later one is shifted to its own middle and raised to its lowest value. For p = 0.5 the
// second applies: 0.5 - 0.54545 = -0.04545, which gives 0.015625 + 0.75 = 0.765625.
float OutBounce(float p) {
  constexpr float k = 7.5625f;
  if (p < 1.0f / 2.75f) return k * p * p;
  if (p < 2.0f / 2.75f) {
    p -= 1.5f / 2.75f;
    return k * p * p + 0.75f;
  }
  if (p < 2.5f / 2.75f) {
    p -= 2.25f / 2.75f;
    return k * p * p + 0.9375f;
  }
  p -= 2.625f / 2.75f;
  return k * p * p + 0.984375f;
}

// Amplitude and phase shift of the elastic curves; an amplitude below 1 cannot reach the target
// and is raised to 1 (the classic behaviour).
void ElasticShape(float amplitude, float period, float& a, float& s) {
  if (amplitude < 1.0f) {
    a = 1.0f;
    // The same as the formula below for an amplitude of 1, since asin(1) is a quarter turn.
    s = period / 4.0f;
  } else {
    a = amplitude;
    // This shift makes the sine equal -1/a at the resting end, so that a times the sine cancels
    // the curve's offset there.
    s = period / kTwoPi * std::asin(1.0f / a);
  }
}

// Splits the progress into n equal segments that run between alternating levels of 0 and 1. With
// count 3, period 0 and p = 0.5, `scaled` is 1.5, so k = 2 and u = 0.5; the value moves from level
// 1 to level 0 and Flash gives 0.5, while OutFlash shapes u to 0.75 and gives 0.25.
float FlashEase(Ease ease, float p, float count, float period) {
  // At least one segment, so a count of 0 does not divide by zero in `level`.
  const int n = std::max(1, static_cast<int>(std::lround(count)));
  period = std::clamp(period, -1.0f, 1.0f);
  const float scaled = p * static_cast<float>(n);
  // At p = 1 the floor gives segment n + 1; the clamp keeps it at n with u = 1, which lands on the
  // final level.
  const int k = std::clamp(static_cast<int>(std::floor(scaled)) + 1, 1, n);
  const float u = std::clamp(scaled - static_cast<float>(k - 1), 0.0f, 1.0f);
  // An odd count ends at 1, an even count back at 0.
  const float finalLevel = (n % 2 == 1) ? 1.0f : 0.0f;
  auto level = [&](int j) {
    if (j <= 0) return 0.0f;
    if (j >= n) return finalLevel;
    const float plain = (j % 2 == 1) ? 1.0f : 0.0f;
    const float fj = static_cast<float>(j) / static_cast<float>(n);
    // A positive period draws the levels towards the final one as j grows: with n = 4 and period
    // 1, level 1 is 0.75 and level 3 is 0.25. A negative period does the reverse, starting weak
    // and growing: with -1 they are 0.25 and 0.75.
    if (period > 0) return finalLevel + (plain - finalLevel) * (1.0f - period * fj);
    if (period < 0) return plain * (1.0f + period * (1.0f - fj));
    return plain;
  };
  float shaped = u;
  switch (ease) {
    case Ease::InFlash:
      shaped = u * u;
      break;
    case Ease::OutFlash:
      shaped = 1.0f - (1.0f - u) * (1.0f - u);
      break;
    case Ease::InOutFlash:
      shaped = u < 0.5f ? 2.0f * u * u : 1.0f - 2.0f * (1.0f - u) * (1.0f - u);
      break;
    default:
      break;
  }
  const float from = level(k - 1);
  const float to = level(k);
  return from + (to - from) * shaped;
}

}  // namespace

float Evaluate(Ease ease, float time, float duration, float overshootOrAmplitude, float period) {
  // Avoids dividing by zero and treats the tween as finished. It comes before the flash branch, so
  // the result is 1 for flash eases too, whatever their count.
  if (duration <= 0.0f) return 1.0f;
  time = std::clamp(time, 0.0f, duration);
  const float p = time / duration;
  const bool flash = ease == Ease::Flash || ease == Ease::InFlash || ease == Ease::OutFlash ||
                     ease == Ease::InOutFlash;
  // Must come before the fixed end points below, which would force an even flash count to end at
  // 1.
  if (flash) return FlashEase(ease, p, overshootOrAmplitude, period);
  // Exact end points for every named ease, whatever rounding the closed form has.
  if (time <= 0.0f) return 0.0f;
  if (time >= duration) return 1.0f;

  // Read as the amplitude by the elastic eases and as the overshoot by the back eases.
  const float s = overshootOrAmplitude;
  switch (ease) {
    case Ease::Linear:
      return p;
    case Ease::InSine:
      return 1.0f - std::cos(p * kHalfPi);
    case Ease::OutSine:
      return std::sin(p * kHalfPi);
    case Ease::InOutSine:
      return -0.5f * (std::cos(kPi * p) - 1.0f);
    case Ease::InQuad:
      return p * p;
    case Ease::OutQuad:
      return -p * (p - 2.0f);
    case Ease::InOutQuad: {
      // The InOut forms double the progress: below 1 they run the In curve at half height, above
      // it the mirrored Out curve. For p = 0.75, q = 1.5 and the result is -0.5 * (0.5 * -1.5 - 1)
      // = 0.875.
      const float q = p * 2.0f;
      if (q < 1.0f) return 0.5f * q * q;
      return -0.5f * ((q - 1.0f) * (q - 3.0f) - 1.0f);
    }
    case Ease::InCubic:
      return p * p * p;
    case Ease::OutCubic: {
      const float q = p - 1.0f;
      return q * q * q + 1.0f;
    }
    case Ease::InOutCubic: {
      float q = p * 2.0f;
      if (q < 1.0f) return 0.5f * q * q * q;
      q -= 2.0f;
      return 0.5f * (q * q * q + 2.0f);
    }
    case Ease::InQuart:
      return p * p * p * p;
    case Ease::OutQuart: {
      const float q = p - 1.0f;
      return -(q * q * q * q - 1.0f);
    }
    case Ease::InOutQuart: {
      float q = p * 2.0f;
      if (q < 1.0f) return 0.5f * q * q * q * q;
      q -= 2.0f;
      return -0.5f * (q * q * q * q - 2.0f);
    }
    case Ease::InQuint:
      return p * p * p * p * p;
    case Ease::OutQuint: {
      const float q = p - 1.0f;
      return q * q * q * q * q + 1.0f;
    }
    case Ease::InOutQuint: {
      float q = p * 2.0f;
      if (q < 1.0f) return 0.5f * q * q * q * q * q;
      q -= 2.0f;
      return 0.5f * (q * q * q * q * q + 2.0f);
    }
    case Ease::InExpo:
      // At p = 0 this formula would give 2^-10, about 0.001, so it relies on the exact end points
      // returned above.
      return std::exp2(10.0f * (p - 1.0f));
    case Ease::OutExpo:
      return 1.0f - std::exp2(-10.0f * p);
    case Ease::InOutExpo: {
      const float q = p * 2.0f;
      if (q < 1.0f) return 0.5f * std::exp2(10.0f * (q - 1.0f));
      return 0.5f * (2.0f - std::exp2(-10.0f * (q - 1.0f)));
    }
    case Ease::InCirc:
      return -(std::sqrt(1.0f - p * p) - 1.0f);
    case Ease::OutCirc: {
      const float q = p - 1.0f;
      return std::sqrt(1.0f - q * q);
    }
    case Ease::InOutCirc: {
      float q = p * 2.0f;
      if (q < 1.0f) return -0.5f * (std::sqrt(1.0f - q * q) - 1.0f);
      q -= 2.0f;
      return 0.5f * (std::sqrt(1.0f - q * q) + 1.0f);
    }
    case Ease::InElastic: {
      // The period is in the unit of `duration`, since the sine below works on q * duration. A
      // period of 0 picks a share of the duration: 0.6 for a duration of 2.
      const float per = period == 0.0f ? duration * 0.3f : period;
      float a, shift;
      ElasticShape(s, per, a, shift);
      const float q = p - 1.0f;
      return -(a * std::exp2(10.0f * q) * std::sin((q * duration - shift) * kTwoPi / per));
    }
    case Ease::OutElastic: {
      const float per = period == 0.0f ? duration * 0.3f : period;
      float a, shift;
      ElasticShape(s, per, a, shift);
      return a * std::exp2(-10.0f * p) * std::sin((p * duration - shift) * kTwoPi / per) + 1.0f;
    }
    case Ease::InOutElastic: {
      const float per = period == 0.0f ? duration * 0.45f : period;
      float a, shift;
      ElasticShape(s, per, a, shift);
      const float q = p * 2.0f - 1.0f;
      const float wave = std::sin((q * duration - shift) * kTwoPi / per);
      // Both halves meet at 0.5: at q = 0 the wave times a is -1, which gives 0.5 here and -0.5 +
      // 1 in the next line.
      if (q < 0.0f) return -0.5f * a * std::exp2(10.0f * q) * wave;
      return 0.5f * a * std::exp2(-10.0f * q) * wave + 1.0f;
    }
    case Ease::InBack:
      // Negative while p is below s / (s + 1), which is the pull back before the start. With s = 1
      // and p = 0.25 it is 0.0625 * (0.5 - 1) = -0.03125; with s = 0 it is plain p cubed.
      return p * p * ((s + 1.0f) * p - s);
    case Ease::OutBack: {
      const float q = p - 1.0f;
      return q * q * ((s + 1.0f) * q + s) + 1.0f;
    }
    case Ease::InOutBack: {
      const float s2 = s * 1.525f;
      float q = p * 2.0f;
      if (q < 1.0f) return 0.5f * (q * q * ((s2 + 1.0f) * q - s2));
      q -= 2.0f;
      return 0.5f * (q * q * ((s2 + 1.0f) * q + s2) + 2.0f);
    }
    case Ease::InBounce:
      // The Out curve turned round in both time and value.
      return 1.0f - OutBounce(1.0f - p);
    case Ease::OutBounce:
      return OutBounce(p);
    case Ease::InOutBounce:
      if (p < 0.5f) return 0.5f * (1.0f - OutBounce(1.0f - 2.0f * p));
      return 0.5f * OutBounce(2.0f * p - 1.0f) + 0.5f;
    case Ease::Flash:
    case Ease::InFlash:
    case Ease::OutFlash:
    case Ease::InOutFlash:
      break;  // handled above
  }
  return p;
}

std::string_view EaseName(Ease ease) {
  const int i = static_cast<int>(ease);
  if (i < 0 || i >= kEaseCount) return "Unknown";
  return kNames[static_cast<size_t>(i)];
}

std::optional<Ease> ParseEase(std::string_view name) {
  auto sameIgnoringCase = [](std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
      // The casts matter: tolower is undefined for a negative char other than EOF.
      if (std::tolower(static_cast<unsigned char>(a[i])) !=
          std::tolower(static_cast<unsigned char>(b[i]))) {
        return false;
      }
    }
    return true;
  };
  for (int i = 0; i < kEaseCount; ++i) {
    if (sameIgnoringCase(name, kNames[static_cast<size_t>(i)])) return static_cast<Ease>(i);
  }
  return std::nullopt;
}

}  // namespace engine
