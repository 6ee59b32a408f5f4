#pragma once
// Which types of component are ContactListeners. Delivering a contact asks it of every component
// of both objects, and a dynamic_cast that fails walks the component's whole class hierarchy
// each time; a component's type never changes, so the answer is learnt once per type.

#include <typeinfo>
#include <unordered_map>

namespace engine {

class Component;
class ContactListener;

namespace detail {

class ListenerTypes {
 public:
  // The component as a ContactListener, or null if its type is not one.
  ContactListener* ListenerOf(Component& component);

 private:
  std::unordered_map<const std::type_info*, bool> listens_;
};

}  // namespace detail
}  // namespace engine
