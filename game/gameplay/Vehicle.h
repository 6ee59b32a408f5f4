#pragma once
// A car, bus or truck of a board. A tap sends it along its own waypoints (after predicting by
// ray casts whether the route is blocked); it turns towards each waypoint, leaves the board at the
// last one, is counted off and fades away. A vehicle that runs into another is held, shoves and
// wobbles it, and is played back to its start by its recorder (VehicleRewind).

#include <optional>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/CloneMap.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Transform.h"
#include "engine/physics/ContactListener.h"
#include "engine/routine/Routine.h"
#include "game/gameplay/DirectionType.h"

namespace engine {
class AudioClip;
class AudioSource;
class BoxCollider;
class Camera;
class Rigidbody;
}  // namespace engine

namespace game {

class VehicleRewind;

class Vehicle : public engine::Component, public engine::ContactListener {
 public:
  enum class VehicleSize { Smaller = 0, Normal = 1, Bigger = 2 };
  static std::string_view VehicleSizeName(VehicleSize size);
  static std::optional<VehicleSize> ParseVehicleSize(std::string_view name);

  // Taps are accepted; cleared when a fail screen opens, set again when a level opens or the
  // player is revived.
  static inline bool canTakeInput = true;

  // What a tap did (for the sim command's event stream and for tests).
  struct TapResult {
    bool accepted = false;
    bool predictedBlocked = false;
  };

  // Rigid-body constraint values the vehicle uses.
  static constexpr int kConstraintsNone = 0;
  static constexpr int kConstraintsOnPlane = 20;  // freeze position y and rotation x
  static constexpr int kConstraintsFrozen = 126;  // freeze all

  // --- set by the board template ---
  std::vector<engine::Transform*> vehicleWaypoints;  // the route; the last one lies off the board
  DirectionType directionType = DirectionType::Forward;
  VehicleSize vehicleSize = VehicleSize::Normal;
  bool hollowCar = false;
  float vehicleStillANimationDelay = 0.0f;
  const engine::GameObject* coinTemplate = nullptr;  // the coin sprite that flies off at the end
  std::string carDrivingSound = "car drive away";
  std::string carCrashingSound = "Vehicle Action -_2_1";

  // --- tuning (the template may override) ---
  float waypointStoppingDistance = 2.0f;  // squared distance at which a waypoint counts as reached
  float rotationSpeed = 50.0f;
  float raycastMaxDistance = 1.6f;
  float screenBorder = 10.0f;
  float fadeOutDuration = 0.1f;
  float initialStateSetupDelay = 1.0f;
  float initialYPosition = 0.6f;

  // --- taken from the gameplay manager at start ---
  float maxSpeed = 50.0f;
  float acceleration = 50.0f;
  float hitForceOnOtherVehicle = 100.0f;

  // --- run-time state ---
  int currentWaypoint = 0;
  bool canMove = false;
  bool movementRestriction = false;  // held after a contact
  bool hasReachedFinalWaypoint = false;
  bool coinSoundPlayed = false;
  bool isRaycastHit = false;
  float currentSpeed = 0.0f;
  float distanceFromWaypoint = 0.0f;
  glm::vec3 initialPosition{0.0f};
  glm::vec3 initialEulerAngles{0.0f};
  glm::vec3 initialColliderCenter{0.0f};
  glm::vec3 normalColliderSize{1.0f};
  // A vehicle it hit, with that vehicle's pose at the moment of contact.
  struct HitVehicle {
    engine::ObjectRef<engine::GameObject> vehicle;
    glm::vec3 position{0.0f};
    glm::vec3 eulerAngles{0.0f};
  };
  std::vector<HitVehicle> otherVehicles;  // every vehicle hit since the last reset, first hit first

  // The player touched this vehicle.
  TapResult OnTap();
  bool CheckAvailablityForMovement();
  bool CheckAvailabilityOnOneWayPoint();
  bool CheckAvailabilityOnTwoWaypoints();
  bool CheckAvailabilityOnThreeWaypoints();
  bool VehicleFound(const glm::vec3& origin, const glm::vec3& target) const;
  // `point` (the vehicle's position or one of its waypoints) raised to the middle of the
  // vehicle's box: the prediction rays run at that height.
  glm::vec3 PredictionRayPoint(const glm::vec3& point) const;
  void MoveTowardsWaypoint(engine::Transform& waypoint);
  void RotateTowardsWaypoint(engine::Transform& waypoint);
  bool IsObjectOutsideCameraView(const glm::vec3& worldPosition) const;
  void ToggleDirectionSprite(DirectionType type, bool activate);
  void SetNormalCollider();
  void RestrictMovement(bool givenMoveRestrictionState) { movementRestriction = givenMoveRestrictionState; }
  void VehicleStillAnimationPlay();
  void VehicleStillAnimationStop();
  void PlayCarDrivingSound();
  void PlayCarCrashSound();
  void PlayCoinSound();
  void SpawnCoinSprite();
  void StopVehicleSoundAndDestroy();
  void HitOtherVehicle(engine::Transform& other);
  void SetOtherVehicleToInitialTransform();
  void ShowFailScreen();

  void OnContactBegin(const engine::Contact& contact) override;

  // Hears what vehicles do (the sim command's event stream); null: nobody.
  struct Events {
    std::function<void(Vehicle&, engine::GameObject& other)> contact;
    std::function<void(Vehicle&, engine::GameObject& pedestrian, bool fatal)> pedestrianContact;
    std::function<void(Vehicle&)> left;
  };
  static inline Events events;

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnCloned(const engine::CloneMap& map) override;

 private:
  engine::Routine SetToInitialState();
  engine::Routine Align(int waypointIndex);
  engine::Routine FadeOutAndDestroy(engine::AudioSource* source);
  engine::GameObject* ChildAt(size_t index) const;
  void SetDust(bool on);
  void PlaySmoke();
  void Constrain(int constraints);
  // IsObjectOutsideCameraView for the vehicle's own position, answered again only when the
  // vehicle or the camera has moved or the camera's view has changed since the last answer.
  bool OutsideCameraViewNow();

  engine::Rigidbody* rigidbody_ = nullptr;
  engine::BoxCollider* collider_ = nullptr;
  VehicleRewind* recorder_ = nullptr;
  engine::AudioSource* audioSource_ = nullptr;
  engine::Component* idleAnimation_ = nullptr;
  bool leaving_ = false;
  struct ViewCheck {
    const engine::Camera* camera = nullptr;
    uint64_t stamp = 0, cameraStamp = 0;
    bool orthographic = true;
    float orthographicSize = 0.0f, fieldOfView = 0.0f;
    int pixelWidth = 0, pixelHeight = 0;
    bool outside = false;
  };
  ViewCheck lastViewCheck_;
  // The last turn towards a waypoint: what it started from and what it left. The same start
  // again gives the same result, so a vehicle that already faces its waypoint skips the work.
  struct Turn {
    glm::quat from{1.0f, 0.0f, 0.0f, 0.0f}, look{1.0f, 0.0f, 0.0f, 0.0f}, parent{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat localAfter{1.0f, 0.0f, 0.0f, 0.0f};
    float t = -1.0f;
  };
  Turn lastTurn_;
};

}  // namespace game
