#pragma once
// A pedestrian who walks back and forth between two markers across a road, pausing at each end.
// A sent vehicle that runs into one fails the level; a pedestrian who was hit freezes until the
// level is revived.

#include <glm/vec3.hpp>

#include "engine/core/CloneMap.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/physics/ContactListener.h"
#include "engine/routine/Routine.h"

namespace engine {
class Animator;
}

namespace game {

class Vehicle;

class WalkingPeople : public engine::Component, public engine::ContactListener {
 public:
  static constexpr float kRestingScale = 0.55f;

  engine::Transform* startPoint = nullptr;
  engine::Transform* endPoint = nullptr;
  float walkingSpeed = 3.0f;     // units per second
  float delayAtEndPoint = 1.0f;  // pause at each end, seconds of game time
  float scaleFactor = 1.5f;      // peak scale of the pulse when stopped
  bool movingToEndPoint = true;
  bool isMoving = true;
  Vehicle* collidedVehicle = nullptr;  // the last vehicle that touched this pedestrian

  void StopMovement();
  void StartMovement();
  void RotateTowards(const glm::vec3& targetPoint);
  void ScaleUpDown();

  void OnContactBegin(const engine::Contact& contact) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;
  void OnCloned(const engine::CloneMap& map) override {
    map.Remap(startPoint);
    map.Remap(endPoint);
    map.Remap(collidedVehicle);
  }

 private:
  engine::Routine Walk();
  void SetWalking(bool walking);
  bool WalkRunning() const;

  engine::Animator* animator_ = nullptr;
  engine::RoutineHandle walk_;
  // Turns are tweens of their own target, so a new turn replaces the last one without touching
  // the scale pulse on the transform.
  char turnTarget_ = 0;
};

}  // namespace game
