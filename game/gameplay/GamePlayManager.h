#pragma once
// The rules of one level: vehicles left, moves left, winning, losing for want of moves, reviving.
// Also the board-scene tuning values vehicles take when they start, the board's vehicles and
// pedestrians, and the movement gate of the playback. One per game scene.

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/InstanceRegistry.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Transform.h"

namespace game {

class LevelData;
class Vehicle;

class GamePlayManager : public engine::Component, public engine::InstanceRegistry<GamePlayManager> {
 public:
  static constexpr int kReviveMoves = 5;
  static constexpr int kReviveCoinPrice = 100;

  // --- statics ---
  static inline bool movingVehicleWillCollide = false;  // taps are refused while set
  static inline int currentTotalVehicles = 0;           // vehicles at load: the level's coin reward
  static inline int currentCollisionNum = 0;
  // The T and R debug keys are read only when this is set (debug builds, tests).
  static inline bool debugKeysEnabled = false;

  // --- scene values ---
  bool isTouchActive = true;
  float maxSpeed = 50.0f;
  float acceleration = 50.0f;
  float hitForceOnOtherVehicle = 100.0f;
  float rewindSpeed = 1.0f;
  float rewindDuration = 2.0f;
  int additionalMoves = 3;
  glm::vec3 colliderCenterValue{0.0f, 0.5f, 0.0f};
  glm::vec3 biggerVehicleColliderSize{1.2f, 1.2f, 3.5f};
  glm::vec3 normalVehicleColliderSize{1.0f, 1.0f, 2.0f};
  glm::vec3 smallerVehicleColliderSize{1.0f, 1.0f, 1.5f};

  // --- state ---
  engine::Transform* vehicles = nullptr;
  int vehiclesCount = 0;
  int movesCount = 0;
  // The board's vehicles and pedestrians. Vehicles are destroyed as they leave: those gone are
  // dropped from the lists as they go (DropGone), so the lists hold only live objects.
  std::vector<Vehicle*> vehicle;
  std::vector<engine::GameObject*> walkingPeople;
  bool rewinding = true;  // the movement gate: vehicles may move
  // The last move is spent while every vehicle left is driving: the level is won if they all
  // leave, and lost for want of moves as soon as one of them is played back.
  bool outOfMovesPending = false;

  void SetWalkingPeople(LevelData& levelData);
  void SetVehicles(engine::Transform& givenVehicles);
  void SetTotalNumberOfMoves();
  void SetNumberOfMoves(int moves);
  void SubtractNumberOfMoves(int modifier);
  void SubtractNumOfVehicles();
  void PedestrianVanishActicvate();
  void PedestrianVanishDeActicvate();
  void HollowCarActivate();
  void HollowCarDeActivate();
  // A vehicle has been reset to its start after a crash (it is parked again).
  void VehiclePlayedBack();
  // Drops the vehicles and pedestrians that are gone (or going) from the lists; vehicles and
  // pedestrians call it as they are destroyed.
  void DropGone();
  void ReviveOnAd();
  void ReviveOnCoind();
  void Revive();
  void HomeButton();

  // The movement gate: a playback step closes it; it opens again one second (game time) after
  // the latest step of any vehicle.
  void CloseMovementGate() { rewinding = false; }
  void OpenMovementGateAfter(double seconds);

  // Statics back to their process-start values (tests).
  static void ResetStatics();

  // Everything at rest in `world`: a gameplay manager with the movement gate open, no tap
  // pending a crash, no vehicle sent and no playback running.
  static bool Settled(engine::World& world);

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void ShowMoves();
  void FailOutOfMoves();
  // A vehicle still on the board that has not been sent (or has been reset).
  bool AnyVehicleParked();
  // What the two lists are rebuilt from: references that know when their object is gone.
  std::vector<engine::ObjectRef<Vehicle>> vehicleRefs_;
  std::vector<engine::ObjectRef<engine::GameObject>> walkingPeopleRefs_;
  double gateOpensAt_ = 0.0;
  engine::RoutineHandle gateRoutine_;
};

}  // namespace game
