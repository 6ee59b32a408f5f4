#pragma once
// Internal to the tween module: shakes and punches. Both move a vec3 through a list of offsets
// from its start value, at an even pace, and end exactly on the start value (the first and last
// offsets are zero). The offsets are drawn when the tween is created, so the manager's seed alone
// decides them; the start value is read when the tween starts, like any tween's.

#include <functional>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/tween/detail/TweenNode.h"

namespace engine {
class TweenRandom;
}

namespace engine::tween_detail {

class ShakeTweener final : public TweenNode {
 public:
  ShakeTweener(Tweens& owner, std::function<glm::vec3()> getter,
               std::function<void(const glm::vec3&)> setter, std::vector<glm::vec3> offsets,
               double duration, bool snapping);

  // Offsets of a shake: about vibrato * duration moves (at least 2), each in a direction up to
  // `randomness` degrees away from straight back along the previous one, scaled per axis by
  // `strength` and, with fadeOut, shrinking linearly towards the end. A strength with z = 0 keeps
  // every direction in the xy plane.
  static std::vector<glm::vec3> ShakeOffsets(TweenRandom& random, double duration,
                                             const glm::vec3& strength, int vibrato,
                                             float randomness, bool fadeOut);
  // Offsets of a punch: out to `punch`, then back past the start by `elasticity` times the
  // previous swing, the swings shrinking linearly to nothing at the end.
  static std::vector<glm::vec3> PunchOffsets(double duration, const glm::vec3& punch, int vibrato,
                                             float elasticity);

  void Startup() override;
  void Render(int loop, double position) override;
  bool SetFrom(const FromValue& value, bool setImmediately) override;

 private:
  std::function<glm::vec3()> getter_;
  std::function<void(const glm::vec3&)> setter_;
  std::vector<glm::vec3> offsets_;
  bool snapping_;
  glm::vec3 from_{0.0f};
  bool hasFrom_ = false;
  glm::vec3 start_{0.0f};
};

}  // namespace engine::tween_detail
