#pragma once
// What a board file says about the scene it is played in: the camera's framing and the
// gameplay manager's tuning values for this board. Absent values keep the scene's own.

#include <optional>
#include <string>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace game {

struct BoardTuning {
  std::optional<float> maxSpeed;
  std::optional<float> rewindSpeed;
  std::optional<float> rewindDuration;
  std::optional<float> hitForceOnOtherVehicle;
  std::optional<glm::vec3> colliderCenter;
  std::optional<glm::vec3> smallerVehicleColliderSize;
  std::optional<glm::vec3> normalVehicleColliderSize;
  std::optional<glm::vec3> biggerVehicleColliderSize;
};

class BoardSettings : public engine::Component {
 public:
  std::string source;                      // the file the board was built from (for messages)
  std::optional<float> orthographicSize;   // the board's framing
  BoardTuning tuning;
};

}  // namespace game
