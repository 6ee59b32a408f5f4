/*
 * Runs a pedestrian's walk as a routine that loops over legs: turn to the target marker, step
 * towards it each frame, pause, swap direction. OnEnable starts the routine, while StopMovement
 * and StartMovement steer it through isMoving. Turning is a half-second tween apart from the
 * steps, so the pedestrian moves on while still turning. A contact with a vehicle only stores that
 * vehicle and leaves the walk running.
 */
#include "game/gameplay/WalkingPeople.h"

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/effects/Animator.h"
#include "engine/log/Log.h"
#include "engine/math/Rotation.h"
#include "engine/math/Vector.h"
#include "engine/physics/Contact.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/TransformTweens.h"
#include "game/gameplay/GamePlayManager.h"
#include "game/gameplay/Vehicle.h"

namespace game {

void WalkingPeople::Awake() { animator_ = gameObject().GetComponent<engine::Animator>(); }

void WalkingPeople::SetWalking(bool walking) {
  if (animator_) animator_->SetBool("Walking", walking);
}

bool WalkingPeople::WalkRunning() const { return walk_.Valid() && world().routines().IsRunning(walk_); }

void WalkingPeople::OnEnable() {
  // Every activation starts over at the start point, keeping the direction of the leg.
  if (startPoint) transform().SetPosition(startPoint->Position());
  if (endPoint) RotateTowards(endPoint->Position());
  walk_ = StartRoutine(Walk());
}

// The turn's tween is not the component's own target, so the world's clean-up would miss it.
// Gone from the board, the pedestrian leaves the gameplay manager's list too.
void WalkingPeople::OnDestroy() {
  world().tweens().Kill(&turnTarget_);
  if (GamePlayManager* gpm = GamePlayManager::Instance) gpm->DropGone();
}

void WalkingPeople::RotateTowards(const glm::vec3& targetPoint) {
  const glm::vec3 to = targetPoint - transform().Position();
  // Closer than a millionth of a unit there is no usable direction to look along, so the rotation
  // is left as it is.
  if (glm::dot(to, to) < 1e-12f) return;
  engine::Tweens& tweens = world().tweens();
  // Walk asks for a turn every frame it moves, so the old tween must go first or many would write
  // the rotation at once.
  tweens.Kill(&turnTarget_);
  engine::Transform* t = &transform();
  tweens.To([t] { return t->Rotation(); }, [t](const glm::quat& q) { t->SetRotation(q); }, engine::LookRotation(to),
            0.5f, &turnTarget_);
}

engine::Routine WalkingPeople::Walk() {
  for (;;) {
    if (!isMoving) co_return;
    SetWalking(true);
    // Enabled again on a return leg, the pedestrian already stands at the start point: the step
    // loop is skipped and, after the pause, it heads for the end point.
    engine::Transform* target = movingToEndPoint ? endPoint : startPoint;
    if (!target) co_return;
    RotateTowards(target->Position());
    while (glm::distance(target->Position(), transform().Position()) > 0.1f) {
      // A stop in mid-leg only idles this loop, so setting isMoving again resumes the same leg.
      if (isMoving) {
        transform().SetPosition(engine::MoveTowards(transform().Position(), target->Position(),
                                                    walkingSpeed * world().clock().DeltaTime()));
        RotateTowards(target->Position());
      }
      co_await engine::NextFrame();
    }
    SetWalking(false);
    co_await engine::WaitSeconds(delayAtEndPoint);
    movingToEndPoint = !movingToEndPoint;
  }
}

void WalkingPeople::StopMovement() {
  ScaleUpDown();
  SetWalking(false);
  isMoving = false;
}

void WalkingPeople::StartMovement() {
  SetWalking(true);
  // Set before Walk is started, since Walk ends at once when it is false.
  isMoving = true;
  // Stopped during a pause at an end, the walk had ended: start it again.
  if (gameObject().ActiveInHierarchy() && !WalkRunning()) walk_ = StartRoutine(Walk());
}

void WalkingPeople::ScaleUpDown() {
  engine::Tweens& tweens = world().tweens();
  engine::Transform& t = transform();
  engine::Sequence pulse = tweens.NewSequence();
  pulse.Append(engine::Scale(tweens, t, scaleFactor, 0.25f).SetEase(engine::Ease::InOutQuad));
  pulse.Append(engine::Scale(tweens, t, kRestingScale, 0.25f).SetEase(engine::Ease::InOutQuad));
  pulse.SetTarget(&t);
}

void WalkingPeople::OnContactBegin(const engine::Contact& contact) {
  if (!contact.other.CompareTag("Vehicle")) return;
  engine::LogInfo("Car Collided with Walking People");
  if (Vehicle* v = contact.other.GetComponent<Vehicle>()) collidedVehicle = v;
}

}  // namespace game
