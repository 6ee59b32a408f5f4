#pragma once
// Implemented by a component that wants to hear its object's colliders touch other colliders.
// Every component on the collider's object that derives from ContactListener is called (in the
// object's component order), also while it is disabled, so that a contact can switch behaviour on;
// a component waiting for destruction is not called.
//
// Calls come after the physics step at the start of the frame (before Update), never from inside
// the physics engine, so a listener may destroy objects, disable colliders or cast rays. A contact
// begins once and begins again only after the two colliders have separated. Both sides hear it.

#include "engine/physics/Contact.h"

namespace engine {

class ContactListener {
 public:
  virtual ~ContactListener() = default;
  virtual void OnContactBegin(const Contact& contact) = 0;
  // The two colliders stopped touching while both stayed enabled. Disabling, deactivating or
  // destroying a collider ends its contacts silently.
  virtual void OnContactEnd(const Contact& /*contact*/) {}
};

}  // namespace engine
