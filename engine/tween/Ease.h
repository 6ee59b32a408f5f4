#pragma once
// Easing curves for tweens: the 31 classic named eases (Robert Penner's closed forms) plus the
// Flash family. An ease maps elapsed time to progress: 0 at the start, 1 at the end, possibly
// outside [0, 1] in between (Back, Elastic).
//
// Parameters of Evaluate:
// - time is clamped to [0, duration]; a duration <= 0 means "already at the end" and gives 1.
// - Back eases use overshootOrAmplitude as the overshoot s (1.70158 gives the classic 10 %
//   overshoot); InOutBack scales it by 1.525 as the classic form does.
// - Elastic eases use overshootOrAmplitude as the amplitude (values below 1 behave as 1) and period
//   in seconds; a period of 0 means the classic default of 0.3 * duration (In/Out) or
//   0.45 * duration (InOut).
// - Every non-Flash ease is exactly 0 at time 0 and exactly 1 at time = duration.
//
// The Flash family makes a value flash back and forth between 0 and 1:
// - N = max(1, round(overshootOrAmplitude)) ramps of equal length (so the default 1.70158 gives 2).
//   Ramp k (1-based) runs between the boundary levels b(k-1) and b(k), where b(0) = 0, b(N) is 1
//   for odd N and 0 for even N, and undamped interior levels alternate 1 (odd j) and 0 (even j).
//   So Flash starts at 0 and, with an odd count, ends at 1; an even count ends back at 0.
// - period in [-1, 1] damps the interior levels (the end points never move):
//     period > 0: b(j) = f + (b0(j) - f) * (1 - period * j / N), f = b(N): the flashes fade
//                 towards the final level as time goes on;
//     period < 0: b(j) = b0(j) * (1 - |period| * (N - j) / N): the flashes start faint and grow.
//   period 0 gives a plain triangle wave.
// - Within a ramp the shape is linear (Flash), quadratic in (InFlash: u^2), quadratic out
//   (OutFlash: 1 - (1 - u)^2) or quadratic in-out (InOutFlash), with u the position in the ramp.

#include <optional>
#include <string_view>

namespace engine {

enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InElastic,
  OutElastic,
  InOutElastic,
  InBack,
  OutBack,
  InOutBack,
  InBounce,
  OutBounce,
  InOutBounce,
  Flash,
  InFlash,
  OutFlash,
  InOutFlash,
};

inline constexpr int kEaseCount = static_cast<int>(Ease::InOutFlash) + 1;
inline constexpr float kDefaultOvershoot = 1.70158f;

float Evaluate(Ease ease, float time, float duration,
               float overshootOrAmplitude = kDefaultOvershoot, float period = 0.0f);

// The enumerator's name ("OutQuad"); "Unknown" for a value outside the enum.
std::string_view EaseName(Ease ease);
// The ease with that name; case does not matter. Empty for an unknown name.
std::optional<Ease> ParseEase(std::string_view name);

}  // namespace engine
