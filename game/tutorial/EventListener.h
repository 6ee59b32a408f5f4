#pragma once
// The step a power-up tutorial opens when the power-up is first used: a board object to show (the
// hand over the vehicle to tap next) and the collider of that vehicle to turn on. On a replay of a
// board whose tutorial is done, the board's vehicles are made tappable at once instead.

#include <string>
#include <vector>

#include "engine/core/CloneMap.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"
#include "engine/physics/BoxCollider.h"

namespace game {

class EventListener : public engine::Component {
 public:
  static inline EventListener* instance = nullptr;  // the first one created

  static constexpr const char* kHollowCar = "HollowCar";
  static constexpr const char* kPedestrianVanish = "PedestrianVanish";

  // The references know when their target is gone (a vehicle may have left the board).
  engine::ObjectRef<engine::GameObject> stepObject;        // activated by the first use
  engine::ObjectRef<engine::BoxCollider> ComponentToBeOn;  // enabled by the first use
  std::vector<engine::ObjectRef<engine::BoxCollider>> ComponentsToOnForAlreadyTutorialCompleted;
  // Which power-up's first use opens the step (kHollowCar, kPedestrianVanish); empty: either.
  std::string openedBy;

  // Shows the step object and enables ComponentToBeOn, whatever the argument.
  void ActivateObjects(bool Activate);
  bool OpensFor(const std::string& powerUp) const { return openedBy.empty() || openedBy == powerUp; }

  ~EventListener() override;

 protected:
  void Awake() override;
  // The completed-tutorial check: the tutorial of this level number already done enables
  // ComponentsToOnForAlreadyTutorialCompleted.
  void Start() override;
  void OnCloned(const engine::CloneMap& map) override;
};

}  // namespace game
