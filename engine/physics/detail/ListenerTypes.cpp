#include "engine/physics/detail/ListenerTypes.h"

#include "engine/core/Component.h"
#include "engine/physics/ContactListener.h"

namespace engine::detail {

ContactListener* ListenerTypes::ListenerOf(Component& component) {
  // Keyed by the type_info object: were a type to have two of them (one per shared library), it
  // would only be learnt twice.
  const auto [it, first] = listens_.try_emplace(&typeid(component), false);
  if (first) {
    auto* listener = dynamic_cast<ContactListener*>(&component);
    it->second = listener != nullptr;
    return listener;
  }
  return it->second ? dynamic_cast<ContactListener*>(&component) : nullptr;
}

}  // namespace engine::detail
