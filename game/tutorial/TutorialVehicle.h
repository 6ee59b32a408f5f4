#pragma once
// One step of a tutorial board, on the vehicle whose tap makes it: the tap shows and hides board
// objects (the pointing hands) and turns vehicles' colliders on and off, so the next vehicle of
// the lesson becomes tappable. It runs on every touch of the vehicle, whether or not the vehicle
// itself takes the tap. The references know when their target is gone: a vehicle named by a
// step may have left the board (and been destroyed) before the step runs.

#include <vector>

#include "engine/core/CloneMap.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"
#include "engine/physics/BoxCollider.h"

namespace game {

class TutorialVehicle : public engine::Component {
 public:
  std::vector<engine::ObjectRef<engine::GameObject>> turnOn;
  std::vector<engine::ObjectRef<engine::GameObject>> turnOff;
  std::vector<engine::ObjectRef<engine::BoxCollider>> turnOnComponent;
  std::vector<engine::ObjectRef<engine::BoxCollider>> turnOffComponent;

  // The player touched the vehicle's collider.
  void OnTap();

 protected:
  void OnCloned(const engine::CloneMap& map) override;
};

}  // namespace game
