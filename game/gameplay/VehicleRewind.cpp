/*
 * Records a pose each frame while canRecordState is set and no rewind is on, and plays the stack
 * back once StartRewind is called. The Playback routine only requests steps, through Rewind;
 * Update carries each one out by popping the newest pose and blending towards it. A request closes
 * the movement gate, and a step carried out schedules its reopening.
 */
#include "game/gameplay/VehicleRewind.h"

#include <algorithm>

#include <glm/common.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/Rotation.h"
#include "game/gameplay/GamePlayManager.h"

namespace game {

void VehicleRewind::Start() {
  if (GamePlayManager* gpm = GamePlayManager::Instance) {
    rewindSpeed = gpm->rewindSpeed;
    rewindDuration = gpm->rewindDuration;
  }
  initialPosition = transform().Position();
  initialRotation = transform().Rotation();
}

void VehicleRewind::StartRewind() {
  if (!stateStack.empty()) isRewinding = true;
}

void VehicleRewind::Rewind() {
  if (stateStack.empty()) {
    isRewinding = false;
    return;
  }
  rewinding = true;
  if (GamePlayManager* gpm = GamePlayManager::Instance) gpm->CloseMovementGate();
}

void VehicleRewind::RecordState() { stateStack.push_back({transform().Position(), transform().Rotation()}); }

void VehicleRewind::RewindingTrue() {
  if (GamePlayManager* gpm = GamePlayManager::Instance) gpm->OpenMovementGateAfter(1.0);
}

bool VehicleRewind::PlaybackRunning() const {
  return playback_.Valid() && world().routines().IsRunning(playback_);
}

engine::Routine VehicleRewind::Playback() {
  float elapsed = 0.0f;
  while (elapsed < rewindDuration && !stateStack.empty()) {
    Rewind();
    elapsed += world().clock().DeltaTime();
    co_await engine::NextFrame();
  }
  // Blending can stop short of the start, and the time limit can cut the playback off, so the
  // start pose is set outright.
  transform().SetPosition(initialPosition);
  transform().SetRotation(initialRotation);
  // A playback cut off at its time limit leaves its oldest poses behind; kept, the next playback
  // would replay them after its own and the vehicle would jump back and forth.
  stateStack.clear();
  isRewinding = false;
}

void VehicleRewind::Update() {
  if (isRewinding) {
    // isRewinding stays set for the whole playback, so without this check a new routine would
    // start every frame.
    if (!PlaybackRunning()) playback_ = StartRoutine(Playback());
  } else if (canRecordState) {
    RecordState();
  }
  if (rewinding && !stateStack.empty()) {
    const RecordedState state = stateStack.back();
    stateStack.pop_back();
    // Share of the way to the popped pose covered this frame: speed 20 at 0.02 s gives 0.4. The
    // cap at 1 prevents overshooting on a long frame.
    const float t = std::clamp(rewindSpeed * world().clock().DeltaTime(), 0.0f, 1.0f);
    transform().SetPosition(glm::mix(transform().Position(), state.position, t));
    transform().SetRotation(engine::Slerp(transform().Rotation(), state.rotation, t));
    rewinding = false;
    RewindingTrue();
  }
}

}  // namespace game
