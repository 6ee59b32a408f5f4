#pragma once
// A tutorial hand on the board: a marker over the vehicle to tap next, drawn by the renderer's
// own shapes (a ring on the ground around the vehicle and a bobbing pin above it), so the engine
// needs nothing of the game to show it. Built hidden or shown as the tutorial says; the steps
// switch it on and off.

#include <glm/vec3.hpp>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace game {

class BoardHand : public engine::Component {
 public:
  static constexpr float kPinHeight = 3.2f;  // above the vehicle's base
  static constexpr float kBob = 0.35f;       // up and down by this much
  static constexpr float kBobsPerSecond = 1.5f;

  std::string pointsAt;  // the vehicle it points at (for messages and tests)

  // A hand named `name` under `parent`, over the world point `over`.
  static BoardHand& Build(engine::GameObject& parent, const std::string& name, const std::string& pointsAt,
                          const glm::vec3& over);

 protected:
  void Update() override;
};

}  // namespace game
