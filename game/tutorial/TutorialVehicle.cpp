/*
 * Carries out one tutorial step on a tap by switching the listed objects and colliders, and
 * re-aims those lists when the vehicle is cloned.
 */
#include "game/tutorial/TutorialVehicle.h"

namespace game {

// Off lists run after on lists, so a target named in both ends up off.
void TutorialVehicle::OnTap() {
  for (const auto& o : turnOn) {
    if (o) o->SetActive(true);
  }
  for (const auto& o : turnOff) {
    if (o) o->SetActive(false);
  }
  for (const auto& c : turnOnComponent) {
    if (c) c->SetEnabled(true);
  }
  for (const auto& c : turnOffComponent) {
    if (c) c->SetEnabled(false);
  }
}

void TutorialVehicle::OnCloned(const engine::CloneMap& map) {
  for (auto* list : {&turnOn, &turnOff}) {
    for (auto& o : *list) o = engine::ObjectRef<engine::GameObject>(map.Map(o.Get()));
  }
  for (auto* list : {&turnOnComponent, &turnOffComponent}) {
    for (auto& c : *list) c = engine::ObjectRef<engine::BoxCollider>(map.Map(c.Get()));
  }
}

}  // namespace game
