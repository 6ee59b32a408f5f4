#include "engine/physics/detail/ContactQueue.h"

#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>

namespace engine::detail {

void ContactQueue::Record(b2Contact* contact, bool begin) {
  if (!recording) return;
  auto* a = reinterpret_cast<BoxCollider*>(contact->GetFixtureA()->GetUserData().pointer);
  auto* b = reinterpret_cast<BoxCollider*>(contact->GetFixtureB()->GetUserData().pointer);
  if (!a || !b) return;
  // Generations are stamped before delivery starts; nothing can change them during the step.
  events.push_back(ContactEvent{a, b, 0, 0, begin});
}

}  // namespace engine::detail
