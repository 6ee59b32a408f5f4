#pragma once
// Internal to the tween module: a rotation tween towards (or by) Euler angles in one of the
// RotateMode ways. From() takes a quaternion or Euler angles in degrees.

#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/tween/RotateMode.h"
#include "engine/tween/detail/TweenNode.h"

namespace engine::tween_detail {

class RotationTweener final : public TweenNode {
 public:
  RotationTweener(Tweens& owner, std::function<glm::quat()> getter,
                  std::function<void(const glm::quat&)> setter, const glm::vec3& eulerDegrees,
                  double duration, RotateMode mode);

  void Startup() override;
  void Render(int loop, double position) override;
  bool SetFrom(const FromValue& value, bool setImmediately) override;

 private:
  std::function<glm::quat()> getter_;
  std::function<void(const glm::quat&)> setter_;
  glm::vec3 euler_;
  RotateMode mode_;
  glm::quat from_{1.0f, 0.0f, 0.0f, 0.0f};
  bool hasFrom_ = false;
  glm::vec3 fromEuler_{0.0f};
  bool hasFromEuler_ = false;

  glm::quat start_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::quat end_{1.0f, 0.0f, 0.0f, 0.0f};  // Fast
  glm::vec3 startEuler_{0.0f};             // FastBeyond360
  glm::vec3 endEuler_{0.0f};
};

}  // namespace engine::tween_detail
