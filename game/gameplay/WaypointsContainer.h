#pragma once
// Sits on a parent of waypoint markers: when it starts it lists its direct children, in order.
// Nothing else reads the list; the first container registers itself as the instance.

#include <vector>

#include "engine/core/CloneMap.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace game {

class WaypointsContainer : public engine::Component {
 public:
  static inline WaypointsContainer* Instance = nullptr;

  std::vector<engine::Transform*> waypoints;

  ~WaypointsContainer() override {
    if (Instance == this) Instance = nullptr;
  }

 protected:
  void Start() override {
    for (size_t i = 0; i < gameObject().ChildCount(); ++i) waypoints.push_back(&gameObject().Child(i).transform());
    if (!Instance) Instance = this;
  }
  void OnCloned(const engine::CloneMap& map) override {
    for (engine::Transform*& w : waypoints) map.Remap(w);
  }
};

}  // namespace game
