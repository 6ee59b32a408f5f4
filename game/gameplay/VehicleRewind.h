#pragma once
// The recorder on every vehicle: it stores the vehicle's pose every frame while it drives and,
// after a crash, plays the poses back, newest first, to the vehicle's start. While a playback
// runs the movement gate of the gameplay manager is closed and no other vehicle drives.

#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"

namespace game {

class VehicleRewind : public engine::Component {
 public:
  struct RecordedState {
    glm::vec3 position;
    glm::quat rotation;
  };

  bool canRecordState = false;
  std::vector<RecordedState> stateStack;  // newest at the back
  bool isRewinding = false;
  float rewindSpeed = 1.0f;     // taken from the gameplay manager at start
  float rewindDuration = 2.0f;  // taken from the gameplay manager at start
  glm::vec3 initialPosition{0.0f};
  glm::quat initialRotation{1.0f, 0.0f, 0.0f, 0.0f};
  bool rewinding = false;  // a playback step is due this frame

  void StartRewind();
  void Rewind();
  void RecordState();
  // Opens the movement gate one second after the latest playback step of any vehicle.
  void RewindingTrue();

  bool PlaybackRunning() const;

 protected:
  void Start() override;
  void Update() override;

 private:
  engine::Routine Playback();
  engine::RoutineHandle playback_;
};

}  // namespace game
