/*
 * Builds the offset lists for shakes and punches and plays such a list back as a tween. The two
 * static builders depend only on their arguments and the random source, and their result goes to
 * the constructor. Startup then fixes the start value, and Render turns eased progress into a
 * place between two neighbouring offsets and adds their blend to that start. Rendering draws no
 * random numbers, so showing the same position again gives the same value.
 */
#include "engine/tween/detail/ShakeTweener.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/trigonometric.hpp>
#include <utility>

#include "engine/tween/TweenRandom.h"

namespace engine::tween_detail {
namespace {

// A vibrato of 10 over 0.5 s gives 5 moves. The floor of 2 leaves at least one offset between the
// two zero ends, and a negative vibrato counts as 0.
int MoveCount(double duration, int vibrato) {
  return std::max(2, static_cast<int>(std::lround(std::max(0, vibrato) * duration)));
}

// Uniform height plus uniform angle spreads directions evenly over the sphere; the max keeps
// rounding from handing sqrt a negative number.
glm::vec3 RandomUnit(TweenRandom& random) {
  const float z = random.Range(-1.0f, 1.0f);
  const float phi = random.Range(0.0f, glm::two_pi<float>());
  const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
  return {r * std::cos(phi), r * std::sin(phi), z};
}

// Straight back along `previous`, tilted by up to `randomness` degrees towards a random side.
glm::vec3 NextDirection(TweenRandom& random, const glm::vec3& previous, float randomness) {
  const glm::vec3 back = -previous;
  // The helper axis must not be nearly parallel to `back`, or the cross product shrinks towards
  // zero and cannot be normalized.
  const glm::vec3 helper = std::abs(back.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
  const glm::vec3 u = glm::normalize(glm::cross(back, helper));
  const glm::vec3 v = glm::cross(back, u);
  const float side = random.Range(0.0f, glm::two_pi<float>());
  const float tilt = glm::radians(random.Range(0.0f, std::clamp(randomness, 0.0f, 180.0f)));
  const glm::vec3 away = u * std::cos(side) + v * std::sin(side);
  return glm::normalize(back * std::cos(tilt) + away * std::sin(tilt));
}

}  // namespace

std::vector<glm::vec3> ShakeTweener::ShakeOffsets(TweenRandom& random, double duration,
                                                  const glm::vec3& strength, int vibrato,
                                                  float randomness, bool fadeOut) {
  const int n = MoveCount(duration, vibrato);
  std::vector<glm::vec3> offsets(static_cast<size_t>(n) + 1, glm::vec3(0.0f));
  const bool flat = strength.z == 0.0f;
  // Both first directions are drawn whichever kind is used, so these lines consume the same random
  // numbers for flat and 3D shakes.
  float angle = random.Range(0.0f, 360.0f);  // flat shakes
  glm::vec3 direction = RandomUnit(random);  // 3D shakes
  for (int i = 1; i < n; ++i) {
    if (flat) {
      if (i > 1) angle += 180.0f + random.Range(-randomness, randomness);
      const float r = glm::radians(angle);
      direction = {std::cos(r), std::sin(r), 0.0f};
    } else if (i > 1) {
      direction = NextDirection(random, direction, randomness);
    }
    // With 5 moves the factors run 0.8, 0.6, 0.4, 0.2.
    const float fade = fadeOut ? static_cast<float>(n - i) / static_cast<float>(n) : 1.0f;
    offsets[static_cast<size_t>(i)] = direction * strength * fade;
  }
  return offsets;
}

std::vector<glm::vec3> ShakeTweener::PunchOffsets(double duration, const glm::vec3& punch,
                                                  int vibrato, float elasticity) {
  const int n = MoveCount(duration, vibrato);
  std::vector<glm::vec3> offsets(static_cast<size_t>(n) + 1, glm::vec3(0.0f));
  const float bounce = -std::clamp(elasticity, 0.0f, 1.0f);
  float swing = 1.0f;
  for (int i = 1; i < n; ++i) {
    // Dividing by n - 1 gives the first swing full strength: 5 moves with elasticity 1 yield 1,
    // -0.75, 0.5, -0.25 times `punch`.
    const float fade = static_cast<float>(n - i) / static_cast<float>(n - 1);
    offsets[static_cast<size_t>(i)] = punch * (swing * fade);
    swing *= bounce;
  }
  return offsets;
}

ShakeTweener::ShakeTweener(Tweens& owner, std::function<glm::vec3()> getter,
                           std::function<void(const glm::vec3&)> setter,
                           std::vector<glm::vec3> offsets, double duration, bool snapping)
    : TweenNode(owner, duration),
      getter_(std::move(getter)),
      setter_(std::move(setter)),
      offsets_(std::move(offsets)),
      snapping_(snapping) {
  // Replaces the base class's OutQuad, which would rush the first moves and drag out the last.
  ease = Ease::Linear;
}

// A value given through SetFrom wins over the getter; with neither, the motion is around zero.
void ShakeTweener::Startup() { start_ = hasFrom_ ? from_ : (getter_ ? getter_() : glm::vec3(0)); }

void ShakeTweener::Render(int loop, double position) {
  if (!setter_) return;
  // Needs at least two offsets, since an empty list would wrap around here; the builders above
  // return three or more.
  const size_t moves = offsets_.size() - 1;
  // Eases that overshoot would otherwise index outside the list.
  const float e = std::clamp(EasedProgress(loop, position), 0.0f, 1.0f);
  if (e <= 0.0f || e >= 1.0f) {  // exactly the start value, even when it is not a whole number
    setter_(start_);
    return;
  }
  const float s = e * static_cast<float>(moves);
  // The cap keeps i + 1 a valid index. With 5 moves and e = 0.5, s is 2.5, so the value lies
  // halfway between offsets 2 and 3.
  const size_t i = std::min(static_cast<size_t>(s), moves - 1);
  const float f = s - static_cast<float>(i);
  glm::vec3 v = start_ + offsets_[i] * (1.0f - f) + offsets_[i + 1] * f;
  if (snapping_) v = glm::round(v);
  setter_(v);
}

// Accepts only a vec3. Startup is what copies it into the start value, so a later call does not
// move a shake already started.
bool ShakeTweener::SetFrom(const FromValue& value, bool setImmediately) {
  const glm::vec3* v = std::get_if<glm::vec3>(&value);
  if (!v) return false;
  from_ = *v;
  hasFrom_ = true;
  if (setImmediately && setter_) setter_(from_);
  return true;
}

}  // namespace engine::tween_detail
