#pragma once
// Collects Box2D's contact begin/end reports during a step, for delivery after it: listeners must
// not run inside Box2D's callbacks (the world is locked there).

#include <cstdint>
#include <vector>

#include <box2d/b2_world_callbacks.h>

namespace engine {

class BoxCollider;

namespace detail {

struct ContactEvent {
  BoxCollider* a = nullptr;
  BoxCollider* b = nullptr;
  uint64_t generationA = 0;
  uint64_t generationB = 0;
  bool begin = true;
};

class ContactQueue : public b2ContactListener {
 public:
  void BeginContact(b2Contact* contact) override { Record(contact, true); }
  void EndContact(b2Contact* contact) override { Record(contact, false); }

  // Only reports from inside a step count: Box2D also ends contacts when a fixture or body is
  // destroyed, and a collider that loses its footprint ends its contacts silently.
  bool recording = false;
  std::vector<ContactEvent> events;

 private:
  void Record(b2Contact* contact, bool begin);
};

}  // namespace detail
}  // namespace engine
