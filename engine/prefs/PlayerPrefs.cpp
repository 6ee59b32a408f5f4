/*
 * Holds the process-wide choice of preferences store: the caller's store when one is set,
 * otherwise an in-memory one owned here.
 */
#include "engine/prefs/PlayerPrefs.h"

#include <memory>

#include "engine/prefs/MemoryPrefs.h"

namespace engine {
namespace {
struct Slot {
  std::unique_ptr<MemoryPrefs> fallback = std::make_unique<MemoryPrefs>();
  Prefs* current = nullptr;
};
Slot& TheSlot() {
  static Slot slot;
  return slot;
}
}  // namespace

Prefs& PlayerPrefs::Store() {
  Slot& s = TheSlot();
  return s.current ? *s.current : *s.fallback;
}

void PlayerPrefs::Use(Prefs* store) {
  Slot& s = TheSlot();
  s.current = store;
  // A new object, so values from earlier in-memory use are gone.
  if (!store) s.fallback = std::make_unique<MemoryPrefs>();
}

}  // namespace engine
