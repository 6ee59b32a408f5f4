/*
 * Drives a vehicle along its waypoints after a tap, then either takes it off the board or resets
 * it after a collision. OnTap sets canMove and predicts with rays whether the way is blocked;
 * Update then moves the vehicle frame by frame. At the last waypoint it reports the departure,
 * spawns the coin and fades out before it is destroyed. A contact that stops it sets
 * movementRestriction instead, which halts the driving until SetToInitialState clears it. The
 * static GamePlayManager::movingVehicleWillCollide ties the vehicles together: while it is set,
 * OnTap accepts none of them.
 */
#include "game/gameplay/Vehicle.h"

#include <algorithm>
#include <array>

#include <glm/geometric.hpp>

#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/effects/Animation.h"
#include "engine/effects/Haptics.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/log/Log.h"
#include "engine/math/Rotation.h"
#include "engine/math/Vector.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/TransformTweens.h"
#include "game/flow/SoundController.h"
#include "game/flow/UIManager.h"
#include "game/gameplay/CoinMovement.h"
#include "game/gameplay/GamePlayManager.h"
#include "game/gameplay/PowerUps.h"
#include "game/gameplay/UserData.h"
#include "game/gameplay/VehicleRewind.h"
#include "game/gameplay/WalkingPeople.h"
#include "game/tutorial/TutorialVehicle.h"

namespace game {
namespace {

// The order must match the values of VehicleSize, because both conversions below cast between
// index and enum.
constexpr std::array<std::string_view, 3> kSizeNames = {"Smaller", "Normal", "Bigger"};

// Children of a vehicle's template, by index.
constexpr size_t kArrowsChild = 3;
constexpr size_t kCoinAudioChild = 4;
constexpr size_t kSmokeChild = 9;
constexpr size_t kDustChild = 10;

}  // namespace

std::string_view Vehicle::VehicleSizeName(VehicleSize size) { return kSizeNames.at(static_cast<size_t>(size)); }

// The match is exact, so "normal" gives nothing while "Normal" gives the second size.
std::optional<Vehicle::VehicleSize> Vehicle::ParseVehicleSize(std::string_view name) {
  for (size_t i = 0; i < kSizeNames.size(); ++i) {
    if (kSizeNames[i] == name) return static_cast<VehicleSize>(i);
  }
  return std::nullopt;
}

void Vehicle::OnCloned(const engine::CloneMap& map) {
  for (engine::Transform*& w : vehicleWaypoints) map.Remap(w);
  // The board's coin template is cloned with the board; the vehicle uses the board's copy.
  map.Remap(coinTemplate);
}

// Gone from the board: the gameplay manager's list must not keep it.
void Vehicle::OnDestroy() {
  if (GamePlayManager* gpm = GamePlayManager::Instance) gpm->DropGone();
}

// Gives null for an index past the last child, so a template with fewer children goes without that
// effect. Callers have to test the result.
engine::GameObject* Vehicle::ChildAt(size_t index) const {
  return index < gameObject().ChildCount() ? &gameObject().Child(index) : nullptr;
}

// --- start ---------------------------------------------------------------------------------------

void Vehicle::Start() {
  // The manager's tuning replaces the vehicle's own values; without a manager those stay in force.
  if (GamePlayManager* gpm = GamePlayManager::Instance) {
    maxSpeed = gpm->maxSpeed;
    acceleration = gpm->acceleration;
    hitForceOnOtherVehicle = gpm->hitForceOnOtherVehicle;
  }
  initialEulerAngles = transform().EulerAngles();
  initialPosition = transform().Position();
  // The height is held for the whole drive: MoveTowardsWaypoint aims at this y and not at the
  // waypoint's.
  initialYPosition = initialPosition.y;
  rigidbody_ = gameObject().GetComponent<engine::Rigidbody>();
  collider_ = gameObject().GetComponent<engine::BoxCollider>();
  recorder_ = gameObject().GetComponent<VehicleRewind>();
  audioSource_ = gameObject().GetComponent<engine::AudioSource>();
  ToggleDirectionSprite(directionType, true);
  // With a manager the box depends on the size class alone, whatever the collider was given.
  // Without one, the collider's present box is kept as the normal one.
  if (GamePlayManager* gpm = GamePlayManager::Instance) {
    initialColliderCenter = gpm->colliderCenterValue;
    switch (vehicleSize) {
      case VehicleSize::Smaller: normalColliderSize = gpm->smallerVehicleColliderSize; break;
      case VehicleSize::Normal: normalColliderSize = gpm->normalVehicleColliderSize; break;
      case VehicleSize::Bigger: normalColliderSize = gpm->biggerVehicleColliderSize; break;
    }
  } else if (collider_) {
    initialColliderCenter = collider_->Center();
    normalColliderSize = collider_->Size();
  }
  SetNormalCollider();
  // The idle animation is on the first active one of the first three children.
  for (size_t i = 0; i < 3 && !idleAnimation_; ++i) {
    engine::GameObject* child = ChildAt(i);
    // An active child without an Animation leaves the pointer null, so the search goes on to the
    // next child.
    if (child && child->ActiveSelf()) idleAnimation_ = child->GetComponent<engine::Animation>();
  }
  if (idleAnimation_) {
    VehicleStillAnimationStop();
    // The delay ignores the time scale.
    engine::ObjectRef<Vehicle> self(this);
    // The callback goes through an ObjectRef because the vehicle may be gone before the delay is
    // over.
    world().tweens().DelayedCall(vehicleStillANimationDelay, [self] {
      if (Vehicle* v = self.Get()) v->VehicleStillAnimationPlay();
    }).SetTarget(this);
  }
}

void Vehicle::SetNormalCollider() {
  if (!collider_) return;
  collider_->SetSize(normalColliderSize);
  collider_->SetCenter(initialColliderCenter);
}

// All arrows are switched off first, so false hides the whole set and true leaves at most the one
// whose index equals the value of the type.
void Vehicle::ToggleDirectionSprite(DirectionType type, bool activate) {
  engine::GameObject* arrows = ChildAt(kArrowsChild);
  if (!arrows) return;
  for (size_t i = 0; i < arrows->ChildCount(); ++i) arrows->Child(i).SetActive(false);
  const size_t index = static_cast<size_t>(type);
  if (index < arrows->ChildCount()) arrows->Child(index).SetActive(activate);
}

void Vehicle::VehicleStillAnimationPlay() {
  if (idleAnimation_) idleAnimation_->SetEnabled(true);
}

void Vehicle::VehicleStillAnimationStop() {
  if (idleAnimation_) idleAnimation_->SetEnabled(false);
}

// --- tap -----------------------------------------------------------------------------------------

Vehicle::TapResult Vehicle::OnTap() {
  TapResult result;
  // A tutorial step on this vehicle answers the touch itself, whether or not the vehicle takes it.
  if (TutorialVehicle* step = gameObject().GetComponent<TutorialVehicle>()) step->OnTap();
  if (!canTakeInput || GamePlayManager::movingVehicleWillCollide) return result;
  GamePlayManager* gpm = GamePlayManager::Instance;
  if (!gpm) return result;
  // The Hollow Car is spent on an accepted tap only: spent on a refused one, the vehicle would
  // lose its collider without being sent, could never be tapped again and the level never won.
  if (PowerUps* p = PowerUps::instance; p && p->hollowCarActivate) {
    p->hollowCarActivate = false;
    if (p->hollowCarFTU) p->hollowCarFTU->SetActive(false);
    if (collider_) collider_->SetEnabled(false);
    if (p->hollowCarPowerUpButton) p->hollowCarPowerUpButton->interactable = true;
  }
  if (UserData::isVibrate) engine::Haptics::HeavyImpact();
  // Sent before the move is charged: the charge may spend the last move, and whether the level is
  // lost at once depends on whether a vehicle is still parked, which this one no longer is.
  canMove = true;
  gpm->SubtractNumberOfMoves(1);
  result.accepted = true;
  result.predictedBlocked = !CheckAvailablityForMovement();
  // A vehicle predicted to be blocked is sent all the same and drives until it hits. The flag
  // refuses further taps until SetToInitialState or an arrival at the last waypoint clears it.
  GamePlayManager::movingVehicleWillCollide = result.predictedBlocked;
  PlayCarDrivingSound();
  return result;
}

// True means the way is free. The direction sets how many legs are tested: one for Forward, two
// for a side turn, three for a reverse turn. Each longer check starts with the shorter one, so a
// later leg costs a ray only while the earlier ones are free.
bool Vehicle::CheckAvailablityForMovement() {
  switch (directionType) {
    case DirectionType::Forward: return CheckAvailabilityOnOneWayPoint();
    case DirectionType::Right:
    case DirectionType::Left: return CheckAvailabilityOnTwoWaypoints();
    case DirectionType::ReverseRight:
    case DirectionType::ReverseLeft: return CheckAvailabilityOnThreeWaypoints();
  }
  return true;
}

bool Vehicle::CheckAvailabilityOnOneWayPoint() {
  // With no waypoint there is no leg to test, and the way counts as free.
  if (vehicleWaypoints.empty()) return true;
  return !VehicleFound(PredictionRayPoint(transform().Position()), PredictionRayPoint(vehicleWaypoints[0]->Position()));
}

bool Vehicle::CheckAvailabilityOnTwoWaypoints() {
  // A route with too few waypoints is tested as far as it goes: a Left vehicle with a single
  // waypoint is checked like a Forward one.
  if (vehicleWaypoints.size() < 2) return CheckAvailabilityOnOneWayPoint();
  return CheckAvailabilityOnOneWayPoint() && !VehicleFound(PredictionRayPoint(vehicleWaypoints[0]->Position()),
                                                           PredictionRayPoint(vehicleWaypoints[1]->Position()));
}

bool Vehicle::CheckAvailabilityOnThreeWaypoints() {
  if (vehicleWaypoints.size() < 3) return CheckAvailabilityOnTwoWaypoints();
  // The third leg runs from the second waypoint to the third, since the first leg starts at the
  // vehicle itself.
  return CheckAvailabilityOnTwoWaypoints() && !VehicleFound(PredictionRayPoint(vehicleWaypoints[1]->Position()),
                                                            PredictionRayPoint(vehicleWaypoints[2]->Position()));
}

glm::vec3 Vehicle::PredictionRayPoint(const glm::vec3& point) const {
  // At the bottom face a ray would hit another box only where that box's lower bound equals the
  // ray's height to the last bit, and would pass under every box that stands higher (a size class
  // less than 1 high). All vehicles share the collider centre, so the middle of this one's box
  // lies inside every other vehicle's box.
  const glm::vec3 center = collider_ ? collider_->Center() : initialColliderCenter;
  // Only the height comes from the box; x and z stay those of the point. A centre 0.5 up at a
  // scale of 2 lifts the ray by 1.0.
  return {point.x, point.y + center.y * transform().LossyScale().y, point.z};
}

// Without a physics world nothing can be hit, so every leg counts as free.
bool Vehicle::VehicleFound(const glm::vec3& origin, const glm::vec3& target) const {
  const engine::PhysicsWorld* physics = engine::PhysicsWorld::Find(world());
  if (!physics) return false;
  // No length limit: the ray goes on past the end point.
  const std::optional<engine::RaycastHit> hit = physics->Raycast(origin, target - origin);
  // Only the one hit returned is looked at. If it is something other than a vehicle, such as a
  // pedestrian, the leg counts as free.
  return hit && hit->gameObject && hit->gameObject->CompareTag("Vehicle");
}

// --- driving -------------------------------------------------------------------------------------

void Vehicle::SetDust(bool on) {
  if (engine::GameObject* dust = ChildAt(kDustChild)) dust->SetActive(on);
}

void Vehicle::Update() {
  GamePlayManager* gpm = GamePlayManager::Instance;
  // Driving needs the manager's rewinding flag to be true, whatever its name suggests. The test
  // for an empty list matters for the next line, where size() - 1 would wrap around.
  if (canMove && !movementRestriction && gpm && gpm->rewinding && gpm->isTouchActive && !vehicleWaypoints.empty()) {
    // The index is clamped to the list: with three waypoints, -1 picks the first and 7 picks the
    // last, index 2.
    const size_t index = std::min(static_cast<size_t>(std::max(currentWaypoint, 0)), vehicleWaypoints.size() - 1);
    MoveTowardsWaypoint(*vehicleWaypoints[index]);
    // Worked out anew in each driven frame, after the move. OnContactBegin reads it later to
    // decide whether a pedestrian stops the vehicle.
    isRaycastHit = false;
    if (const engine::PhysicsWorld* physics = engine::PhysicsWorld::Find(world())) {
      auto hit = physics->Raycast(transform().Position(), transform().Forward(), raycastMaxDistance);
      if (hit && hit->gameObject &&
          (hit->gameObject->CompareTag("Vehicle") || hit->gameObject->CompareTag("WalkingPeople"))) {
        isRaycastHit = true;
      }
    }
    // Dust while driving, none while something is just ahead (set once: switching it on and off
    // again in one frame would only restart and stop its particles unseen).
    SetDust(!isRaycastHit);
  }
  // This stands outside the driving block, so it does not depend on the manager's flags. Testing
  // coinSoundPlayed first spares the camera check once the sound has been played.
  if (!coinSoundPlayed && OutsideCameraViewNow()) {
    coinSoundPlayed = true;
    PlayCoinSound();
    SetDust(true);
  }
}

// Each call does one of three things: a step towards the waypoint, a switch to the next one, or
// the arrival at the last.
void Vehicle::MoveTowardsWaypoint(engine::Transform& waypoint) {
  const glm::vec3 offset = waypoint.Position() - transform().Position();
  // This is the squared distance, so waypointStoppingDistance is in squared units too: 0.25 stands
  // for half a unit. Height counts as well, and the vehicle keeps its own, so a waypoint too far
  // above or below would never come within reach.
  distanceFromWaypoint = glm::dot(offset, offset);
  const int count = static_cast<int>(vehicleWaypoints.size());
  if (distanceFromWaypoint > waypointStoppingDistance && !hasReachedFinalWaypoint) {
    if (recorder_) recorder_->canRecordState = true;
    currentSpeed = maxSpeed;  // constant from the first frame
    const glm::vec3 w = waypoint.Position();
    transform().SetPosition(
        engine::MoveTowards(transform().Position(), {w.x, initialYPosition, w.z}, currentSpeed * world().clock().DeltaTime()));
    RotateTowardsWaypoint(waypoint);
  } else if (currentWaypoint < count - 1) {
    // Align gets the index before it is raised, because it must snap the vehicle to the corner
    // just reached and not to the next one.
    StartRoutine(Align(currentWaypoint));
    ++currentWaypoint;
    ToggleDirectionSprite(directionType, false);
  } else {
    // This branch runs again in the frames of the fade-out. The count, the event and the coin must
    // come once, so they are done before hasReachedFinalWaypoint is set below.
    if (!hasReachedFinalWaypoint) {
      if (GamePlayManager::Instance) GamePlayManager::Instance->SubtractNumOfVehicles();
      if (events.left) events.left(*this);
      SpawnCoinSprite();
    }
    StopVehicleSoundAndDestroy();
    if (recorder_) recorder_->canRecordState = false;
    hasReachedFinalWaypoint = true;
    GamePlayManager::movingVehicleWillCollide = false;
  }
}

void Vehicle::RotateTowardsWaypoint(engine::Transform& waypoint) {
  const glm::vec3 to = waypoint.Position() - transform().Position();
  // With the waypoint at the vehicle's own position there is no direction to look in, so the
  // rotation is left alone.
  if (glm::dot(to, to) < 1e-12f) return;
  // The share of the turn made in this frame: a speed of 10 at 0.02 s gives 0.2. A slow frame of
  // 0.25 s would give 2.5 and is capped at 1, so the turn does not overshoot.
  const float t = std::min(rotationSpeed * world().clock().DeltaTime(), 1.0f);
  engine::Transform& self = transform();
  Turn turn;
  turn.from = self.Rotation();
  turn.look = engine::LookRotation(to);
  turn.parent = self.Parent() ? self.Parent()->Rotation() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  turn.t = t;
  // Equal inputs give an equal result, which pays off on a straight leg once the turn has settled.
  // The local rotation is compared too, so that a rotation set elsewhere since the last call is
  // not missed.
  if (turn.t == lastTurn_.t && turn.from == lastTurn_.from && turn.look == lastTurn_.look &&
      turn.parent == lastTurn_.parent && self.LocalRotation() == lastTurn_.localAfter) {
    return;  // it would set the rotation it has
  }
  glm::vec3 e = engine::ToEuler(engine::Slerp(turn.from, turn.look, t));
  e.x = 0.0f;  // no pitch
  self.SetEulerAngles(e);
  // Read back after the set, so the next comparison is with what the transform really holds.
  turn.localAfter = self.LocalRotation();
  lastTurn_ = turn;
}

// Started by MoveTowardsWaypoint at a corner; the vehicle drives on while this waits.
engine::Routine Vehicle::Align(int waypointIndex) {
  // Takes out the drift of the stopping radius at every corner.
  co_await engine::WaitSeconds(0.1 / maxSpeed);
  if (waypointIndex < 0 || waypointIndex >= static_cast<int>(vehicleWaypoints.size())) co_return;
  const glm::vec3 w = vehicleWaypoints[static_cast<size_t>(waypointIndex)]->Position();
  const glm::vec3 p = transform().Position();
  // Only x and z are taken from the corner; the height stays the vehicle's.
  transform().SetPosition({w.x, p.y, w.z});
}

// Projects a single point, so a vehicle partly across the edge still counts as inside while its
// position is on screen. Without a main camera nothing counts as outside.
bool Vehicle::IsObjectOutsideCameraView(const glm::vec3& worldPosition) const {
  const engine::Camera* camera = engine::Camera::Main(world());
  if (!camera) return false;
  const glm::vec3 s = camera->WorldToScreenPoint(worldPosition);
  return s.x <= screenBorder || s.x >= static_cast<float>(camera->pixelWidth) || s.y < screenBorder ||
         s.y >= static_cast<float>(camera->pixelHeight);
}

// Gives the answer of IsObjectOutsideCameraView for the vehicle's position, projecting again only
// when something has changed since the last call.
bool Vehicle::OutsideCameraViewNow() {
  const engine::Camera* camera = engine::Camera::Main(world());
  if (!camera) return false;
  // Every parked vehicle asks every frame: the unchanged answer is the one to make cheap.
  const engine::Transform& self = transform();
  const uint64_t stamp = self.ChangeStamp();
  const uint64_t cameraStamp = camera->transform().ChangeStamp();
  ViewCheck& last = lastViewCheck_;
  // The two stamps stand for the transforms and the rest for the camera's settings. Any further
  // camera setting that affects the projection must be added both here and to the copies below, or
  // an outdated answer is returned.
  if (last.camera == camera && last.stamp == stamp && last.cameraStamp == cameraStamp &&
      last.orthographic == camera->orthographic && last.orthographicSize == camera->orthographicSize &&
      last.fieldOfView == camera->fieldOfView && last.pixelWidth == camera->pixelWidth &&
      last.pixelHeight == camera->pixelHeight) {
    return last.outside;
  }
  last.camera = camera;
  last.stamp = stamp;
  last.cameraStamp = cameraStamp;
  last.orthographic = camera->orthographic;
  last.orthographicSize = camera->orthographicSize;
  last.fieldOfView = camera->fieldOfView;
  last.pixelWidth = camera->pixelWidth;
  last.pixelHeight = camera->pixelHeight;
  last.outside = IsObjectOutsideCameraView(self.Position());
  return last.outside;
}

// --- sounds, coin, leaving ---------------------------------------------------------------------

void Vehicle::PlayCarDrivingSound() {
  if (!audioSource_ || !engine::AudioManager::AllowsAudio()) return;
  audioSource_->clip = &engine::AudioClips::Get(carDrivingSound);
  audioSource_->volume = 0.5f;
  audioSource_->Play();
}

void Vehicle::PlayCarCrashSound() {
  if (!audioSource_ || !engine::AudioManager::AllowsAudio()) return;
  // The crash uses the same source as the driving sound, so it takes over the clip and must raise
  // the volume again from 0.5.
  audioSource_->clip = &engine::AudioClips::Get(carCrashingSound);
  audioSource_->volume = 1.0f;
  audioSource_->Play();
}

void Vehicle::PlayCoinSound() {
  if (!engine::AudioManager::AllowsAudio()) return;
  // The coin sound has a source of its own on a child, so it leaves the clip of the driving sound
  // alone.
  if (engine::GameObject* child = ChildAt(kCoinAudioChild)) {
    if (auto* source = child->GetComponent<engine::AudioSource>()) source->Play();
  }
}

void Vehicle::SpawnCoinSprite() {
  if (!coinTemplate) return;
  engine::GameObject& coin = world().Instantiate(*coinTemplate, transform().Position(), transform().Rotation());
  coin.SetActive(true);
  if (auto* movement = coin.GetComponent<CoinMovement>()) {
    // Passes the point 10 units behind the vehicle: at z = 5 and facing +z, that is z = -5.
    movement->ParentRotation(transform().Position() - 10.0f * transform().Forward());
  }
}

void Vehicle::StopVehicleSoundAndDestroy() {
  if (leaving_) return;  // one fade: the vehicle goes when the first one ends
  leaving_ = true;
  StartRoutine(FadeOutAndDestroy(audioSource_));
}

engine::Routine Vehicle::FadeOutAndDestroy(engine::AudioSource* source) {
  const float startVolume = source ? source->volume : 0.0f;
  // At this rate the fade takes twice fadeOutDuration: with a duration of 1, t grows by 0.5 a
  // second and reaches 1 after 2 s.
  const float rate = 0.5f / fadeOutDuration;
  float t = 0.0f;
  for (;;) {
    // Tested before t is raised, so the vehicle is destroyed on the pass after the volume has
    // reached zero. A vehicle without a source goes through the same wait and is destroyed too.
    if (t >= 1.0f) {
      if (source) source->volume = 0.0f;
      world().Destroy(gameObject());
      co_return;
    }
    t += world().clock().DeltaTime() * rate;
    // The cap keeps the volume from going negative when the last step takes t past 1.
    if (source) source->volume = startVolume * (1.0f - std::min(t, 1.0f));
    co_await engine::NextFrame();
  }
}

// --- contacts ------------------------------------------------------------------------------------

void Vehicle::PlaySmoke() {
  if (engine::GameObject* smoke = ChildAt(kSmokeChild)) {
    if (auto* particles = smoke->GetComponent<engine::ParticleSystem>()) particles->Play();
  }
}

void Vehicle::Constrain(int constraints) {
  if (rigidbody_) rigidbody_->SetConstraints(constraints);
}

void Vehicle::OnContactBegin(const engine::Contact& contact) {
  engine::GameObject& other = contact.other;
  if (other.CompareTag("Vehicle")) {
    // Both vehicles of a collision may get the contact; the parked one leaves it to the one that
    // was sent. A hollow car drives through.
    if (!canMove || hollowCar) return;
    if (events.contact) events.contact(*this, other);
    PlayCarCrashSound();
    PlaySmoke();
    movementRestriction = true;
    HitOtherVehicle(other.transform());
    SetDust(false);
    StartRoutine(SetToInitialState());
    return;
  }
  if (other.CompareTag("WalkingPeople")) {
    if (!canMove) return;
    engine::LogInfo("Walking People Hit");
    // The callback captures nothing and looks the controller up when it fires, so the sound does
    // not depend on the vehicle still being there.
    world().tweens().DelayedCall(0.5f, [] {
      if (SoundController::instance) SoundController::instance->MaleHurtound();
    });
    // Reported for contacts that do not stop the vehicle as well; the last argument tells the two
    // cases apart.
    if (events.pedestrianContact) events.pedestrianContact(*this, other, isRaycastHit);
    if (!isRaycastHit) return;  // not seen by the look-ahead ray: drive on
    PlayCarCrashSound();
    PlaySmoke();
    Constrain(kConstraintsNone);
    Constrain(kConstraintsOnPlane);
    movementRestriction = true;
    if (auto* pedestrian = other.GetComponent<WalkingPeople>()) pedestrian->StopMovement();
    VehicleStillAnimationStop();
    StartRoutine(SetToInitialState());
    engine::ObjectRef<Vehicle> self(this);
    // The fail screen follows one second after the hit, and is dropped if the vehicle no longer
    // exists by then.
    world().tweens().DelayedCall(1.0f, [self] {
      if (Vehicle* v = self.Get()) v->ShowFailScreen();
    }).SetTarget(this);
  }
}

void Vehicle::HitOtherVehicle(engine::Transform& other) {
  // Taken before the wobble starts, so this is the angle to tip from and to come back to.
  const glm::vec3 angles = other.EulerAngles();
  // Every vehicle hit is remembered until the reset puts it back: one step may bring two
  // contacts, and a vehicle not put back stays held and slides on for ever.
  const bool known = std::any_of(otherVehicles.begin(), otherVehicles.end(),
                                 [&](const HitVehicle& h) { return h.vehicle.Get() == &other.gameObject(); });
  // The pose is stored before the push. A second entry for the same vehicle would hold a pose
  // already shifted, and the reset would leave it there.
  if (!known) otherVehicles.push_back({engine::ObjectRef<engine::GameObject>(&other.gameObject()), other.Position(), angles});
  // Wobble: tip 10° about x and back.
  engine::Transform* t = &other;
  engine::Tweens& tweens = world().tweens();
  engine::Rotate(tweens, other, angles + glm::vec3(10.0f, 0.0f, 0.0f), 0.1f)
      .SetEase(engine::Ease::InOutSine)
      .OnComplete([&tweens, t, angles] {
        engine::Rotate(tweens, *t, angles, 0.1f).SetEase(engine::Ease::InOutSine);
      });
  // Keeps the other vehicle from driving until SetOtherVehicleToInitialTransform releases it.
  if (auto* v = other.gameObject().GetComponent<Vehicle>()) v->movementRestriction = true;
  glm::vec3 direction = other.Position() - transform().Position();
  const float distance = glm::length(direction);
  // An offset of (3, 0, 4) has length 5 and becomes (0.6, 0, 0.8). Two vehicles at the same spot
  // have no direction, so the push is zero and not a division by zero.
  direction = distance <= 1e-5f ? glm::vec3(0.0f) : direction / distance;
  if (auto* body = other.gameObject().GetComponent<engine::Rigidbody>()) {
    body->SetConstraints(kConstraintsNone);
    body->SetConstraints(kConstraintsOnPlane);
    body->AddForce(direction * hitForceOnOtherVehicle * world().clock().DeltaTime(), engine::ForceMode::Impulse);
  }
  StartRoutine(SetToInitialState());
}

// Ends a collision: after the delay it undoes the drive and makes the vehicle ready for another
// tap.
engine::Routine Vehicle::SetToInitialState() {
  engine::LogInfo("Setting Car to Initial State");
  co_await engine::WaitSeconds(initialStateSetupDelay);
  // The way back is left to the recorder. A vehicle without one has its state reset but is not
  // moved here.
  if (recorder_) {
    recorder_->StartRewind();
    recorder_->canRecordState = false;
  }
  SetOtherVehicleToInitialTransform();
  ToggleDirectionSprite(directionType, true);
  currentSpeed = 0.0f;
  // The next tap has to drive the route from its first waypoint again.
  currentWaypoint = 0;
  // Clearing canMove stops the driving in Update and makes OnContactBegin ignore contacts.
  // canTakeInput is left as it is, so a vehicle that took taps before still does.
  canMove = false;
  movementRestriction = false;
  hasReachedFinalWaypoint = false;
  Constrain(kConstraintsFrozen);
  GamePlayManager::movingVehicleWillCollide = false;
  // Told last, when the flags of this vehicle and of those it hit are already back to their parked
  // values.
  if (GamePlayManager* gpm = GamePlayManager::Instance) gpm->VehiclePlayedBack();
}

void Vehicle::SetOtherVehicleToInitialTransform() {
  for (const HitVehicle& hit : otherVehicles) {
    engine::GameObject* other = hit.vehicle.Get();
    // A vehicle that was hit may have been destroyed during the delay; its reference then gives
    // null.
    if (!other) continue;
    other->transform().SetPosition(hit.position);
    other->transform().SetEulerAngles(hit.eulerAngles);
    // Frozen again, as the hit had loosened the body to let it slide.
    if (auto* body = other->GetComponent<engine::Rigidbody>()) body->SetConstraints(kConstraintsFrozen);
    if (auto* v = other->GetComponent<Vehicle>()) v->movementRestriction = false;
  }
  // Emptied so that the next collision stores fresh poses; a leftover entry would make
  // HitOtherVehicle take the vehicle as known and keep the old one.
  otherVehicles.clear();
}

// Called a second after the hit, perhaps after SetToInitialState has lifted the restriction, so it
// is set again here. Taps on this vehicle are refused from now on.
void Vehicle::ShowFailScreen() {
  movementRestriction = true;
  canTakeInput = false;
  if (UIManager::Instance) UIManager::Instance->ShowFailedScreenNew(false, true);
}

}  // namespace game
