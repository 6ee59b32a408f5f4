#pragma once
// A contact that began or ended during a physics step, kept for delivery after it: listeners
// must not run while the step is still walking its contacts.

#include <cstdint>

namespace engine {

class BoxCollider;

namespace detail {

struct ContactEvent {
  BoxCollider* a = nullptr;
  BoxCollider* b = nullptr;
  // Stamped when delivery starts; nothing can change them during the step.
  uint64_t generationA = 0;
  uint64_t generationB = 0;
  bool begin = true;
};

}  // namespace detail
}  // namespace engine
